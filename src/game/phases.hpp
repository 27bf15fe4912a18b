// The seven silent phases of a simulated turn, in the order simulateTurn runs them. Each reads
// and writes the GameState and draws from the generator; none prints anything.
#pragma once

#include "game/game_state.hpp"
#include "numerics/random.hpp"

namespace numenhold {

void runFoodPhase(GameState& g, RandomSource& random);
void runPlaguePhase(GameState& g, RandomSource& random);
void runRaiderPhase(GameState& g, RandomSource& random);
void runMoodHousingPhase(GameState& g);
void runForestPhase(GameState& g, RandomSource& random);
void runFirePhase(GameState& g, RandomSource& random);
void runTurnClose(GameState& g, RandomSource& random);

}  // namespace numenhold
