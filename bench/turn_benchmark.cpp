// The cost of one simulated turn, one kind of turn per benchmark: every iteration starts from the
// same state and the same generator state, so each benchmark times the same turn again and again.
// Each reports its draws per turn; BM_BareDraws/N times N bare draws made one by one in the same
// run, for each benchmark's N, to compare with. A turn with victim rolls is followed by its bound,
// BM_BareVectorMultiplyAdds/N: the N victim draws its rolls look at (a miss or a hit each, one
// multiply-add of the generator in a vector lane) as bare multiply-adds in the vectors of the
// same width.
//
// The kinds: the new game's first turn; counts in the millions; counts of 1E30; and the turns
// that were slow when their loops went one step at a time: a plague on a people whose only
// occupation of 1 or more is 1.7E38 woodcutters, every count 1E30 with a plague, 8,388,607.5 of
// every occupation starving, half a woodcutter in a forest of 1E30, ten million civilians for
// 375.5 houses, the most birth trials a turn makes, a fire without end on a fractional stock, and
// all of those at once; a plague that kills in every roll among sixteen million, and the other
// plagues that counts of millions make; and the slowest plague turns found in farming games
// (bench/farming_turns.hpp), each from its own generator state.
#include <benchmark/benchmark.h>

#include <cfloat>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "farming_turns.hpp"
#include "game/game_state.hpp"
#include "game/initial_state.hpp"
#include "game/phases.hpp"
#include "numerics/random.hpp"
#include "play/turn_cycle.hpp"

