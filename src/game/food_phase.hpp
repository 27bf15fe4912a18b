// The two counting loops of the food phase, each in all three of its forms, so that tests can hold
// the exact whole-number form and the runs against the literal single-precision steps.
#pragma once

#include "game/game_state.hpp"

namespace numenhold {

// Starvation: while food is short, one follower per occupation and pass dies, in the order
// soldiers, farmers, doctors, civilians, woodcutters, firefighters, and gives back one food.
// The whole-number form needs food and the six occupations whole.
void starvationWhole(GameState& g);
void starvationSteps(GameState& g);
// The steps' result for any values, with runs of exact passes taken whole.
void starvationInRuns(GameState& g);

// Worked fields: from the farmers down, one at a time, until no more than the fields. The
// whole-number form needs workedFields and fields whole.
void workedFieldsWhole(GameState& g);
void workedFieldsSteps(GameState& g);
void workedFieldsInRuns(GameState& g);

}  // namespace numenhold
