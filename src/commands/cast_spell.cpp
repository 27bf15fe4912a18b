#include "commands/commands.hpp"

namespace numenhold {

void castSpell(GameState&, Console&) {}

}  // namespace numenhold
