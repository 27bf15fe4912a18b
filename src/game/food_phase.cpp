#include "game/phases.hpp"

namespace numenhold {

void runFoodPhase(GameState&, RandomSource&) {}

}  // namespace numenhold
