/*
 * Drives single games through keys and answers and checks the screen, question count, quantities
 * and ending that result. The replay tool serves as the reference for screens, while copies and
 * records are checked against the game they were taken from. A game moves through three states
 * that the tests keep apart: in play, ended (GameEnded on further input) and moved from (NoGame on
 * every call tried).
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <numenhold/numenhold.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "replay.hpp"

namespace numenhold {
namespace {

std::string shown(const Game& game) {
    std::string text;
    for (const std::string& row : game.screen()) {
        text += row + "\n";
    }
    return text;
}

// Returns the rows under the last "=== " header of the replay's output, which is the screen after
// the final key. With no header at all, both searches give npos, the added 1 wraps to 0, and the
// whole output comes back.
std::string lastReplayRows(std::uint32_t state, const std::string& keys) {
    const std::string out = replay({Seed::Kind::kState, state}, keys);
    return out.substr(out.find('\n', out.rfind("=== ")) + 1);
}

TEST(LibraryGame, PlaysTheSameGameAsTheReplayTool) {
    Game game = Game::fromState(99);
    for (const char* answer : {"", "", "", "2", "1", "100", "2", "1", "1", "", "3", "2", "4"}) {
        game.answer(answer);
    }
    EXPECT_EQ(shown(game), lastReplayRows(99, "\n\n\n2\n1\n100\n2\n1\n1\n\n3\n2\n4\n"));
    // The count starts at 1 for the question that is already open, so 13 answers make 14.
    EXPECT_EQ(game.questions(), 14u);
    // The row is compared with itself, so only the column is checked here.
    EXPECT_EQ(game.cursor(), (Cursor{game.cursor().row, 3}));
}

TEST(LibraryGame, ACopyDivergesOnlyByTheKeysGivenAfterIt) {
    Game original = Game::fromState(5);
    original.key("\n\n\n1\n");
    Game copy = original.copy();
    EXPECT_EQ(shown(copy), shown(original));
    EXPECT_EQ(copy.fields(), original.fields());
    copy.answer("");
    copy.answer("5");
    copy.answer("3");
    EXPECT_TRUE(copy.ended());
    EXPECT_FALSE(original.ended());
    // The three answers that ended the copy must not have reached the original, which still shows
    // the screen of its own keys.
    EXPECT_EQ(shown(original), lastReplayRows(5, "\n\n\n1\n"));
    original.answer("");
    original.answer("1");
    EXPECT_EQ(shown(original), lastReplayRows(5, "\n\n\n1\n\n1\n"));
}

// Puts the screen, cursor, question count and all quantities into one text, so that a single
// comparison covers them and a failure prints what differs.
std::string positionOf(const Game& game) {
    std::string text = shown(game) + std::to_string(game.cursor().row) + " " +
                       std::to_string(game.cursor().column) + " " +
                       std::to_string(game.questions()) + "\n";
    for (const auto& [name, value] : game.fields()) {
        text += std::string(name) + " " + std::to_string(value) + "\n";
    }
    return text;
}

// A long game keeps only a few hundred keys for its copies, however it is played, and a copy
// made anywhere (between turns, in a dialog, half-way through an answer, between the CR and
// the LF of one Enter) goes on exactly as the original.
TEST(LibraryGame, ALongGameKeepsAFewHundredKeysAndItsCopiesGoOnAsItDoes) {
    Game game = Game::fromState(77);
    // Some plays end without an Enter, such as "12\b" and the 400 ones, so the next play goes on
    // with a half-typed answer.
    const std::vector<std::string> plays = {"1\r",
                                            "\r",
                                            "4\r",
                                            "2\r0\r",
                                            "3\r2\r1\r",
                                            "5\r1\r",
                                            "1\r\n",
                                            "6\r1\r",
                                            "12\b",
                                            "3\r" + std::string(600, '7') + "\r3\r",
                                            std::string(400, '1'),
                                            "\x1b[D\r"};
    std::size_t mostKept = 0;
    std::vector<std::pair<Game, std::size_t>> copies;
    std::vector<std::string> given;
    for (std::size_t play = 0; play < 3000 && !game.ended(); ++play) {
        // 7 shares no factor with the 12 plays, and play / 5 shifts the order every fifth step, so
        // the list is not simply repeated. Plays 0 to 5 pick entries 0, 7, 2, 9, 4 and 0.
        const std::string& keys = plays[(play * 7 + play / 5) % plays.size()];
        game.key(keys);
        given.push_back(keys);
        // An ended game refuses copy(), so leave before the copying below; the assertion after the
        // loop then reports the early end.
        if (game.ended()) {
            break;
        }
        mostKept = std::max(mostKept, game.keysToReplay());
        if (play % 293 == 0) {
            // The keys of this play are already in both the game and the list, so given.size() is
            // the index of the first play the copy has not seen.
            copies.emplace_back(game.copy(), given.size());
        } else if (play % 293 == 100) {  // the same through the game's record, as pickle keeps it
            copies.emplace_back(Game::fromRecord(game.record()), given.size());
        }
    }
    ASSERT_FALSE(game.ended());
    EXPECT_GT(game.questions(), 5000u);
    EXPECT_LE(mostKept, 600u);
    for (auto& [copy, from] : copies) {
        for (std::size_t i = from; i < given.size(); ++i) {
            copy.key(given[i]);
        }
        EXPECT_EQ(positionOf(copy), positionOf(game)) << "copied after " << from << " plays";
    }
}

// A record read back is the game, ended or not, with how it was seeded; bytes that are no
// record (cut short, lengthened, of another form, a quantity no game holds) are refused whole.
TEST(LibraryGame, ARecordReadsBackAsTheGameAndNothingElseIsTakenForOne) {
    Game ticks = Game::fromTicks(786520);
    // The last 5 has no Enter after it, so this record is taken in the middle of an answer.
    ticks.key("\r\r\r1\r\r2\r1\r5");
    Game ended = Game::fromState(9);
    ended.key("\r");
    // Ends the game by closing its input, not by a quit, and the ending must survive the record
    // too.
    ended.endInput();
    for (const Game* game : {&ticks, &ended}) {
        const Game again = Game::fromRecord(game->record());
        EXPECT_EQ(positionOf(again), positionOf(*game));
        EXPECT_EQ(again.ending(), game->ending());
        EXPECT_EQ(again.seededFromTicks(), game->seededFromTicks());
        EXPECT_EQ(again.seedValue(), game->seedValue());
        EXPECT_EQ(again.record(), game->record());
    }
    Game played = Game::fromState(4);
    played.key("\r\r\r1\r\r1\r\r");  // two turns: a checkpoint with the world in it
    const std::string record = played.record();
    // Asserted, not just expected, because the overwrite at offset 11 below relies on the
    // checkpoint being there.
    ASSERT_EQ(record[9] & 1, 1);  // it holds a checkpoint
    std::string infinite = record;
    const float inf = std::numeric_limits<float>::infinity();
    // Copied bytewise, since offset 11 is not aligned for a float.
    std::memcpy(infinite.data() + 11, &inf, sizeof inf);  // the first quantity
    // In order: nothing at all, one byte short, one byte too long, a different four-byte tag, the
    // fifth byte set to 2, and an infinite quantity. The size is printed to help tell them apart.
    for (const std::string& broken :
         {std::string(), record.substr(0, record.size() - 1), record + '\0',
          "NHG2" + record.substr(4), record.substr(0, 4) + '\x02' + record.substr(5), infinite}) {
        EXPECT_THROW(Game::fromRecord(broken), std::invalid_argument) << broken.size();
    }
}

TEST(LibraryGame, ACopyMadeBetweenTheCrAndTheLfOfOneEnterTakesTheLfAsPartOfIt) {
    Game game = Game::fromState(3);
    game.key("\r\r\r5\r");  // the quit question
    const Game copy = game.copy();
    for (Game* played : {&game, const_cast<Game*>(&copy)}) {
        played->key("\n1\r");  // back to the events screen
        EXPECT_EQ(played->row(1), "Events:");
        // Four Enters lead from question 1 to question 5, and the 1 answers that one. Had the LF
        // counted as an Enter of its own, the count would be 7.
        EXPECT_EQ(played->questions(), 6u);
    }
}

TEST(LibraryGame, RefusesWhatIsNoGameOrNoKey) {
    // Tick counts are taken up to 1573039; this is the first one refused.
    EXPECT_THROW(Game::fromTicks(1573040), std::invalid_argument);
    EXPECT_NO_THROW(Game::fromTicks(1573039));
    Game game = Game::fromState(1);
    // answer() takes the text without its Enter, so a line end inside it is refused, as are bytes
    // beyond ASCII.
    EXPECT_THROW(game.answer("1\n"), std::invalid_argument);
    EXPECT_THROW(game.answer("\xc3\xa9"), std::invalid_argument);
    EXPECT_THROW(game.row(0), std::out_of_range);
    EXPECT_THROW(game.row(26), std::out_of_range);
    EXPECT_THROW(game.field("gold"), std::out_of_range);
    EXPECT_EQ(game.questions(), 1u);  // nothing refused reached the game

    game.key("\n\n\n5\n3\n");
    ASSERT_TRUE(game.ended());
    EXPECT_EQ(game.ending(), Ending::kQuit);
    EXPECT_THROW(game.answer("1"), GameEnded);
    EXPECT_THROW(game.key("1"), GameEnded);
    // Closing the input counts as input as well, so a game that has ended cannot be ended a second
    // time with another ending.
    EXPECT_THROW(game.endInput(), GameEnded);
    EXPECT_THROW(game.copy(), GameEnded);
}

TEST(LibraryGame, AMovedFromGameRefusesEveryCallUntilAGameIsMovedIntoIt) {
    Game played = Game::fromState(1);
    played.answer("");
    Game taker = std::move(played);
    std::uint32_t changed = 0;
    // Some calls also carry bad arguments: row(0) and field("gold") throw std::out_of_range on a
    // live game. Here they must throw NoGame, so the check for a game has to come before the check
    // of the argument.
    const std::vector<std::function<void()>> calls = {
        [&] { played.key("1"); },
        [&] { played.answer("1"); },
        [&] { played.answer("\x01"); },
        [&] { played.endInput(); },
        [&] { (void)played.ended(); },
        [&] { (void)played.ending(); },
        [&] { (void)played.questions(); },
        [&] { (void)played.row(1); },
        [&] { (void)played.row(0); },
        [&] { (void)played.screen(); },
        [&] { (void)played.cursor(); },
        [&] { changed = played.takeChangedRows(); },
        [&] { (void)played.field("food"); },
        [&] { (void)played.field("gold"); },
        [&] { (void)played.fields(); },
        [&] { (void)played.copy(); },
    };
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_THROW(calls[i](), NoGame) << "call " << i;
    }
    // The throw comes before the assignment, so the value set above is untouched.
    EXPECT_EQ(changed, 0u);
    EXPECT_EQ(taker.questions(), 2u);  // the game went along with the move

    // This leaves taker without a game, so the next move is from one empty object to another and
    // must leave it empty.
    Game emptied = std::move(taker);
    taker = std::move(played);  // no game into no game
    EXPECT_THROW((void)taker.ended(), NoGame);
    taker = std::move(emptied);
    EXPECT_EQ(taker.questions(), 2u);
    taker.answer("");
    EXPECT_EQ(taker.row(1), "Events:");
}

TEST(LibraryGame, NamesEveryQuantityOfTheWorldOnce) {
    const auto& names = Game::fieldNames();
    // A set drops duplicates, so equal sizes mean that no name occurs twice.
    EXPECT_EQ(std::set<std::string_view>(names.begin(), names.end()).size(), names.size());
    EXPECT_EQ(names.size(), 43u);
    Game game = Game::fromState(1);
    game.key("\n\n");
    // Looking a quantity up by name must agree with the value listed beside that name.
    for (const auto& [name, value] : game.fields()) {
        EXPECT_EQ(game.field(name), value) << name;
    }
    EXPECT_EQ(game.field("food"), 1400);
    EXPECT_EQ(game.field("houses"), 375);
}

}  // namespace
}  // namespace numenhold
