#include "game/phases.hpp"

namespace numenhold {

void runFirePhase(GameState&, RandomSource&) {}

}  // namespace numenhold
