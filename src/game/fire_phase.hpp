// The damage passes of the fire phase in their three forms, so that tests can hold them against
// each other: the exact closed form for whole values, the literal single-precision steps, and
// the steps' result with runs of exact passes taken whole, which the game uses for the rest.
#pragma once

#include "game/game_state.hpp"

namespace numenhold {

// Burns `fireSpread` units of houses, fields, trees, wood and food, one of each in turn, until
// the spread is used up or all five are below 1. Whole values take the closed form, anything
// else the steps.
void burnStocks(GameState& g);

// The exact result of the passes for whole stocks and spread, each field rounded once at the
// end; its cost does not grow with the values.
void burnStocksClosedForm(GameState& g);

// The passes one by one in single precision; a pass that changes nothing ends the damage.
void burnStocksStepwise(GameState& g);

// The passes' result for any values, with runs of exact passes taken whole.
void burnStocksInRuns(GameState& g);

}  // namespace numenhold
