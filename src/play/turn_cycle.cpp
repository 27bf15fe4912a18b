/*
 * Plays the game as nested coroutines: the program repeats new games, a game repeats turns, and a
 * turn is upkeep, events, status and menu, then the order chosen or the simulation. The world
 * state is shared by reference, and its choice field carries each answer from the question to the
 * code that tests it. TurnPlace tells the outside at which question a turn is suspended, and tells
 * a fresh run where to enter the cycle. Restarting returns from the cycle, while quitting, the end
 * of the input and arithmetic errors arrive as exceptions at the outermost level.
 */
#include "play/turn_cycle.hpp"

#include <utility>

#include "commands/commands.hpp"
#include "console/program_end.hpp"
#include "game/phases.hpp"
#include "play/new_game.hpp"

namespace numenhold {
namespace {

void clampAtZero(float& field) {
    if (field < 0) {
        field = 0;
    }
}

void printEvent(Console& console, bool happens, const char* text) {
    if (happens) {
        console.printLine(text);
    }
}

// A line with a number in it: the text before it, the number as the game prints numbers, the
// text after it.
void printNumberLine(Console& console, const char* first, float value, const char* second) {
    console.printText(first);
    console.printNumber(value);
    console.printText(second);
    console.endLine();
}

}  // namespace

// The upkeep at the start of a turn. The order matters: the clamps come before the head count, the
// head count before happiness, and happiness before belief.
void startTurn(GameState& g) {
    // A negative group would otherwise reduce the head count: civilians -3 and farmers 10 would
    // add up to 7 instead of 10.
    for (float* field : {&g.treePlague, &g.civilians, &g.farmers, &g.doctors, &g.soldiers, &g.food,
                         &g.wood, &g.fields, &g.woodcutters, &g.firefighters}) {
        clampAtZero(*field);
    }
    g.workedFields = 0;
    g.soldiersLeft = 0;
    g.raidKills = 0;
    g.choice = 0;
    // The upkeep counts doctors first.
    g.followers = store(Extended{g.doctors} + g.civilians + g.farmers + g.soldiers + g.woodcutters +
                        g.firefighters);
    g.startFollowers = g.followers;
    clampAtZero(g.growth);
    // choice serves as scratch space for the food share here, and the next answer overwrites it.
    // Food 100 for 50 followers gives 100 / 50 * 12.5 = 25. The test also keeps the division from
    // a zero head count.
    if (g.food != 0 && g.followers != 0) {
        g.choice = store(floorOf(Extended{g.food} / g.followers * Extended(12.5)));
    } else {
        g.choice = 0;
    }
    // With a food share of 25, growth 2, fear 3, fearOfYou 4 and happinessTerm 0, this gives 20.
    g.happiness =
        store(floorOf(Extended{g.choice} + g.growth - g.fear - g.fearOfYou + g.happinessTerm));
    // Comes before belief, so that without followers only the two belief terms remain in the sum
    // below. The negated test also holds for a NaN.
    if (!(g.followers > 0)) {
        g.happiness = 0;
        g.fear = 0;
        g.fearOfYou = 0;
        g.plague = 0;
    }
    g.belief = store(Extended(2) * g.fearOfYou + g.happiness + g.beliefTermB + g.beliefTermA);
}

Task<> showEvents(GameState& g, Console& console, QuestionId asked) {
    console.clearScreen();
    console.printLine("Events:");
    printEvent(console, g.food < 1, "You're followers are starving to death.");
    printEvent(console, g.plague > 0, "You're followers are dieing from a plague.");
    if (g.raiders > 0) {
        printNumberLine(console, "You're followers are under attack from ", g.raiders, " raiders.");
    }
    printEvent(console, g.drought > 0, "farms are not producing food because of a drought.");
    printEvent(console, g.fire > 0, "your towns are on fire.");
    printEvent(console, g.treePlague > 0, "your trees are dieing from a plague.");
    if (g.monsterHealth > 0) {
        printNumberLine(console, "Your followers are under attack by a moster. the monster has ",
                        g.monsterHealth, " health left.");
    }
    const bool normal = g.food > 0 && g.plague < 1 && g.raiders < 1 && g.fire < 1 &&
                        g.treePlague < 1 && g.drought < 1 && g.monsterHealth < 1;
    printEvent(console, normal, "Everything is normal.");
    // The answer only ends the wait: the menu's answer replaces it before the turn cycle tests
    // choice.
    g.choice = store(co_await console.inputNumber(asked));
}

// Leaves the screen open for mainMenu, which therefore writes below these lines without clearing.
void showStatus(const GameState& g, Console& console) {
    console.clearScreen();
    printNumberLine(console, "You have", g.civilians, "civilians.");
    printNumberLine(console, "You have", g.farmers, "farmers.");
    printNumberLine(console, "You have", g.doctors, "doctors.");
    printNumberLine(console, "You have", g.soldiers, "soldgers.");
    printNumberLine(console, "You have", g.woodcutters, "wood cuters");
    printNumberLine(console, "You have", g.firefighters, "fire fighters");
    printNumberLine(console, "You have", g.food, "food.");
    printNumberLine(console, "You have", g.wood, "wood.");
    printNumberLine(console, "You have", g.trees, "tree's in your forest.");
    printNumberLine(console, "You have", g.fields, "feilds.");
    printNumberLine(console, "You have", g.houses, "houses.");
    printNumberLine(console, "You have", g.energy, "energy.");
    printNumberLine(console, "Your pepole have", g.happiness, "happines.");
    printNumberLine(console, "Your pepole have", g.belief, "belief");
    printNumberLine(console, "Your pepole have", g.fear, "fear");
    printNumberLine(console, "Your pepole have", g.fearOfYou, "fear of you");
    printNumberLine(console, "You have", g.followers, "folowers.");
    console.printLine("");
}

Task<> mainMenu(GameState& g, Console& console) {
    console.printLine("Input 1 to continue, input 2 to reasien the types of your folowers,");
    console.printLine("input 3 to build somthing, input 4 to redisplay events, or input 5");
    console.printLine("to quit OR restart.");
    g.choice = store(co_await console.inputNumber(QuestionId::kMainMenu));
}

void simulateTurn(GameState& g, RandomSource& random) {
    simulateTurnWith(g, random, drawSegments::parseSegments);
}

// Each phase works on the state the one before left, and the phases share one random source.
// Another order would therefore change both the results and the draws each phase gets from the
// same seed. parse reaches the plague phase only.
void simulateTurnWith(GameState& g, RandomSource& random, drawSegments::Parse parse) {
    runFoodPhase(g, random);
    runPlaguePhaseWith(g, random, parse);
    runRaiderPhase(g, random);
    runMoodHousingPhase(g);
    runForestPhase(g, random);
    runFirePhase(g, random);
    runTurnClose(g, random);
}

namespace {

// The events screen's question (the turn's own, or shown again from the menu), or the same
// question taken up where a run waited at it.
Task<> askEvents(GameState& g, Console& console, TurnPlace& place, QuestionId asked, bool takenUp) {
    // Set before the wait, because a checkpoint is taken while this coroutine is suspended. An
    // exception skips the reset below, which is why ProgramRun::checkpoint tests for the end of
    // the run first.
    place.waiting =
        asked == QuestionId::kEventsAgain ? TurnQuestion::kEventsAgain : TurnQuestion::kEvents;
    // The screen already shows the events, restored with the checkpoint, so only the wait for the
    // answer is resumed.
    if (takenUp) {
        g.choice = store(co_await console.resumeInputNumber(asked));
    } else {
        co_await showEvents(g, console, asked);
    }
    place.waiting = TurnQuestion::kNone;
}

// The status and the main menu, or the menu's question taken up where a run waited at it.
Task<> askMenu(GameState& g, Console& console, TurnPlace& place, bool takenUp) {
    if (takenUp) {
        place.waiting = TurnQuestion::kMenu;
        g.choice = store(co_await console.resumeInputNumber(QuestionId::kMainMenu));
    } else {
        showStatus(g, console);
        place.waiting = TurnQuestion::kMenu;
        co_await mainMenu(g, console);
    }
    place.waiting = TurnQuestion::kNone;
}

}  // namespace

Task<> runTurnCycle(GameState& g, Console& console, RandomSource& random, TurnPlace& place) {
    // Emptied at once, so that a later call with the same place, after a restart, begins with a
    // full turn.
    TurnQuestion takeUp = std::exchange(place.takeUp, TurnQuestion::kNone);
    for (;;) {
        // A run taken up at the menu goes straight to it. One taken up at either events question
        // skips startTurn, since its saved state already holds that turn's upkeep.
        if (takeUp != TurnQuestion::kMenu) {
            if (takeUp == TurnQuestion::kNone) {
                startTurn(g);
            }
            const QuestionId events = takeUp == TurnQuestion::kEventsAgain
                                          ? QuestionId::kEventsAgain
                                          : QuestionId::kEvents;
            co_await askEvents(g, console, place, events, takeUp != TurnQuestion::kNone);
        }
        // Repeats only for answer 4, which returns to the menu within the same turn; other answers
        // that do not restart go on to the next upkeep.
        for (bool redisplay = true; redisplay;) {
            redisplay = false;
            // The exchange lets only the first menu be resumed; later ones print their screen.
            co_await askMenu(g, console, place,
                             std::exchange(takeUp, TurnQuestion::kNone) == TurnQuestion::kMenu);
            // The game-over test sees the head count of the last upkeep, whatever was answered.
            if (!(g.followers > 0)) {
                if (co_await gameOverPrompt(g, console) == QuitAnswer::kRestart) {
                    // runProgram then starts a new game.
                    co_return;
                }
            } else if (g.choice == 2) {
                // This branch and the next two do not call simulateTurn: the next thing is the
                // upkeep of a new round. The command may change choice freely, since the chain is
                // not tested again.
                co_await reassignFollowers(g, console);
            } else if (g.choice == 6) {
                // Accepted although the menu's text names only 1 to 5.
                co_await castSpell(g, console);
            } else if (g.choice == 3) {
                co_await buildMenu(g, console);
            } else if (g.choice == 5) {
                if (co_await quitPrompt(g, console) == QuitAnswer::kRestart) {
                    co_return;
                }
            } else if (g.choice == 4) {
                // The events again, without the upkeep: the same lines and values.
                co_await askEvents(g, console, place, QuestionId::kEventsAgain, false);
                redisplay = true;
            } else {
                // Every answer not named above continues, so 0 or 7 does the same as 1.
                simulateTurn(g, random);
            }
        }
    }
}

Task<Ending> runProgram(GameState& g, Console& console, RandomSource& random, TurnPlace& place) {
    try {
        // Finishes the game taken up without newGame, which would reset its world. When that game
        // restarts, the loop below takes over.
        if (place.takeUp != TurnQuestion::kNone) {
            co_await runTurnCycle(g, console, random, place);
        }
        for (;;) {
            co_await newGame(g, console);
            co_await runTurnCycle(g, console, random, place);
        }
    } catch (const ProgramEnded&) {
        co_return Ending::kQuit;
    } catch (const InputEnded&) {
        co_return Ending::kInputEnded;
    } catch (const ArithmeticError& error) {
        // A handler cannot co_await, so the report is written by a plain call and the run ends
        // without another question.
        writeErrorReport(console, error);
        co_return Ending::kErrorReport;
    }
}

Task<Ending> runProgram(GameState& g, Console& console, RandomSource& random) {
    // The place lives in this coroutine's frame. Awaiting the inner task, instead of returning it,
    // keeps the reference valid until that task is done.
    TurnPlace place;
    co_return co_await runProgram(g, console, random, place);
}

}  // namespace numenhold
