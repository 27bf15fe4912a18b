/*
 * Checks how a game opens and how a turn begins: the first screens, the reset state, the counts
 * and moods worked out at the start of a turn, and the event report. Two tests play a replay from
 * a fixed generator state and cut its output into screens. The others fill a GameState by hand and
 * call newGame, startTurn or showEvents on it, with the typed lines supplied beforehand where a
 * console is read.
 */
#include "play/turn_cycle.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/initial_state.hpp"
#include "play/new_game.hpp"
#include "replay.hpp"
#include "support/new_game_screens.hpp"
#include "support/state_bits.hpp"
#include "support/test_console.hpp"

namespace numenhold {
namespace {

using testing::TestConsole;

// The screens of a replay, one per block, each with its header line.
std::vector<std::string> replayBlocks(std::uint32_t state, const std::string& keys) {
    const std::string out = replay({Seed::Kind::kState, state}, keys);
    std::vector<std::string> blocks;
    for (std::size_t at = 0; at < out.size();) {
        std::size_t end = at;
        // A block is 26 lines: the header and 25 screen rows, blank ones included. The output must
        // consist of whole blocks, because a newline that is not found turns end into npos + 1,
        // which is 0.
        for (int line = 0; line < 26; ++line) {
            end = out.find('\n', end) + 1;
        }
        blocks.push_back(out.substr(at, end - at));
        at = end;
    }
    return blocks;
}

// Drops the header and the blank rows at the foot. A screen with nothing but blank rows gives a
// single newline, since npos + 1 is 0 and erase then empties the string.
std::string trimmedRows(const std::string& block) {
    std::string rows = block.substr(block.find('\n') + 1);
    rows.erase(rows.find_last_not_of('\n') + 1);
    return rows + "\n";
}

const std::string kNewGameStatus = std::string(testing::kFirstStatusAndMenu) + "?\n";

TEST(NewGame, FirstTurnShowsNormalEventsAndTheInitialStocks) {
    const std::vector<std::string> blocks = replayBlocks(1, "\n-3.5\n");
    ASSERT_EQ(blocks.size(), 4u);
    // The header, three rows of text and 22 blank rows make the 26 lines. The keys hold two lines,
    // so the third input finds none and the last block is the eof one.
    EXPECT_EQ(blocks[2],
              "=== input 3 3 3\nEvents:\nEverything is normal.\n?\n" + std::string(22, '\n'));
    EXPECT_EQ(blocks[3].substr(0, blocks[3].find('\n')), "=== eof 3 3");
}

TEST(NewGame, StatusScreenAndMenuOfTheFirstTurn) {
    const std::vector<std::string> blocks = replayBlocks(1, "\n\n\n");
    ASSERT_EQ(blocks.size(), 5u);
    // The status and menu take 21 rows, so the ? stands on row 22, as in this header.
    EXPECT_EQ(blocks[3].substr(0, blocks[3].find('\n')), "=== input 4 22 3");
    EXPECT_EQ(trimmedRows(blocks[3]), kNewGameStatus);
}

TEST(NewGame, ResetsEveryFieldBeforeTheInitialStocks) {
    TestConsole t("\n\n");
    GameState g;
    // A field that newGame fails to reset keeps -7.5 and differs from the expected state.
    forEachField(g, [](float& field) { field = -7.5f; });
    t.run(newGame(g, t.console));
    GameState expected;
    expected.food = 1400;
    expected.civilians = 350;
    expected.trees = 1000;
    expected.houses = 375;
    expected.fields = 375;
    EXPECT_EQ(testing::fieldBits(g), testing::fieldBits(expected));
    EXPECT_EQ(testing::fieldBits(initialState()), testing::fieldBits(expected));
}

TEST(StartTurn, ClampsTheTenFieldsOnlyAndCountsFollowers) {
    GameState g;
    g.treePlague = g.civilians = g.farmers = g.doctors = g.soldiers = -1;
    g.food = g.wood = g.fields = g.woodcutters = g.firefighters = -1;
    g.houses = g.trees = g.energy = g.plague = g.raiders = g.drought = g.fire = -2;
    g.monsterHealth = -2;
    // Civilians and food replace their -1 here, so only the other eight clamped fields are checked
    // for 0 below.
    g.civilians = 10;
    g.food = 4;  // 4 / 10 * 12.5 = 5
    g.growth = -3;
    g.fear = 2;
    startTurn(g);
    for (float field : {g.treePlague, g.farmers, g.doctors, g.soldiers, g.wood, g.fields,
                        g.woodcutters, g.firefighters}) {
        EXPECT_EQ(field, 0);
    }
    for (float field :
         {g.houses, g.trees, g.energy, g.plague, g.raiders, g.drought, g.fire, g.monsterHealth}) {
        EXPECT_EQ(field, -2);
    }
    // The other five occupations were at -1; summed before the clamp, they would bring this down
    // to 5.
    EXPECT_EQ(g.followers, 10);
    EXPECT_EQ(g.startFollowers, 10);
    EXPECT_EQ(g.growth, 0);
    EXPECT_EQ(g.choice, 5);
    // The choice of 5 less the fear of 2.
    EXPECT_EQ(g.happiness, 3);
    EXPECT_EQ(g.belief, 3);
}

TEST(StartTurn, NoFollowersClearsTheMoodsAndThePlague) {
    GameState g;
    // Food shared among 0 followers would divide by zero; the choice must come out as 0, not
    // infinity.
    g.food = 100;
    g.fear = 5;
    g.plague = 30;
    g.growth = 4;
    startTurn(g);
    EXPECT_EQ(g.followers, 0);
    EXPECT_EQ(g.choice, 0);
    EXPECT_EQ(g.happiness, 0);
    EXPECT_EQ(g.fear, 0);
    EXPECT_EQ(g.plague, 0);
    EXPECT_EQ(g.belief, 0);
}

struct EventCase {
    const char* what;
    void (*set)(GameState&);
    const char* lines;  // the event lines below "Events:"
};

TEST(ShowEvents, ConditionsTable) {
    // A whole value replaces the normal line, while a fraction prints both: a plague of 0.25 gives
    // its own line and then the normal one. The spelling and the double spaces around numbers are
    // part of the expected text.
    const EventCase cases[] = {
        {"new game", [](GameState&) {}, "Everything is normal.\n"},
        {"no food", [](GameState& g) { g.food = 0; }, "You're followers are starving to death.\n"},
        {"fractional food", [](GameState& g) { g.food = 0.5f; },
         "You're followers are starving to death.\nEverything is normal.\n"},
        {"plague", [](GameState& g) { g.plague = 3; },
         "You're followers are dieing from a plague.\n"},
        {"fractional plague", [](GameState& g) { g.plague = 0.25f; },
         "You're followers are dieing from a plague.\nEverything is normal.\n"},
        {"negative plague", [](GameState& g) { g.plague = -20; }, "Everything is normal.\n"},
        {"raiders", [](GameState& g) { g.raiders = 7; },
         "You're followers are under attack from  7  raiders.\n"},
        {"drought", [](GameState& g) { g.drought = 2; },
         "farms are not producing food because of a drought.\n"},
        {"fire", [](GameState& g) { g.fire = 12; }, "your towns are on fire.\n"},
        {"negative fire", [](GameState& g) { g.fire = -4; }, "Everything is normal.\n"},
        {"tree plague", [](GameState& g) { g.treePlague = 6; },
         "your trees are dieing from a plague.\n"},
        {"monster", [](GameState& g) { g.monsterHealth = 120; },
         "Your followers are under attack by a moster. the monster has  120  health left.\n"},
        {"fractional monster", [](GameState& g) { g.monsterHealth = 0.5f; },
         "Your followers are under attack by a moster. the monster has  .5  health left.\n"
         "Everything is normal.\n"},
        {"everything",
         [](GameState& g) {
             g.food = 0;
             g.plague = 1;
             g.raiders = 1;
             g.drought = 1;
             g.fire = 1;
             g.treePlague = 1;
             g.monsterHealth = 1;
         },
         "You're followers are starving to death.\n"
         "You're followers are dieing from a plague.\n"
         "You're followers are under attack from  1  raiders.\n"
         "farms are not producing food because of a drought.\n"
         "your towns are on fire.\n"
         "your trees are dieing from a plague.\n"
         "Your followers are under attack by a moster. the monster has  1  health left.\n"},
    };
    for (const EventCase& c : cases) {
        GameState g;
        // Set before the case's own change, so that the food cases can overwrite it and the others
        // report no starvation.
        g.food = 1400;
        c.set(g);
        TestConsole t("\n");
        t.run(showEvents(g, t.console));
        EXPECT_EQ(t.shownLines(), std::string("Events:\n") + c.lines + "?\n") << c.what;
    }
}

}  // namespace
}  // namespace numenhold
