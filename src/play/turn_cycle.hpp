// Layer play: the turn loop that ties the game to its dialogs; the top of the pure core.
//
// The game's one main loop: upkeep, events, status and menu, then the dispatch of the answer.
#pragma once

#include "console/console.hpp"
#include "game/game_state.hpp"
#include "numerics/random.hpp"

namespace numenhold {

void startTurn(GameState& g);
// The events screen, asked as the turn's own events or as shown again from the menu.
Task<> showEvents(GameState& g, Console& console, QuestionId asked = QuestionId::kEvents);
void showStatus(const GameState& g, Console& console);
Task<> mainMenu(GameState& g, Console& console);
void simulateTurn(GameState& g, RandomSource& random);

// Runs turns until the player restarts (it then returns, and the caller starts a new game) or
// the program ends (ProgramEnded, InputEnded or ArithmeticError unwinds through it).
Task<> runTurnCycle(GameState& g, Console& console, RandomSource& random);

// One program run after seeding: newGame and runTurnCycle, again after every restart, until
// the program ends. Reports an arithmetic failure on the screen.
enum class RunEnd { kQuit, kErrorReport, kInputEnded };
Task<RunEnd> runProgram(GameState& g, Console& console, RandomSource& random);

}  // namespace numenhold
