/*
 * Asks whether to go back, restart or quit, keeping each answer in g.choice; the game-over
 * question hands answers outside its own range to the quit question.
 */
#include "commands/commands.hpp"
#include "console/program_end.hpp"

namespace numenhold {

Task<QuitAnswer> quitPrompt(GameState& g, Console& console) {
    do {
        console.printLine("Input 1 to go back, input 2 to restart, or input 3 to quit.");
        g.choice = store(co_await console.inputNumber(QuestionId::kQuit));
    } while (g.choice < 1 || g.choice > 3);
    if (g.choice == 1) {
        co_return QuitAnswer::kBack;
    }
    if (g.choice == 2) {
        co_return QuitAnswer::kRestart;
    }
    // 3, and every answer in range that is not a whole number, such as 1.5 or 2.5.
    endProgram();
}

Task<QuitAnswer> gameOverPrompt(GameState& g, Console& console) {
    console.printLine("Game Over you lose");
    console.printLine("Input 1 to restart, or input 2 to quit.");
    g.choice = store(co_await console.inputNumber(QuestionId::kGameOver));
    // An answer of 0 or 3 lands here, and a 1 typed next returns kBack, so callers can get that
    // from a lost game too.
    if (g.choice < 1 || g.choice > 2) {
        co_return co_await quitPrompt(g, console);
    }
    if (g.choice == 1) {
        co_return QuitAnswer::kRestart;
    }
    // Reached by 2 and by fractions such as 1.5.
    endProgram();
}

}  // namespace numenhold
