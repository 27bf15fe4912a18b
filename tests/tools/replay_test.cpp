/*
 * Plays whole runs through replay() until the keys run out, comparing the output in full for the
 * first two screens, where the seed must make no difference, and by block headers and error text
 * alone over a long game.
 */
#include "replay.hpp"

#include <gtest/gtest.h>

#include <string>

namespace numenhold {
namespace {

std::string emptyRows(int count) {
    return std::string(static_cast<std::size_t>(count), '\n');
}

TEST(Replay, OneEnterAnswersTheTitleAndRunsOutAtTheIntroduction) {
    // Six rows of text and 19 empty ones make a screen's 25. The eof block repeats them, as this
    // question is still waiting when the keys end.
    const std::string intro =
        "This is a beta realese it does not include certain fetures including:\n"
        "other gods, convertion of non beleivers, and only partialy includes\n"
        "the magic and beleif systems.\n"
        "later vertions will include: magic items, technology, stratigic battle system,\n"
        "and more.\n"
        "?\n" +
        emptyRows(19);
    const std::string expected = "=== input 1 4 3\nNumenhold\nVersion: .73 BETA\n\n?\n" +
                                 emptyRows(21) + "=== input 2 6 3\n" + intro + "=== eof 6 3\n" +
                                 intro;
    for (std::uint32_t state : {0u, 12345u, 4294967295u}) {
        EXPECT_EQ(replay({Seed::Kind::kState, state}, "\n"), expected);
    }
    EXPECT_EQ(replay({Seed::Kind::kTicks, 786520}, "\n"), expected);
}

TEST(Replay, SeveralHundredTurnsEndWithoutAnErrorReport) {
    std::string keys = "\n\n";
    for (int turn = 0; turn < 400; ++turn) {
        keys += "\n1\n";  // events, then continue (or restart, at a game-over question)
    }
    for (std::uint32_t state : {1u, 2024u, 3000000000u}) {
        const std::string out = replay({Seed::Kind::kState, state}, keys);
        EXPECT_EQ(out.find("at pgm-ctr:"), std::string::npos) << state;
        // Two opening Enters and two for each of 400 turns make 802, so question 802 appears only
        // once 801 have been answered.
        EXPECT_NE(out.find("=== input 802 "), std::string::npos) << state;
        EXPECT_NE(out.rfind("=== eof "), std::string::npos) << state;
    }
}

}  // namespace
}  // namespace numenhold
