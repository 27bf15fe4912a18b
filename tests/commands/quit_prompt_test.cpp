#include <gtest/gtest.h>

#include <string>

#include "commands/commands.hpp"
#include "console/program_end.hpp"
#include "support/test_console.hpp"

namespace numenhold {
namespace {

using testing::TestConsole;

constexpr const char* kQuitQuestion = "Input 1 to go back, input 2 to restart, or input 3 to quit.";

enum class Outcome { kBack, kRestart, kEnd };

using Prompt = Task<QuitAnswer> (*)(GameState&, Console&);

Outcome outcomeOf(Prompt prompt, TestConsole& t) {
    GameState g;
    try {
        return t.run(prompt(g, t.console)) == QuitAnswer::kBack ? Outcome::kBack
                                                                : Outcome::kRestart;
    } catch (const ProgramEnded&) {
        return Outcome::kEnd;
    }
}

int countLines(const std::string& text, const std::string& line) {
    int count = 0;
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) {
        ++count;
    }
    return count;
}

struct PromptCase {
    Prompt prompt;
    const char* keys;
    Outcome outcome;
    int quitQuestions;  // how often the quit question is printed
};

// The game over prompt shows its line once, above its questions; the quit prompt never.
TEST(QuitAndGameOverPrompts, Table) {
    const PromptCase cases[] = {
        {quitPrompt, "1\n", Outcome::kBack, 1},
        {quitPrompt, "2\n", Outcome::kRestart, 1},
        {quitPrompt, "3\n", Outcome::kEnd, 1},
        {quitPrompt, "1.5\n", Outcome::kEnd, 1},
        {quitPrompt, "2.5\n", Outcome::kEnd, 1},
        {quitPrompt, "0\n1\n", Outcome::kBack, 2},
        {quitPrompt, "-1\n3\n", Outcome::kEnd, 2},
        {quitPrompt, "3.5\n4\n2\n", Outcome::kRestart, 3},
        {quitPrompt, "1E40\n1\n", Outcome::kBack, 2},
        {gameOverPrompt, "1\n", Outcome::kRestart, 0},
        {gameOverPrompt, "2\n", Outcome::kEnd, 0},
        {gameOverPrompt, "1.5\n", Outcome::kEnd, 0},
        {gameOverPrompt, "0\n1\n", Outcome::kBack, 1},
        {gameOverPrompt, "3\n2\n", Outcome::kRestart, 1},
    };
    for (const PromptCase& c : cases) {
        const bool gameOver = c.prompt == gameOverPrompt;
        SCOPED_TRACE(std::string(gameOver ? "game over prompt, keys " : "quit prompt, keys ") +
                     c.keys);
        TestConsole t(c.keys);
        EXPECT_EQ(outcomeOf(c.prompt, t), c.outcome);
        EXPECT_EQ(countLines(t.rows(), kQuitQuestion), c.quitQuestions);
        EXPECT_EQ(countLines(t.rows(), "Game Over you lose"), gameOver ? 1 : 0);
    }
}

TEST(QuitPrompt, QuittingWritesNothingAfterTheAnswer) {
    TestConsole t("3\n");
    outcomeOf(quitPrompt, t);
    EXPECT_EQ(t.shownLines(), std::string(kQuitQuestion) + "\n? 3\n");
}

}  // namespace
}  // namespace numenhold
