#include "commands/commands.hpp"

namespace numenhold {

void buildMenu(GameState&, Console&) {}

}  // namespace numenhold
