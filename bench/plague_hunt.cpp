// The hunt for slow plague turns: thousands of hard plague states from a seed
// (tools/plague_hunt_states.hpp), each played through the plague phase on the game's
// generator, and the slowest printed with their states, each beside its floor: the parse step
// alone for the same number of victim draws (BM_BareParseSteps's measure, parse_floor.hpp),
// timed in the same run; where the parse is made in more than one form (x86), the same
// states then with each form this machine runs, beside that form's floor.
//
//   build/numenhold_plague_hunt [--states N] [--seed S] [--slowest K]    (_soft: software type)
//   node build-web/node/numenhold-plague-hunt.js [...]                   WebAssembly
//   node bench/plague_page.mjs hunt [...]                                in Chromium
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/phases.hpp"
#include "numerics/random.hpp"
#include "parse_floor.hpp"
#include "plague_hunt_states.hpp"

namespace {

using numenhold::plagueHunt::HuntState;
using Clock = std::chrono::steady_clock;

struct Played {
    double milliseconds = 0;
    std::uint64_t draws = 0;
    std::uint64_t victimDraws = 0;  // the draws but the six save draws of each roll
    float rolls = 0;
};

Played play(const HuntState& s,
            numenhold::drawSegments::Parse parse = numenhold::drawSegments::parseSegments) {
    const auto start = Clock::now();
    numenhold::Generator generator(s.generatorState);
    numenhold::GameState g = s.start;
    numenhold::runPlaguePhaseWith(g, generator, parse);
    const auto end = Clock::now();
    Played p;
    p.milliseconds = std::chrono::duration<double, std::milli>(end - start).count();
    p.draws = generator.draws();
    p.rolls = g.choice;
    const auto saves = 6 * static_cast<std::uint64_t>(g.choice);
    p.victimDraws = p.draws > saves ? p.draws - saves : 0;
    return p;
}

double medianOfThree(double a, double b, double c) {
    return std::max(std::min(a, b), std::min(std::max(a, b), c));
}

double medianMilliseconds(const HuntState& s, numenhold::drawSegments::Parse parse) {
    return medianOfThree(play(s, parse).milliseconds, play(s, parse).milliseconds,
                         play(s, parse).milliseconds);
}

double floorMilliseconds(std::uint64_t victimDraws,
                         std::uint32_t (*steps)(std::uint64_t,
                                                std::int32_t) = numenhold::bareParseSteps) {
    const std::int32_t limit = numenhold::oneFaceLimit();
    double times[3];
    for (double& t : times) {
        const auto start = Clock::now();
        volatile std::uint32_t keep = steps(victimDraws, limit);
        (void)keep;
        t = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    return medianOfThree(times[0], times[1], times[2]);
}

std::uint64_t argument(int argc, char** argv, const char* name, std::uint64_t otherwise) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0) {
            return std::strtoull(argv[i + 1], nullptr, 10);
        }
    }
    return otherwise;
}

}  // namespace

int main(int argc, char** argv) {
    const auto count = static_cast<std::uint32_t>(argument(argc, argv, "--states", 3000));
    const std::uint64_t seed = argument(argc, argv, "--seed", 1);
    const auto slowest = static_cast<std::size_t>(argument(argc, argv, "--slowest", 10));
    const std::vector<HuntState> states = numenhold::plagueHunt::huntStates(seed, count);

    std::vector<std::pair<double, std::uint32_t>> times;
    double all = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const Played p = play(states[i]);
        all += p.milliseconds;
        times.emplace_back(p.milliseconds, i);
    }
    std::sort(times.begin(), times.end(), [](const auto& a, const auto& b) { return a > b; });
    std::printf(
        "%u plague states from seed %llu: %.1f ms in all; the slowest, each timed again "
        "(median of three) beside its parse floor:\n",
        count, static_cast<unsigned long long>(seed), all);
    std::printf("%6s %10s %10s %7s %12s %12s  state\n", "index", "ms", "floor ms", "ratio",
                "victim draws", "rolls");
    for (std::size_t k = 0; k < std::min(slowest, times.size()); ++k) {
        const HuntState& s = states[times[k].second];
        const Played p = play(s);
        const double ms = medianMilliseconds(s, numenhold::drawSegments::parseSegments);
        const double floor = floorMilliseconds(p.victimDraws);
        std::printf("%6u %10.3f %10.3f %6.1fx %12llu %12.0f  %s\n", times[k].second, ms, floor,
                    floor > 0 ? ms / floor : 0.0, static_cast<unsigned long long>(p.victimDraws),
                    static_cast<double>(p.rolls),
                    numenhold::plagueHunt::describeHuntState(s).c_str());
    }
    if (numenhold::drawSegments::variants().size() < 2) {
        return 0;
    }
    std::printf("\nthe same states with each form of the parse: ms / its floor ms\n%6s", "index");
    for (const auto& variant : numenhold::drawSegments::variants()) {
        if (variant.runsHere()) {
            std::printf(" %22s", variant.name);
        }
    }
    std::printf("\n");
    std::vector<double> slowestOfForm;
    for (std::size_t k = 0; k < std::min(slowest, times.size()); ++k) {
        const HuntState& s = states[times[k].second];
        const std::uint64_t victimDraws = play(s).victimDraws;
        std::printf("%6u", times[k].second);
        for (const auto& variant : numenhold::drawSegments::variants()) {
            for (const numenhold::FloorForm& form : numenhold::parseFloorForms()) {
                if (variant.runsHere() && std::strcmp(form.name, variant.name) == 0) {
                    std::printf(" %10.3f / %9.3f", medianMilliseconds(s, variant.parse),
                                floorMilliseconds(victimDraws, form.steps));
                }
            }
        }
        std::printf("\n");
    }
    return 0;
}
