// The plague phase's include: the passes over the occupations live with the other counting
// loops.
#pragma once

#include "game/loops/removal_passes.hpp"
