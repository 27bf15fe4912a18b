// Layer commands: the main menu's dialogs, one file each, on the game layer.
//
// The dialogs opened from the main menu. Each changes the GameState directly and speaks only
// through the console, waiting there for its answers; every one ends at the top of the turn
// cycle without simulating a turn.
#pragma once

#include "console/console.hpp"
#include "game/game_state.hpp"

namespace numenhold {

Task<> reassignFollowers(GameState& g, Console& console);
Task<> castSpell(GameState& g, Console& console);
Task<> buildMenu(GameState& g, Console& console);

// Where the quit and game-over questions lead when they do not end the program (ending it
// unwinds with ProgramEnded).
enum class QuitAnswer { kBack, kRestart };
Task<QuitAnswer> quitPrompt(GameState& g, Console& console);
Task<QuitAnswer> gameOverPrompt(GameState& g, Console& console);

}  // namespace numenhold
