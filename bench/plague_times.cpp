// The benchmarks' kinds of turn, timed with nothing but the standard clock, so that the
// same program runs natively, with the software type and in WebAssembly (under Node.js, as the
// page runs it): for each, the first turn (which in a browser includes making the code fast)
// and the median of the next ones, in milliseconds.
//
//   build/numenhold_plague_times [repeats]                    native x87
//   build/numenhold_plague_times_soft [repeats]               the software type
//   node build-web/node/numenhold-plague-times.js [repeats]   WebAssembly
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "game/game_state.hpp"
#include "numerics/random.hpp"
#include "play/turn_cycle.hpp"
#include "turn_kinds.hpp"

namespace {

using numenhold::benchTurns::TurnKind;

double millisecondsOfTurn(const TurnKind& kind) {
    const auto start = std::chrono::steady_clock::now();
    numenhold::Generator generator(kind.generatorState);
    numenhold::GameState g = kind.start;
    numenhold::startTurn(g);
    numenhold::simulateTurn(g, generator);
    const auto end = std::chrono::steady_clock::now();
    volatile float keep = g.followers;  // the turn's result is used
    (void)keep;
    return std::chrono::duration<double, std::milli>(end - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::vector<TurnKind> kinds = numenhold::benchTurns::turnKinds();
    for (const TurnKind& kind : numenhold::benchTurns::farmingTurnKinds()) {
        kinds.push_back(kind);
    }
    std::printf("%-64s %10s %10s\n", "turn", "first ms", "median ms");
    double slowest = 0;
    for (const TurnKind& kind : kinds) {
        const double first = millisecondsOfTurn(kind);
        std::vector<double> times;
        for (int i = 0; i < repeats; ++i) {
            times.push_back(millisecondsOfTurn(kind));
        }
        std::sort(times.begin(), times.end());
        const double median = times[times.size() / 2];
        slowest = std::max(slowest, median);
        std::printf("%-64s %10.3f %10.3f\n", kind.name, first, median);
    }
    std::printf("%-64s %10s %10.3f\n", "the slowest (median)", "", slowest);
    return 0;
}
