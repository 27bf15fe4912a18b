#include "commands/commands.hpp"

namespace numenhold {

void reassignFollowers(GameState&, Console&) {}

}  // namespace numenhold
