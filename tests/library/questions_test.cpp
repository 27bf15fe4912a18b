#include <gtest/gtest.h>

#include <numenhold/numenhold.hpp>
#include <set>
#include <stdexcept>
#include <string>

namespace numenhold {
namespace {

// Seed 7 loses its people in five turns of going on: its sixth main menu is answered by the
// game over question.
Game lostGame() {
    Game game = Game::fromState(7);
    game.key("\r\r");
    for (int turn = 0; turn < 5; ++turn) {
        game.key("\r1\r");
    }
    game.key("\r");
    return game;
}

TEST(LibraryQuestions, TheLossLastsUntilANewGameAndOutlivesAQuit) {
    Game game = lostGame();
    EXPECT_EQ(game.question(), Question::kMainMenu);
    EXPECT_FALSE(game.lost());
    EXPECT_EQ(game.turn(), 5u);
    game.answer("1");
    EXPECT_EQ(game.question(), Question::kGameOver);
    EXPECT_TRUE(game.lost());

    Game quits = game.copy();
    quits.answer("2");
    EXPECT_EQ(quits.ending(), Ending::kQuit);
    EXPECT_EQ(quits.question(), std::nullopt);
    EXPECT_TRUE(quits.lost());  // a quit after the loss, told apart from a quit on purpose

    Game goesBack = game.copy();
    goesBack.answer("7");  // out of range: the quit question, and back to the events
    EXPECT_EQ(goesBack.question(), Question::kQuit);
    goesBack.answer("1");
    EXPECT_EQ(goesBack.question(), Question::kEvents);
    EXPECT_EQ(goesBack.turn(), 5u);  // no turn was played
    EXPECT_TRUE(goesBack.lost());    // and the people are still gone

    game.answer("1");
    EXPECT_EQ(game.question(), Question::kTitle);
    EXPECT_FALSE(game.lost());
    EXPECT_EQ(game.turn(), 0u);
}

TEST(LibraryQuestions, EveryQuestionHasItsOwnSnakeCaseName) {
    std::set<std::string> names;
    for (int i = 0; i < kQuestionCount; ++i) {
        const std::string name(questionName(static_cast<Question>(i)));
        EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyz_"), std::string::npos);
        names.insert(name);
    }
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kQuestionCount));
    EXPECT_EQ(questionName(Question::kTitle), "title");
    EXPECT_EQ(questionName(Question::kGameOver), "game_over");
}

TEST(LibraryQuestions, TheQuantitiesAnswerToBothTheirNames) {
    const Game game = lostGame();
    EXPECT_EQ(game.quantities(), game.fields());
    EXPECT_EQ(Game::quantityNames(), Game::fieldNames());
    EXPECT_EQ(game.quantity("followers"), game.field("followers"));
    EXPECT_THROW(static_cast<void>(game.quantity("gold")), std::out_of_range);
}

}  // namespace
}  // namespace numenhold
