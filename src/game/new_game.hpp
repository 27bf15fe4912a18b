// The start of a game: the title and introduction screens, their waits, the reset and the
// initial stocks.
#pragma once

#include "console/console.hpp"
#include "game/game_state.hpp"

namespace numenhold {

void newGame(GameState& g, Console& console);

}  // namespace numenhold
