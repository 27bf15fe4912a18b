// The cost of one simulated turn: from the new-game state, with counts in the millions, and with
// counts of 1E30. The counting loops are closed form, so a large-count turn should cost about as
// much as its random draws; each benchmark reports its draws per turn, and BM_BareDraws/N times
// that many bare draws in the same run for comparison.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "game/game_state.hpp"
#include "game/new_game.hpp"
#include "numerics/random.hpp"
#include "play/turn_cycle.hpp"

namespace numenhold {
namespace {

class CountingRandom : public RandomSource {
  public:
    explicit CountingRandom(std::uint32_t state) : generator_(state) {}
    Extended nextRandom() override {
        ++draws_;
        return generator_.nextRandom();
    }
    std::uint64_t draws() const { return draws_; }

  private:
    Generator generator_;
    std::uint64_t draws_ = 0;
};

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

void runTurns(benchmark::State& state, const GameState& start) {
    CountingRandom random(12345);
    std::uint64_t turns = 0;
    for (auto _ : state) {
        GameState g = start;
        startTurn(g);
        simulateTurn(g, random);
        benchmark::DoNotOptimize(g);
        ++turns;
    }
    state.counters["draws_per_turn"] =
        static_cast<double>(random.draws()) / static_cast<double>(turns);
}

void BM_TurnFromNewGame(benchmark::State& state) {
    runTurns(state, initialState());
}
void BM_TurnWithMillions(benchmark::State& state) {
    runTurns(state, largeCountState());
}
void BM_TurnWith1E30(benchmark::State& state) {
    runTurns(state, hugeCountState());
}

void BM_BareDraws(benchmark::State& state) {
    Generator generator(12345);
    const std::int64_t draws = state.range(0);
    for (auto _ : state) {
        for (std::int64_t i = 0; i < draws; ++i) {
            benchmark::DoNotOptimize(generator.nextRandom());
        }
    }
}

BENCHMARK(BM_TurnFromNewGame);
BENCHMARK(BM_TurnWithMillions);
BENCHMARK(BM_TurnWith1E30);
// The same draws through the interface the phases draw from.
void BM_BareDrawsThroughTheInterface(benchmark::State& state) {
    CountingRandom counting(12345);
    RandomSource& random = counting;
    const std::int64_t draws = state.range(0);
    for (auto _ : state) {
        for (std::int64_t i = 0; i < draws; ++i) {
            benchmark::DoNotOptimize(random.nextRandom());
        }
    }
}

BENCHMARK(BM_BareDraws)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_BareDrawsThroughTheInterface)->Arg(1000);

}  // namespace
}  // namespace numenhold

BENCHMARK_MAIN();
