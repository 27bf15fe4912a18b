// The housing limit of the mood phase in its three forms, so that tests can hold the exact
// whole-number form and the runs of exact passes against the literal single-precision steps.
#pragma once

#include "game/game_state.hpp"

namespace numenhold {

// While there are more followers than houses, followers leave one per occupation and pass, in
// the order civilians, doctors, soldiers, farmers, woodcutters, firefighters, with followers
// recounted at the start of each pass and after every departure. The whole-number form needs
// the six occupations, followers and houses whole.
void housingLimitWhole(GameState& g);
void housingLimitSteps(GameState& g);
// The steps' result for any values, with runs of exact passes taken whole.
void housingLimitInRuns(GameState& g);

}  // namespace numenhold
