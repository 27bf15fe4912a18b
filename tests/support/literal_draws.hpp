// The runs of draws the game makes by the million, written out one draw at a time as the rules
// say: the references the game's forms on the generator's integer draws are held against, and
// how a test's random source makes those runs.
#pragma once

#include <cstdint>
#include <functional>

#include "game/game_state.hpp"
#include "numerics/random.hpp"

namespace numenhold::testing {

// The plague's victim rolls (game/plague/victim_rolls.hpp): amount + 1 rolls counted in choice,
// each a victim draw until an occupation holding 1 or more is found, then the six save draws.
void victimRollsLiterally(GameState& g, RandomSource& random);

// The turn close's birth trials (game/turn_close.hpp), one draw each while choice is 0 or more.
void birthTrialsLiterally(GameState& g, RandomSource& random);

// The run made by its literal form above, drawing from `values`.
void makeLiterally(DrawRun& run, RandomSource& values);

// A test's random source: it gives values, and makes every run of draws one value at a time.
class OneValueAtATime : public RandomSource {
  public:
    void make(DrawRun& run) final { makeLiterally(run, *this); }
};

// The generator's values one at a time: the runs of draws are then made by their literal forms.
class DrawsOneByOne : public OneValueAtATime {
  public:
    explicit DrawsOneByOne(Generator& generator) : generator_(generator) {}
    Extended nextRandom() override { return generator_.nextRandom(); }

  private:
    Generator& generator_;
};

// A part of a turn played from `start` on the generator seeded with `seed` and on the same
// generator's values one at a time: the same state to the bit, the generator at the same place.
void expectSameAsLiterally(const std::function<void(GameState&, RandomSource&)>& part,
                           const GameState& start, std::uint32_t seed);

}  // namespace numenhold::testing
