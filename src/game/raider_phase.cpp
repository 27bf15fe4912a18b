#include "game/phases.hpp"

namespace numenhold {

void runRaiderPhase(GameState&, RandomSource&) {}

}  // namespace numenhold
