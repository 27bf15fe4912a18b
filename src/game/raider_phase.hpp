// The kill passes of the raider phase in their three forms, so that tests can hold the exact
// whole-number form and the runs of exact passes against the literal single-precision steps.
#pragma once

#include "game/game_state.hpp"

namespace numenhold {

// Each surviving raider kills one follower: one per occupation and pass, in the order farmers,
// doctors, civilians, woodcutters, firefighters, with followers recounted after every pass.
// The passes go on while kills are left and followers are counted. The whole-number form needs
// those five occupations, soldiers, raidKills and followers whole.
void killPassesWhole(GameState& g);
void killPassesSteps(GameState& g);
// The steps' result for any values, with runs of exact passes taken whole.
void killPassesInRuns(GameState& g);

}  // namespace numenhold
