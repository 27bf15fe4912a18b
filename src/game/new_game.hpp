// The start of a game: the title and introduction screens, their waits, the reset and the
// initial stocks.
#pragma once

#include "console/console.hpp"
#include "game/game_state.hpp"

namespace numenhold {

void newGame(GameState& g, Console& console);

// The world at the start of a game: every field 0, then the initial stocks.
GameState initialState();

}  // namespace numenhold
