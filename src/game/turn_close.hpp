// The rampage's victim passes in their two forms, so that tests can hold one against the other:
// the exact closed form for whole counts and the single-precision steps for the rest; and the
// limit on the extra-birth trials of one turn.
#pragma once

#include <cstdint>

#include "game/game_state.hpp"

namespace numenhold {

// A gain of followers beyond 2^24 can no longer be counted down in steps of one, so the birth
// trials of one turn stop after this many.
inline constexpr std::uint32_t kMaxBirthTrials = (std::uint32_t{1} << 24) + 1;

// Takes `monsterVictims` followers, one from each of civilians, farmers, doctors, woodcutters and
// firefighters in turn, recounting `followers` after each pass, until the victims or the
// followers fall below 1. Whole counts take the closed form, anything else the steps.
void takeVictims(GameState& g);

// The exact result of the passes for whole counts, each field rounded once at the end; its cost
// does not grow with the counts.
void takeVictimsClosedForm(GameState& g);

// The passes one by one in single precision; a pass that changes nothing ends them.
void takeVictimsStepwise(GameState& g);

}  // namespace numenhold
