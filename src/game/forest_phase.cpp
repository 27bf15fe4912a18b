#include "game/phases.hpp"

namespace numenhold {

void runForestPhase(GameState&, RandomSource&) {}

}  // namespace numenhold
