// The counting loops of the phases: loops that move counts by one a step until a test fails.
// Each is computed so that its cost does not grow with the counts. When every value it reads
// is a whole number, the result is the steps' in exact integer arithmetic, each field rounded
// once as the loop leaves it (bit for bit the single-precision steps while the values stay
// below 2^24). Otherwise it is what the steps give in single precision, every assignment
// rounded, with the runs of exact steps taken in one operation. Either way a pass that changes
// nothing ends the loop.
#pragma once

#include "game/game_state.hpp"

namespace numenhold {

// Starvation: while food is short, one follower per occupation and pass dies, in the order
// soldiers, farmers, doctors, civilians, woodcutters, firefighters, and gives back one food.
void starve(GameState& g);

// Worked fields: counted down from the farmers, one at a time, until no more than the fields.
void limitWorkedFields(GameState& g);

// Each surviving raider kills one follower: one per occupation and pass, in the order farmers,
// doctors, civilians, woodcutters, firefighters, with followers recounted after every pass.
// The passes go on while kills are left and followers are counted.
void killFollowers(GameState& g);

// While there are more followers than houses, followers leave one per occupation and pass, in
// the order civilians, doctors, soldiers, farmers, woodcutters, firefighters, with followers
// recounted at the start of each pass and after every departure.
void limitToHouses(GameState& g);

// Fells one tree for one wood per step while `woodcutTurns` is not 0 and trees stand.
void fellTrees(GameState& g);

// Burns `fireSpread` units of houses, fields, trees, wood and food, one of each in turn, until
// the spread is used up or all five are below 1.
void burnStocks(GameState& g);

// Takes `monsterVictims` followers, one from each of civilians, farmers, doctors, woodcutters
// and firefighters in turn, recounting `followers` after each pass, until the victims or the
// followers fall below 1. The victims are never more than the monster's strength, at most 50, so
// the passes are few and taken one by one.
void takeVictims(GameState& g);

}  // namespace numenhold
