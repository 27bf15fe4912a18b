// The felling of the forest phase in its three forms, so that tests can hold them against each
// other: the exact closed form for whole counts, the literal single-precision steps, and the
// steps' result with runs of exact steps taken whole, which the game uses for the rest.
#pragma once

#include "game/game_state.hpp"

namespace numenhold {

// Fells one tree for one wood per step while `woodcutTurns` is not 0 and trees stand. Whole
// counts take the closed form, anything else the steps.
void fellTrees(GameState& g);

// The exact result of the steps for whole `woodcutTurns`, `trees` and `wood`, each field rounded
// once at the end; its cost does not grow with the counts.
void fellTreesClosedForm(GameState& g);

// The steps one by one in single precision; a step that changes nothing ends the felling.
void fellTreesStepwise(GameState& g);

// The steps' result for any values, with runs of exact steps taken whole.
void fellTreesInRuns(GameState& g);

}  // namespace numenhold
