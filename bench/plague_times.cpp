// The benchmarks' kinds of turn, timed with nothing but the standard clock, so that the
// same program runs natively, with the software type and in WebAssembly (under Node.js, as the
// page runs it): for each, the first turn (which in a browser includes making the code fast)
// and the median of the next ones, in milliseconds; where the plague's parse is made in more
// than one form (x86), then the median with each form this machine runs.
//
//   build/numenhold_plague_times [repeats]                    native x87
//   build/numenhold_plague_times_soft [repeats]               the software type
//   node build-web/node/numenhold-plague-times.js [repeats]   WebAssembly
//   node bench/plague_page.mjs times [repeats]                WebAssembly in Chromium
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/game_state.hpp"
#include "game/plague/draw_segments.hpp"
#include "numerics/random.hpp"
#include "play/turn_cycle.hpp"
#include "turn_kinds.hpp"

namespace {

using numenhold::benchTurns::TurnKind;

double millisecondsOfTurn(const TurnKind& kind, numenhold::drawSegments::Parse parse =
                                                    numenhold::drawSegments::parseSegments) {
    const auto start = std::chrono::steady_clock::now();
    numenhold::Generator generator(kind.generatorState);
    numenhold::GameState g = kind.start;
    numenhold::startTurn(g);
    numenhold::simulateTurnWith(g, generator, parse);
    const auto end = std::chrono::steady_clock::now();
    volatile float keep = g.followers;  // the turn's result is used
    (void)keep;
    return std::chrono::duration<double, std::milli>(end - start).count();
}

double medianOfTurns(const TurnKind& kind, int repeats, numenhold::drawSegments::Parse parse) {
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i) {
        times.push_back(millisecondsOfTurn(kind, parse));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::vector<TurnKind> kinds = numenhold::benchTurns::turnKinds();
    for (const TurnKind& kind : numenhold::benchTurns::farmingTurnKinds()) {
        kinds.push_back(kind);
    }
    std::vector<numenhold::drawSegments::Variant> forms;
    if (numenhold::drawSegments::variants().size() > 1) {
        for (const auto& variant : numenhold::drawSegments::variants()) {
            if (variant.runsHere()) {
                forms.push_back(variant);
            }
        }
    }
    std::printf("%-64s %10s %10s", "turn", "first ms", "median ms");
    for (const auto& form : forms) {
        std::printf(" %10s", (std::string(form.name) + " ms").c_str());
    }
    std::printf("\n");
    double slowest = 0;
    std::vector<double> slowestOfForm(forms.size());
    for (const TurnKind& kind : kinds) {
        const double first = millisecondsOfTurn(kind);
        const double median = medianOfTurns(kind, repeats, numenhold::drawSegments::parseSegments);
        slowest = std::max(slowest, median);
        std::printf("%-64s %10.3f %10.3f", kind.name, first, median);
        for (std::size_t f = 0; f < forms.size(); ++f) {
            const double ofForm = medianOfTurns(kind, repeats, forms[f].parse);
            slowestOfForm[f] = std::max(slowestOfForm[f], ofForm);
            std::printf(" %10.3f", ofForm);
        }
        std::printf("\n");
    }
    std::printf("%-64s %10s %10.3f", "the slowest (median)", "", slowest);
    for (double ofForm : slowestOfForm) {
        std::printf(" %10.3f", ofForm);
    }
    std::printf("\n");
    return 0;
}
