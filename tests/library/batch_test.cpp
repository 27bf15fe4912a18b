/*
 * Steps several games together through a Batch and compares them with the same games played
 * singly. Each call to answer() carries one entry per game, in the order of the seeds, and an
 * entry without a value leaves its game where it is. A step is taken or refused as a whole, so one
 * bad entry must not move the other games.
 */
#include <gtest/gtest.h>

#include <numenhold/batch.hpp>
#include <numenhold/numenhold.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace numenhold {
namespace {

TEST(LibraryBatch, PlaysEachGameAsItWouldPlayAlone) {
    std::vector<std::uint32_t> states;
    std::vector<Game> alone;
    for (std::uint32_t state = 100; state < 137; ++state) {
        states.push_back(state);
        alone.push_back(Game::fromState(state));
    }
    // 37 games do not divide evenly among 5 threads, so the shares are unequal.
    Batch batch = Batch::fromStates(states, 5);
    EXPECT_EQ(batch.threads(), 5u);
    for (int step = 0; step < 40; ++step) {
        std::vector<std::optional<std::string>> answers;
        for (std::size_t i = 0; i < alone.size(); ++i) {
            // Every third game sits this step out.
            if ((i + static_cast<std::size_t>(step)) % 3 == 0) {
                answers.emplace_back();
                continue;
            }
            answers.emplace_back(alone[i].question() == Question::kMainMenu ? "1" : "");
            alone[i].answer(*answers.back());
        }
        batch.answer(answers);
    }
    for (std::size_t i = 0; i < alone.size(); ++i) {
        EXPECT_EQ(batch.game(i).screen(), alone[i].screen()) << "game " << i;
        EXPECT_EQ(batch.game(i).fields(), alone[i].fields()) << "game " << i;
    }
}

TEST(LibraryBatch, RefusesAStepWholeBeforeAnyGameMoves) {
    Batch batch = Batch::fromStates({1, 2, 3}, 3);
    batch.key({std::string("\r\r\r5\r3\r"), std::nullopt, std::nullopt});
    ASSERT_TRUE(batch.game(0).ended());
    // The tab in the last entry is refused, and the good answer for game 1 must not go through
    // either.
    EXPECT_THROW(batch.answer({std::nullopt, std::string(""), std::string("\t")}),
                 std::invalid_argument);
    EXPECT_THROW(batch.answer({std::string("1"), std::string(""), std::string("")}), GameEnded);
    EXPECT_THROW(batch.answer({std::nullopt, std::string("")}), std::invalid_argument);
    EXPECT_EQ(batch.game(1).questions(), 1u);
    EXPECT_EQ(batch.game(2).questions(), 1u);
    EXPECT_EQ(Batch::fromStates({1, 2}, 8).threads(), 2u);  // never more threads than games
}

}  // namespace
}  // namespace numenhold
