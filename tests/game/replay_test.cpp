/*
 * Replays a single Enter key and compares the whole transcript, which must not depend on the seed
 * this early in the game.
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
    const std::string intro =
        "This is a beta realese it does not include certain fetures including:\n"
        "other gods, convertion of non beleivers, and only partialy includes\n"
        "the magic and beleif systems.\n"
        "later vertions will include: magic items, technology, stratigic battle system,\n"
        "and more.\n"
        "?\n" +
        emptyRows(19);
    // Each screen fills 25 rows: 4 of text and 21 empty, then 6 and 19. The header's second number
    // is the row of the question mark, and the last screen is printed again at the end of input.
    const std::string expected = "=== input 1 4 3\nNumenhold\nVersion: .73 BETA\n\n?\n" +
                                 emptyRows(21) + "=== input 2 6 3\n" + intro + "=== eof 6 3\n" +
                                 intro;
    for (std::uint32_t state : {0u, 12345u, 4294967295u}) {
        EXPECT_EQ(replay({ReplaySeed::Kind::kState, state}, "\n"), expected);
    }
    EXPECT_EQ(replay({ReplaySeed::Kind::kTicks, 786520}, "\n"), expected);
}

}  // namespace
}  // namespace numenhold
