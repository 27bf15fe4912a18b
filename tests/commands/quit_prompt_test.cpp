/*
 * Runs the quit and game-over prompts on scripted keys and reduces each run to one of three
 * outcomes: back, restart or end. Two of them come from the prompt's return value, the third from
 * an exception, and one helper folds both paths together so the tables can list them side by side.
 * Counting lines on the screen then shows how often a question was repeated.
 */
#include <gtest/gtest.h>

#include <initializer_list>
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

// The end of the program arrives as ProgramEnded thrown through the prompt. The console belongs to
// the caller, so its screen can still be read after the exception.
Outcome outcomeOf(Prompt prompt, TestConsole& t) {
    GameState g;
    try {
        return t.run(prompt(g, t.console)) == QuitAnswer::kBack ? Outcome::kBack
                                                                : Outcome::kRestart;
    } catch (const ProgramEnded&) {
        return Outcome::kEnd;
    }
}

// Counts occurrences anywhere in the text, not whole lines; the search resumes one character past
// the last match.
int countLines(const std::string& text, const std::string& line) {
    int count = 0;
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) {
        ++count;
    }
    return count;
}

struct PromptCase {
    const char* keys;
    Outcome outcome;
    int quitQuestions;  // how often the quit question is printed
};

// Each case's keys answer the prompt: where they lead, how often the quit question is printed,
// and how often the line of a lost game.
void expectCases(Prompt prompt, std::initializer_list<PromptCase> cases, int gameOverLines) {
    for (const PromptCase& c : cases) {
        TestConsole t(c.keys);
        EXPECT_EQ(outcomeOf(prompt, t), c.outcome) << c.keys;
        EXPECT_EQ(countLines(t.rows(), kQuitQuestion), c.quitQuestions) << c.keys;
        EXPECT_EQ(countLines(t.rows(), "Game Over you lose"), gameOverLines) << c.keys;
    }
}

// From 1 to 3, whatever is neither 1 nor 2 ends the program, fractions included. Outside that
// range the question is printed again: 3.5, 4, then 2 print it three times.
TEST(QuitPrompt, Table) {
    expectCases(quitPrompt,
                {
                    {"1\n", Outcome::kBack, 1},
                    {"2\n", Outcome::kRestart, 1},
                    {"3\n", Outcome::kEnd, 1},
                    {"1.5\n", Outcome::kEnd, 1},
                    {"2.5\n", Outcome::kEnd, 1},
                    {"0\n1\n", Outcome::kBack, 2},
                    {"-1\n3\n", Outcome::kEnd, 2},
                    {"3.5\n4\n2\n", Outcome::kRestart, 3},
                    {"1E40\n1\n", Outcome::kBack, 2},
                },
                0);
}

// Here 1 restarts, while 1.5 and 2 end the program. With 0 or 3 the quit question follows, and its
// own numbering applies: the 2 after the 3 restarts. The lost game's line is still printed just
// once.
TEST(GameOverPrompt, Table) {
    expectCases(gameOverPrompt,
                {
                    {"1\n", Outcome::kRestart, 0},
                    {"2\n", Outcome::kEnd, 0},
                    {"1.5\n", Outcome::kEnd, 0},
                    {"0\n1\n", Outcome::kBack, 1},
                    {"3\n2\n", Outcome::kRestart, 1},
                },
                1);
}

TEST(QuitPrompt, QuittingWritesNothingAfterTheAnswer) {
    TestConsole t("3\n");
    outcomeOf(quitPrompt, t);
    EXPECT_EQ(t.shownLines(), std::string(kQuitQuestion) + "\n? 3\n");
}

}  // namespace
}  // namespace numenhold
