// The start of a game: the title and introduction screens, their waits, and the world reset to
// its initial stocks.
#pragma once

#include "console/console.hpp"
#include "game/game_state.hpp"

namespace numenhold {

Task<> newGame(GameState& g, Console& console);

}  // namespace numenhold