namespace numenhold {
namespace {

constexpr std::uint32_t kSeed = 12345;

// Ten million followers; food five million short, so five million starve; houses for about five
// million fewer than are left after the births; and a burning fire of about ten million (it grows
// by a factor of 1 to 20 first) fought by the firefighters the housing limit leaves.
GameState largeCountState() {
    GameState g;
    g.civilians = 4'000'000;
    g.farmers = 1'000'000;
    g.woodcutters = 1'000'000;
    g.firefighters = 4'000'000;
    g.food = 5'000'000;
    g.houses = 357'143;
    g.fields = 1'000'000;
    g.trees = 20'000'000;
    g.wood = 10'000'000;
    g.fire = 1'000'000;
    return g;
}

GameState hugeCountState() {
    GameState g;
    for (float* field : {&g.civilians, &g.farmers, &g.soldiers, &g.woodcutters, &g.firefighters,
                         &g.trees, &g.wood, &g.fields, &g.houses, &g.fire}) {
        *field = 1e30f;
    }
    g.doctors = 99;
    g.food = 1e29f;
    return g;
}

// A small settlement that gets through the turn: the stage for one slow loop.
GameState settlement() {
    GameState g;
    g.civilians = 300;
    g.food = 100'000;
    g.houses = 1'000;
    g.fields = 100;
    g.trees = 1'000;
    return g;
}

// As a few answers make it: 1.7E38 woodcutters added from no occupation, then 300.75 civilians
// made farmers. The fractions starve away, and the plague finds only the woodcutters.
GameState oneOccupationPlague() {
    GameState g = settlement();
    g.civilians = 49.25f;
    g.farmers = 300.75f;
    g.woodcutters = 1.7e38f;
    g.food = 1'400;
    g.plague = 100;
    return g;
}

GameState everyCount1E30WithPlague() {
    GameState g = hugeCountState();
    g.doctors = 1e30f;
    g.plague = 100;
    return g;
}

GameState everyOccupationHalfPastTwoTo23() {
    GameState g;
    for (float* field :
         {&g.civilians, &g.farmers, &g.doctors, &g.soldiers, &g.woodcutters, &g.firefighters}) {
        *field = 8'388'607.5f;
    }
    return g;
}

GameState halfAWoodcutterInAHugeForest() {
    GameState g = settlement();
    g.woodcutters = 0.5f;
    g.trees = 1e30f;
    return g;
}

GameState millionsForFractionalHouses() {
    GameState g = settlement();
    g.civilians = 10'000'000;
    g.food = 20'000'000;
    g.houses = 375.5f;
    return g;
}

// The births of the mood phase add more than 2^24 followers, one trial each.
GameState mostBirthTrials() {
    GameState g = settlement();
    g.civilians = 120'000'000;
    g.food = 200'000'000;
    g.houses = 1e30f;
    g.doctors = 50;
    return g;
}

GameState fireOnAFractionalStock() {
    GameState g = settlement();
    g.fire = 1e30f;
    g.firefighters = 1;
    g.houses = 1e30f;
    g.wood = 0.5f;
    return g;
}

// The heaviest plague that kills: sixteen million civilians and nobody else, every roll a
// death.
GameState plagueOnMillions() {
    GameState g = settlement();
    g.civilians = 16'000'000;
    g.food = 20'000'000;
    g.houses = 20'000'000;
    g.plague = 100;
    return g;
}

// The plagues that a count no death can move used to send down the rolls one at a time: as
// the reassignment from no occupation makes them, with food and houses for everyone.
GameState fedPlague(float civilians) {
    GameState g = settlement();
    g.civilians = civilians;
    g.food = 1e9f;
    g.houses = 1e9f;
    g.plague = 100;
    return g;
}

// Five occupations of sixteen million; the doctors are 1E-30, so nobody is saved.
GameState fiveOccupationsWithTinyDoctors() {
    GameState g = fedPlague(16'000'000);
    g.farmers = 16'000'000;
    g.soldiers = 16'000'000;
    g.woodcutters = 16'000'000;
    g.firefighters = 16'000'000;
    g.doctors = 1e-30f;
    return g;
}

// Sixteen million civilians who die beside 89 million woodcutters whom a death cannot move.
GameState civiliansBesideHugeWoodcutters() {
    GameState g = fedPlague(16'000'000);
    g.woodcutters = 89'000'000;
    return g;
}

GameState civiliansWithTinyFirefighters() {
    GameState g = fedPlague(27'000'000);
    g.firefighters = 1e-30f;
    return g;
}

GameState everyWorstAtOnce() {
    GameState g = fireOnAFractionalStock();
    g.civilians = 1e30f;
    g.plague = 100;
    g.fire = FLT_MAX;
    g.woodcutters = 0.5f;
    g.trees = 1e30f;
    return g;
}

// The vectors of the victim rolls: sixteen 32-bit lanes, eight side by side, as the widest parse
// has them (independent chains enough to keep the multiplier busy, so the bound is its
// throughput). Wider than the baseline's registers, which the compiler notes; they are never
// passed to a function.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wunknown-warning-option"
#endif
#pragma GCC diagnostic ignored "-Wpsabi"
using Lanes = std::uint32_t __attribute__((vector_size(64)));
constexpr std::uint64_t kLanes = 16;
constexpr int kSideBySide = 8;

#if defined(NUMENHOLD_TARGET_CLONES) && (defined(__x86_64__) || defined(__i386__))
[[gnu::target_clones("avx512f", "avx2", "default")]]
#endif
std::uint32_t
bareMultiplyAdds(std::uint64_t laneSteps) {
    Lanes x[kSideBySide];
    for (int v = 0; v < kSideBySide; ++v) {
        x[v] = Lanes{} + static_cast<std::uint32_t>(v + 1);
    }
    for (std::uint64_t i = 0; i < laneSteps / kLanes / kSideBySide; ++i) {
#pragma GCC unroll 8
        for (int v = 0; v < kSideBySide; ++v) {
            x[v] = x[v] * 134775813u + 1u;
        }
    }
    std::uint32_t sum = 0;
    for (int v = 0; v < kSideBySide; ++v) {
        for (std::uint64_t lane = 0; lane < kLanes; ++lane) {
            sum += x[v][lane];
        }
    }
    return sum;
}

void BM_BareVectorMultiplyAdds(benchmark::State& state) {
    const auto laneSteps = static_cast<std::uint64_t>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(bareMultiplyAdds(laneSteps));
    }
}

struct TurnKind {
    const char* name;
    GameState start;
    std::uint32_t generatorState = kSeed;
};

std::vector<TurnKind> turnKinds() {
    return {
        {"BM_TurnFromNewGame", initialState()},
        {"BM_TurnWithMillions", largeCountState()},
        {"BM_TurnWith1E30", hugeCountState()},
        {"BM_TurnOneOccupationPlague", oneOccupationPlague()},
        {"BM_TurnEveryCount1E30WithPlague", everyCount1E30WithPlague()},
        {"BM_TurnEveryOccupation8388607.5", everyOccupationHalfPastTwoTo23()},
        {"BM_TurnHalfAWoodcutterInAHugeForest", halfAWoodcutterInAHugeForest()},
        {"BM_TurnMillionsForFractionalHouses", millionsForFractionalHouses()},
        {"BM_TurnMostBirthTrials", mostBirthTrials()},
        {"BM_TurnFireOnAFractionalStock", fireOnAFractionalStock()},
        {"BM_TurnEveryWorstAtOnce", everyWorstAtOnce()},
        {"BM_TurnPlagueOnMillions", plagueOnMillions()},
        {"BM_TurnPlagueOnFiveOccupationsWith1E-30Doctors", fiveOccupationsWithTinyDoctors()},
        {"BM_TurnPlagueOnCiviliansBesideHugeWoodcutters", civiliansBesideHugeWoodcutters()},
        {"BM_TurnPlagueOn27MillionWith1E-30Firefighters", civiliansWithTinyFirefighters()},
    };
}

// The plague turns that farming games reach, from the generator's state of their game.
std::vector<TurnKind> farmingTurnKinds() {
    std::vector<TurnKind> kinds;
    for (const FarmingTurn& turn : farmingTurns()) {
        kinds.push_back({turn.name, turn.start, turn.generatorState});
    }
    return kinds;
}

std::uint64_t drawsOfTurn(const TurnKind& kind) {
    Generator generator(kind.generatorState);
    GameState g = kind.start;
    startTurn(g);
    simulateTurn(g, generator);
    return generator.draws();
}

// The victim draws the turn's rolls look at: the plague phase's draws but the six save draws of
// each roll.
std::uint64_t victimDrawsOfTurn(const TurnKind& kind) {
    Generator generator(kind.generatorState);
    GameState g = kind.start;
    startTurn(g);
    runFoodPhase(g, generator);
    const std::uint64_t before = generator.draws();
    runPlaguePhase(g, generator);
    const auto rolls = static_cast<std::uint64_t>(g.choice);
    const std::uint64_t draws = generator.draws() - before;
    return draws > 6 * rolls ? draws - 6 * rolls : 0;
}

void runTurns(benchmark::State& state, const TurnKind& kind, std::uint64_t draws) {
    for (auto _ : state) {
        Generator generator(kind.generatorState);
        GameState g = kind.start;
        startTurn(g);
        simulateTurn(g, generator);
        benchmark::DoNotOptimize(g);
        benchmark::DoNotOptimize(generator);
    }
    state.counters["draws_per_turn"] = static_cast<double>(draws);
}

void BM_BareDraws(benchmark::State& state) {
    Generator generator(kSeed);
    const std::int64_t draws = state.range(0);
    for (auto _ : state) {
        for (std::int64_t i = 0; i < draws; ++i) {
            benchmark::DoNotOptimize(generator.nextRandom());
        }
    }
}

// The same draws through the interface the phases draw from, when it is not the generator.
class ForwardingRandom : public RandomSource {
  public:
    explicit ForwardingRandom(std::uint32_t state) : generator_(state) {}
    Extended nextRandom() override { return generator_.nextRandom(); }

