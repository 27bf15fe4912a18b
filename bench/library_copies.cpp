// What a library game costs to keep and to copy as it grows. Each benchmark plays one game
// (before the timing) and then times copy() on it: BM_CopyAfterAnswers/N after N answers of
// play (an Enter for the events, 1 for the menu, which also restarts a lost game),
// BM_CopyAfterOneBurst/N after N characters typed at once into the events screen's answer (all
// but the first 255 do nothing). Each reports the heap the game holds (game_bytes, from the C
// library's count of the bytes in use) and the keys a copy replays (keys_to_replay).
// BM_NewGame, a game made from its seed, is what a copy costs at the least: a copy is a new run
// taken up from the game's last checkpoint.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstddef>
#include <cstdint>
#include <numenhold/numenhold.hpp>
#include <optional>
#include <string>

namespace {

using numenhold::Game;

double heapInUse() {
    return static_cast<double>(mallinfo2().uordblks);
}

// Plays the answers and the benchmark's copies on one game, and reports what it holds.
void timeCopies(benchmark::State& state, void (*play)(Game&, std::int64_t)) {
    const double before = heapInUse();
    std::optional<Game> game = Game::fromState(2024);
    play(*game, state.range(0));
    state.counters["game_bytes"] = heapInUse() - before;
    state.counters["keys_to_replay"] = static_cast<double>(game->keysToReplay());
    for (auto _ : state) {
        Game copy = game->copy();
        benchmark::DoNotOptimize(copy);
    }
}

void playAnswers(Game& game, std::int64_t answers) {
    for (std::int64_t answer = 0; answer < answers; ++answer) {
        game.answer(answer % 2 == 0 ? "" : "1");
    }
}

void typeOneBurst(Game& game, std::int64_t characters) {
    game.key("\r\r");
    game.key(std::string(static_cast<std::size_t>(characters), '1'));
}

void BM_CopyAfterAnswers(benchmark::State& state) {
    timeCopies(state, playAnswers);
}
BENCHMARK(BM_CopyAfterAnswers)
    ->Arg(300)
    ->Arg(10'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMicrosecond);

void BM_CopyAfterOneBurst(benchmark::State& state) {
    timeCopies(state, typeOneBurst);
}
BENCHMARK(BM_CopyAfterOneBurst)->Arg(100)->Arg(10'000'000)->Unit(benchmark::kMicrosecond);

void BM_NewGame(benchmark::State& state) {
    for (auto _ : state) {
        Game game = Game::fromState(2024);
        benchmark::DoNotOptimize(game);
    }
}
BENCHMARK(BM_NewGame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
