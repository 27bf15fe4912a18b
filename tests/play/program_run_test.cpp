#include "play/program_run.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "replay.hpp"

namespace numenhold {
namespace {

std::string rowsOf(const ProgramRun& run) {
    std::string text;
    for (int row = 1; row <= kRows; ++row) {
        text += run.screen().rowText(row) + "\n";
    }
    return text;
}

// The last block of a replay is the screen where the keys ran out.
std::string lastReplayRows(Seed seed, const std::string& keys) {
    const std::string out = replay(seed, keys);
    const std::size_t header = out.rfind("=== ");
    return out.substr(out.find('\n', header) + 1);
}

constexpr Seed kSeed{Seed::Kind::kState, 2024};
const std::string kSomeTurns = "\n\n\n1\n\n2\n1\n30\n2\n1\n\n3\n2\n7\n\n1\n\n6\n0\n\n1\n";

TEST(ProgramRun, KeyByKeyBytesAtOnceAndTheReplayShowTheSameGame) {
    ProgramRun byKey(kSeed);
    for (char c : kSomeTurns) {
        byKey.feed(c == '\n' ? Key{Key::Kind::kEnter}
                             : Key{Key::Kind::kCharacter, static_cast<std::uint8_t>(c)});
    }
    ProgramRun atOnce(kSeed);
    atOnce.feed(kSomeTurns);
    const std::string expected = lastReplayRows(kSeed, kSomeTurns);
    EXPECT_EQ(rowsOf(byKey), expected);
    EXPECT_EQ(rowsOf(atOnce), expected);
    EXPECT_EQ(byKey.questions(), atOnce.questions());
    EXPECT_EQ(byKey.generatorState(), atOnce.generatorState());
    EXPECT_FALSE(atOnce.ended());
    EXPECT_EQ(atOnce.end(), std::nullopt);
}

TEST(ProgramRun, AKeySequenceOpenAtTheEndOfTheBytesEndsThere) {
    const auto answerShown = [](const ProgramRun& run) {
        return run.screen().rowText(run.screen().cursorRow());
    };
    // In one piece ESC [ D is the Left arrow; split after the ESC it is the Escape key, which
    // erases the answer, and then two characters.
    ProgramRun whole(kSeed);
    whole.feed("123\x1b[D5");
    EXPECT_EQ(answerShown(whole), "? 125");
    ProgramRun split(kSeed);
    split.feed("123\x1b");
    split.feed("[D5");
    EXPECT_EQ(answerShown(split), "? [D5");
    // A CR at the end of one feed and an LF at the start of the next are one Enter.
    ProgramRun enter(kSeed);
    enter.feed("\r");
    enter.feed("\n");
    EXPECT_EQ(enter.questions(), 2u);
}

TEST(ProgramRun, EndsByQuitOrByTheEndOfInputAndThenTakesNoMoreKeys) {
    ProgramRun quit(kSeed);
    quit.feed("\n\n\n5\n3\n");
    ASSERT_TRUE(quit.ended());
    EXPECT_EQ(quit.end(), RunEnd::kQuit);
    const std::string last = rowsOf(quit);
    quit.feed("1\n");
    quit.endInput();
    EXPECT_EQ(quit.end(), RunEnd::kQuit);
    EXPECT_EQ(rowsOf(quit), last);

    ProgramRun runOut({Seed::Kind::kTicks, 0});
    runOut.feed("\n12");
    runOut.endInput();
    EXPECT_EQ(runOut.end(), RunEnd::kInputEnded);
    EXPECT_EQ(runOut.screen().rowText(6), "? 12");
}

TEST(ProgramRun, TicksBeyondTheDayAreRefused) {
    EXPECT_THROW(ProgramRun({Seed::Kind::kTicks, kTicksPerDay}), std::out_of_range);
    EXPECT_NO_THROW(ProgramRun({Seed::Kind::kTicks, kTicksPerDay - 1}));
    EXPECT_NO_THROW(ProgramRun({Seed::Kind::kState, 4294967295u}));
}

TEST(ProgramRun, TellsWhichRowsChanged) {
    ProgramRun run(kSeed);
    EXPECT_EQ(run.takeChangedRows(), kAllRows);  // everything is new at the start
    EXPECT_EQ(run.takeChangedRows(), 0u);
    run.feed("7");  // the echo on the title's prompt row
    EXPECT_EQ(run.takeChangedRows(), RowSet{1} << 3);
    run.feed("\b");
    EXPECT_EQ(run.takeChangedRows(), RowSet{1} << 3);
    run.feed("\r");  // the introduction clears the screen
    EXPECT_EQ(run.takeChangedRows(), kAllRows);
}

// A front end's display may give up on the run (a closed pipe): its exception reaches the
// caller, and the run is over without an end of its own.
TEST(ProgramRun, ADisplaysExceptionLeavesTheCallThatRanTheGame) {
    struct Closed {};
    struct ClosingDisplay : NullDisplay {
        void screenCleared(const Screen&) override {
            if (++clears == 2) {
                throw Closed{};
            }
        }
        int clears = 0;
    };
    ClosingDisplay display;
    ProgramRun run(kSeed, display);
    EXPECT_THROW(run.feed("\n"), Closed);
    EXPECT_TRUE(run.ended());
    EXPECT_EQ(run.end(), std::nullopt);
    EXPECT_NO_THROW(run.feed("\n"));
}

// Runs are independent: two interleaved runs play exactly as each alone.
TEST(ProgramRun, RunsSideBySideDoNotDisturbEachOther) {
    ProgramRun first(kSeed);
    ProgramRun second({Seed::Kind::kState, 7});
    for (char c : kSomeTurns) {
        first.feed(std::string(1, c));
        second.feed(std::string(1, c));
    }
    EXPECT_EQ(rowsOf(first), lastReplayRows(kSeed, kSomeTurns));
    EXPECT_EQ(rowsOf(second), lastReplayRows({Seed::Kind::kState, 7}, kSomeTurns));
}

}  // namespace
}  // namespace numenhold
