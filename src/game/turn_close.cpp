#include "game/phases.hpp"

namespace numenhold {

void runTurnClose(GameState&, RandomSource&) {}

}  // namespace numenhold
