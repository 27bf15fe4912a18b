// Layer play: the turn loop that ties the game to its dialogs; the top of the pure core.
//
// The game's one main loop: upkeep, events, status and menu, then the dispatch of the answer.
#pragma once

#include "console/console.hpp"
#include "game/game_state.hpp"
#include "numerics/draw_segments.hpp"
#include "numerics/random.hpp"

namespace numenhold {

void startTurn(GameState& g);
Task<> showEvents(GameState& g, Console& console);
void showStatus(const GameState& g, Console& console);
Task<> mainMenu(GameState& g, Console& console);
void simulateTurn(GameState& g, RandomSource& random);
// The same turn with the plague's segments parsed by the form given (see runPlaguePhaseWith).
void simulateTurnWith(GameState& g, RandomSource& random, drawSegments::Parse parse);

// Runs turns until the player restarts (it then returns, and the caller starts a new game) or
// the program ends (ProgramEnded, InputEnded or ArithmeticError unwinds through it).
Task<> runTurnCycle(GameState& g, Console& console, RandomSource& random);

// One program run after seeding: newGame and runTurnCycle, again after every restart, until
// the program ends. Reports an arithmetic failure on the screen.
enum class RunEnd { kQuit, kErrorReport, kInputEnded };
Task<RunEnd> runProgram(GameState& g, Console& console, RandomSource& random);

}  // namespace numenhold
