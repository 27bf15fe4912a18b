// The main menu's dispatch, driven through a whole program run: which answers simulate a turn
// (the generator is drawn from) and which open something else (it is not).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_state.hpp"
#include "numerics/random.hpp"
#include "play/turn_cycle.hpp"
#include "support/literal_draws.hpp"
#include "support/test_console.hpp"

namespace numenhold {
namespace {

class RecordingRandom : public testing::OneValueAtATime {
  public:
    explicit RecordingRandom(std::uint32_t state) : generator_(state) {}
    Extended nextRandom() override {
        values.push_back(generator_.nextRandom());
        return values.back();
    }
    std::vector<Extended> values;

  private:
    Generator generator_;
};

constexpr const char* kToFirstMenu = "\n\n\n";  // title, introduction, events
constexpr const char* kQuitFromEvents = "\n5\n3\n";

struct DispatchCase {
    const char* answer;
    const char* dialogKeys;  // what leaves the dialog again without changing anything
    bool simulates;
};

TEST(Dispatch, OnlyTheExactMenuNumbersOpenSomethingElse) {
    const DispatchCase cases[] = {
        {"1", "", true},     {"0", "", true},     {"7", "", true},     {"-3", "", true},
        {"2.5", "", true},   {"1E40", "", true},  {"2", "0\n", false}, {"6", "0\n", false},
        {"3", "3\n", false}, {"5", "1\n", false}, {"4", "", false},
    };
    for (const DispatchCase& c : cases) {
        testing::TestConsole t(std::string(kToFirstMenu) + c.answer + "\n" + c.dialogKeys +
                               kQuitFromEvents);
        RecordingRandom random(99);
        GameState g;
        EXPECT_EQ(t.run(runProgram(g, t.console, random)), Ending::kQuit) << c.answer;
        EXPECT_EQ(!random.values.empty(), c.simulates) << c.answer;
    }
}

TEST(Dispatch, RedisplayingTheEventsNeverAdvancesTheGame) {
    std::string keys = kToFirstMenu;
    for (int i = 0; i < 5; ++i) {
        keys += "4\n\n";
    }
    testing::TestConsole t(keys + "5\n3\n");
    RecordingRandom random(99);
    GameState g;
    EXPECT_EQ(t.run(runProgram(g, t.console, random)), Ending::kQuit);
    EXPECT_TRUE(random.values.empty());
    EXPECT_EQ(g.civilians, 350);
    EXPECT_EQ(g.food, 1400);
}

TEST(Restart, ContinuesTheRandomSequenceInsteadOfRepeatingIt) {
    const std::string oneTurnThenRestart = std::string(kToFirstMenu) + "1\n\n5\n2\n";
    const std::string oneTurnThenQuit = std::string(kToFirstMenu) + "1\n\n5\n3\n";
    testing::TestConsole t(oneTurnThenRestart + oneTurnThenQuit);
    RecordingRandom random(99);
    GameState g;
    EXPECT_EQ(t.run(runProgram(g, t.console, random)), Ending::kQuit);

    testing::TestConsole single(oneTurnThenQuit);
    RecordingRandom firstGame(99);
    GameState h;
    single.run(runProgram(h, single.console, firstGame));
    const std::size_t drawsOfOneTurn = firstGame.values.size();
    ASSERT_GT(random.values.size(), drawsOfOneTurn);
    // A reseeded or reset generator would open the second game with the first one's draws.
    EXPECT_NE(random.values[drawsOfOneTurn], firstGame.values[0]);
}

}  // namespace
}  // namespace numenhold