  private:
    Generator generator_;
};

void BM_BareDrawsThroughTheInterface(benchmark::State& state) {
    ForwardingRandom forwarding(kSeed);
    RandomSource& random = forwarding;
    const std::int64_t draws = state.range(0);
    for (auto _ : state) {
        for (std::int64_t i = 0; i < draws; ++i) {
            benchmark::DoNotOptimize(random.nextRandom());
        }
    }
}

}  // namespace
}  // namespace numenhold

int main(int argc, char** argv) {
    using namespace numenhold;
    benchmark::Initialize(&argc, argv);
    std::set<std::uint64_t> drawCounts{10, 100, 1000};
    std::vector<TurnKind> kinds = turnKinds();
    for (const TurnKind& kind : farmingTurnKinds()) {
        kinds.push_back(kind);
    }
    for (const TurnKind& kind : kinds) {
        const std::uint64_t draws = drawsOfTurn(kind);
        drawCounts.insert(draws);
        benchmark::RegisterBenchmark(
            kind.name, [kind, draws](benchmark::State& state) { runTurns(state, kind, draws); });
        const std::uint64_t victimDraws = victimDrawsOfTurn(kind);
        if (victimDraws > 1000) {
            benchmark::RegisterBenchmark("BM_BareVectorMultiplyAdds", BM_BareVectorMultiplyAdds)
                ->Arg(static_cast<std::int64_t>(victimDraws));
        }
    }
    auto* bare = benchmark::RegisterBenchmark("BM_BareDraws", BM_BareDraws);
    for (std::uint64_t draws : drawCounts) {
        bare->Arg(static_cast<std::int64_t>(draws));
    }
    benchmark::RegisterBenchmark("BM_BareDrawsThroughTheInterface", BM_BareDrawsThroughTheInterface)
        ->Arg(1000);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
