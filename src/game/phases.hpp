// The seven silent phases of a simulated turn, in the order simulateTurn runs them. Each reads
// and writes the GameState and draws from the generator; none prints anything.
#pragma once

#include "game/game_state.hpp"
#include "game/plague/draw_segments.hpp"
#include "numerics/random.hpp"

namespace numenhold {

void runFoodPhase(GameState& g, RandomSource& random);
void runPlaguePhase(GameState& g, RandomSource& random);
// The same phase with its victim rolls' segments parsed by the form given, so that each vector
// unit's form can be timed on one machine; runPlaguePhase uses the widest this machine runs.
void runPlaguePhaseWith(GameState& g, RandomSource& random, drawSegments::Parse parse);
void runRaiderPhase(GameState& g, RandomSource& random);
void runMoodHousingPhase(GameState& g);
void runForestPhase(GameState& g, RandomSource& random);
void runFirePhase(GameState& g, RandomSource& random);
void runTurnClose(GameState& g, RandomSource& random);

}  // namespace numenhold
