#include "game/phases.hpp"

namespace numenhold {

void runPlaguePhase(GameState&, RandomSource&) {}

}  // namespace numenhold
