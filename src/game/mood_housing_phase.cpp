#include "game/phases.hpp"

namespace numenhold {

void runMoodHousingPhase(GameState&) {}

}  // namespace numenhold
