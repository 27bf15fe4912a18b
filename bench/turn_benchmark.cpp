// The cost of one simulated turn, one kind of turn per benchmark: every iteration starts from the
// same state and the same generator state, so each benchmark times the same turn again and again.
// Each reports its draws per turn; BM_BareDraws/N times N bare draws made one by one in the same
// run, for each benchmark's N, to compare with. A turn with victim rolls is followed by its bound,
// BM_BareVectorMultiplyAdds/N: the N victim draws its rolls look at (a miss or a hit each, one
// multiply-add of the generator in a vector lane) as bare multiply-adds in the vectors of the
// same width, and BM_BareParseSteps/N: the same N steps as a lane's parse takes them at the
// least (a comparison with one wanted face and the choice of one draw or seven beside the
// multiply-add, nothing counted), the floor of parsing by lanes on this machine.
//
// The kinds of turn are in turn_kinds.hpp.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "game/game_state.hpp"
#include "game/phases.hpp"
#include "game/plague/draw_segments.hpp"
#include "numerics/random.hpp"
#include "parse_floor.hpp"
#include "play/turn_cycle.hpp"
#include "turn_kinds.hpp"

namespace numenhold {
namespace {

using namespace benchTurns;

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
            x[v] = x[v] * kOneDraw.multiplier + kOneDraw.increment;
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

void BM_BareParseSteps(benchmark::State& state) {
    const auto laneSteps = static_cast<std::uint64_t>(state.range(0));
    const std::int32_t limit = oneFaceLimit();
    for (auto _ : state) {
        benchmark::DoNotOptimize(bareParseSteps(laneSteps, limit));
    }
}

// The floor in one form of the parse, for the turns timed with that form.
void bareParseStepsIn(benchmark::State& state, const FloorForm& form) {
    const auto laneSteps = static_cast<std::uint64_t>(state.range(0));
    const std::int32_t limit = oneFaceLimit();
    for (auto _ : state) {
        benchmark::DoNotOptimize(form.steps(laneSteps, limit));
    }
}

void BM_BareVectorMultiplyAdds(benchmark::State& state) {
    const auto laneSteps = static_cast<std::uint64_t>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(bareMultiplyAdds(laneSteps));
    }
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

// The same turn with the plague's segments parsed by one form of the parse.
void runTurnsParsedBy(benchmark::State& state, const TurnKind& kind, drawSegments::Parse parse) {
    for (auto _ : state) {
        Generator generator(kind.generatorState);
        GameState g = kind.start;
        startTurn(g);
        simulateTurnWith(g, generator, parse);
        benchmark::DoNotOptimize(g);
        benchmark::DoNotOptimize(generator);
    }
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
    void make(DrawRun& run) override { generator_.make(run); }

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

// Where the parse is made in more than one form (x86), the turn with each form this machine
// runs, each beside that form's floor: "<turn>/avx2" and "BM_BareParseSteps/avx2/<draws>".
void registerEveryForm(const TurnKind& kind, std::uint64_t victimDraws) {
    if (drawSegments::variants().size() < 2) {
        return;
    }
    for (const drawSegments::Variant& variant : drawSegments::variants()) {
        if (!variant.runsHere()) {
            continue;
        }
        const std::string form = variant.name;
        const drawSegments::Parse parse = variant.parse;
        benchmark::RegisterBenchmark(
            (std::string(kind.name) + "/" + form).c_str(),
            [kind, parse](benchmark::State& state) { runTurnsParsedBy(state, kind, parse); });
        for (const FloorForm& floor : parseFloorForms()) {
            if (form == floor.name) {
                benchmark::RegisterBenchmark(
                    ("BM_BareParseSteps/" + form).c_str(),
                    [&floor](benchmark::State& state) { bareParseStepsIn(state, floor); })
                    ->Arg(static_cast<std::int64_t>(victimDraws));
            }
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
            benchmark::RegisterBenchmark("BM_BareParseSteps", BM_BareParseSteps)
                ->Arg(static_cast<std::int64_t>(victimDraws));
            registerEveryForm(kind, victimDraws);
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
