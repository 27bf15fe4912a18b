// Layer play: the turn loop that ties the game to its dialogs; the top of the pure core.
//
// The game's one main loop: upkeep, events, status and menu, then the dispatch of the answer.
#pragma once

#include "console/console.hpp"
#include "game/game_state.hpp"
#include "game/plague/draw_segments.hpp"
#include "numenhold/vocabulary.hpp"  // Ending
#include "numerics/random.hpp"

namespace numenhold {

void startTurn(GameState& g);
// The events screen, asked as the turn's own events or as shown again from the menu.
Task<> showEvents(GameState& g, Console& console, QuestionId asked = QuestionId::kEvents);
void showStatus(const GameState& g, Console& console);
Task<> mainMenu(GameState& g, Console& console);
void simulateTurn(GameState& g, RandomSource& random);
// The same turn with the plague's segments parsed by the form given (see runPlaguePhaseWith).
void simulateTurnWith(GameState& g, RandomSource& random, drawSegments::Parse parse);

// The questions at which a program run can be taken up again from its data alone (the world,
// the generator, the screen and the answer typed so far; see RunCheckpoint): the events
// screen's (the turn's own, or shown again from the menu) and the main menu's. Every other
// question (the title, the dialogs) is asked from inside tasks whose own place cannot be
// written down.
enum class TurnQuestion { kNone, kEvents, kEventsAgain, kMenu };

// Where the turn cycle waits, for a run to be taken up there, and where a run is taken up.
struct TurnPlace {
    // The question the cycle waits at: kNone while it waits anywhere else.
    TurnQuestion waiting = TurnQuestion::kNone;
    // Where the next cycle starts: kNone for a new turn; else at that question, already asked,
    // with the world, the screen and the answer typed so far as they were when it waited.
    TurnQuestion takeUp = TurnQuestion::kNone;
};

// Runs turns until the player restarts (it then returns, and the caller starts a new game) or
// the program ends (ProgramEnded, InputEnded or ArithmeticError unwinds through it).
Task<> runTurnCycle(GameState& g, Console& console, RandomSource& random, TurnPlace& place);

// One program run after seeding: newGame and runTurnCycle, again after every restart, until
// the program ends. Reports an arithmetic failure on the screen. A run taken up at a question
// of the turn cycle (place.takeUp) starts with that cycle; it ends as Ending says.
Task<Ending> runProgram(GameState& g, Console& console, RandomSource& random, TurnPlace& place);
Task<Ending> runProgram(GameState& g, Console& console, RandomSource& random);

}  // namespace numenhold
