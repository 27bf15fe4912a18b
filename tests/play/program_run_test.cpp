#include "play/program_run.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "replay.hpp"

namespace numenhold {
namespace {

std::string rowsOf(const ProgramRun& run) {
    std::string text;
    for (int row = 1; row <= kScreenRows; ++row) {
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
    EXPECT_EQ(quit.end(), Ending::kQuit);
    const std::string last = rowsOf(quit);
    quit.feed("1\n");
    quit.endInput();
    EXPECT_EQ(quit.end(), Ending::kQuit);
    EXPECT_EQ(rowsOf(quit), last);

    ProgramRun runOut({Seed::Kind::kTicks, 0});
    runOut.feed("\n12");
    runOut.endInput();
    EXPECT_EQ(runOut.end(), Ending::kInputEnded);
    EXPECT_EQ(runOut.screen().rowText(6), "? 12");
}

// The drive loop: a frame at the start and after every key (the end of input's included), the
// input ended where the bytes or the front end stop, and the run's one decoder carrying a CR
// from a burst into the bytes of a source.
class RecordingFrontEnd : public FrontEnd {
  public:
    explicit RecordingFrontEnd(std::uint64_t questionLimit) : questionLimit_(questionLimit) {}
    void draw(const ProgramRun& run) override { drawnAt.push_back(run.questions()); }
    bool takesMoreKeys(const ProgramRun& run) override { return run.questions() <= questionLimit_; }
    std::vector<std::uint64_t> drawnAt;

  private:
    std::uint64_t questionLimit_;
};

TEST(ProgramRun, TheDriveLoopDrawsAfterEveryKeyAndEndsTheInputWhereTheKeysStop) {
    struct Case {
        std::string keys;
        std::uint64_t questionLimit;
        std::vector<std::uint64_t> drawnAt;
    };
    const std::vector<Case> cases = {
        // Title, introduction, events; then "1" typed and the bytes run out.
        {"\r\r\r1", 100, {1, 2, 3, 4, 4, 4}},
        // A CR LF pair is one key, and one frame.
        {"\r\n\r", 100, {1, 2, 3, 3}},
        // The front end stops taking keys once the third question is asked.
        {"\r\r\r1\r", 2, {1, 2, 3, 3}},
    };
    for (const Case& c : cases) {
        ProgramRun run(kSeed);
        MemoryBytes bytes(c.keys);
        RecordingFrontEnd frontEnd(c.questionLimit);
        playToTheEnd(run, bytes, frontEnd);
        EXPECT_EQ(run.end(), Ending::kInputEnded) << c.keys;
        EXPECT_EQ(frontEnd.drawnAt, c.drawnAt) << c.keys;
    }

    ProgramRun run(kSeed);
    run.feed("\r");
    MemoryBytes lineFeed("\n");
    EXPECT_FALSE(run.feedKeyFrom(lineFeed));  // the LF of the CR LF pair is no key of its own
    EXPECT_EQ(run.questions(), 2u);
}

TEST(ProgramRun, TicksBeyondTheDayAreRefused) {
    EXPECT_THROW(ProgramRun({Seed::Kind::kTicks, kTicksPerDay}), std::invalid_argument);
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

// Everything of a run that shows or decides what comes next.
std::string positionOf(ProgramRun& run) {
    std::string text = rowsOf(run);
    text += "cursor " + std::to_string(run.screen().cursorRow()) + " " +
            std::to_string(run.screen().cursorColumn()) + " questions " +
            std::to_string(run.questions()) + " generator " + std::to_string(run.generatorState()) +
            " end " + (run.end() ? std::to_string(static_cast<int>(*run.end())) : "-") + "\n";
    GameState state = run.state();
    forEachField(state, [&](float& value) {
        text += std::to_string(std::bit_cast<std::uint32_t>(value)) + " ";
    });
    return text;
}

// Answers drawn at random from what walks through every dialog, with editing keys, odd numbers
// and answers half typed.
std::vector<Key> randomKeys(std::uint32_t seed, int answers) {
    std::mt19937 random(seed);
    const std::vector<std::string> pieces = {"1",   "2",    "3",  "4",  "5",    "6",
                                             "0",   "7",    "1",  "1",  "100",  "-3",
                                             "2.5", "1E40", "25", "\b", "\x1b", "x"};
    std::vector<Key> keys;
    for (int answer = 0; answer < answers; ++answer) {
        for (int piece = static_cast<int>(random() % 3); piece > 0; --piece) {
            for (const char c : pieces[random() % pieces.size()]) {
                keys.push_back(c == '\b' ? Key{Key::Kind::kBackspace}
                               : c == '\x1b'
                                   ? Key{Key::Kind::kEscape}
                                   : Key{Key::Kind::kCharacter, static_cast<std::uint8_t>(c)});
            }
        }
        keys.push_back(Key{Key::Kind::kEnter});
    }
    return keys;
}

// At the events screen and the main menu, also with an answer half typed, a run taken up from
// the checkpoint plays the rest of the keys exactly as the original: the same screens, world,
// generator, questions and end.
TEST(ProgramRun, ARunTakenUpAtACheckpointGoesOnExactlyAsTheOriginal) {
    int takenUp = 0;
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        std::vector<Key> keys = randomKeys(seed, 160);
        ProgramRun original({Seed::Kind::kState, seed * 7919});
        std::vector<std::unique_ptr<ProgramRun>> copies;
        std::vector<std::size_t> copiedAt;
        for (std::size_t at = 0; at < keys.size() && !original.ended(); ++at) {
            if (at % 3 == 0) {
                if (const std::optional<RunCheckpoint> checkpoint = original.checkpoint()) {
                    auto copy = std::make_unique<ProgramRun>(*checkpoint);
                    ASSERT_EQ(positionOf(*copy), positionOf(original))
                        << "seed " << seed << " key " << at;
                    copies.push_back(std::move(copy));
                    copiedAt.push_back(at);
                }
            }
            original.feed(keys[at]);
            for (const auto& copy : copies) {
                copy->feed(keys[at]);
            }
        }
        original.endInput();
        for (std::size_t i = 0; i < copies.size(); ++i) {
            copies[i]->endInput();
            EXPECT_EQ(positionOf(*copies[i]), positionOf(original))
                << "seed " << seed << ", taken up before key " << copiedAt[i];
        }
        takenUp += static_cast<int>(copies.size());
    }
    EXPECT_GT(takenUp, 200);
}

TEST(ProgramRun, ACheckpointIsThereOnlyAtTheEventsScreenAndTheMainMenu) {
    ProgramRun run(kSeed);
    EXPECT_FALSE(run.checkpoint().has_value());  // the title
    run.feed("\n\n");
    ASSERT_TRUE(run.checkpoint().has_value());
    EXPECT_EQ(run.checkpoint()->question, TurnQuestion::kEvents);
    run.feed("\n12");
    ASSERT_TRUE(run.checkpoint().has_value());
    EXPECT_EQ(run.checkpoint()->question, TurnQuestion::kMenu);
    EXPECT_EQ(run.checkpoint()->typedAnswer, "12");
    run.feed("\b\b3\n");
    EXPECT_FALSE(run.checkpoint().has_value());  // the building dialog
    run.feed("3\n\n5\n3\n");
    ASSERT_TRUE(run.ended());
    EXPECT_FALSE(run.checkpoint().has_value());
}

}  // namespace
}  // namespace numenhold
