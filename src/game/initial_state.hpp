// The world at the start of a game.
#pragma once

#include "game/game_state.hpp"

namespace numenhold {

// Every field 0, then the initial stocks.
GameState initialState();

}  // namespace numenhold
