// The plagues that long farming games meet among tens of millions, rolled through the game's
// generator and one draw at a time: the same deaths, the same generator state and the same
// number of draws. Each is the plague phase as its game (tests/reference/games/farming_*.keys)
// reached it, with the generator's state after that turn's food phase.
#include <gtest/gtest.h>

#include <cstdint>

#include "game/phases.hpp"
#include "numerics/random.hpp"
#include "support/awkward_values.hpp"
#include "support/state_bits.hpp"

namespace numenhold {
namespace {

struct People {
    float civilians = 0;
    float farmers = 0;
    float doctors = 0;
    float soldiers = 0;
    float woodcutters = 0;
    float firefighters = 0;
};

GameState settlement(People p, float plague) {
    GameState g;
    g.civilians = p.civilians;
    g.farmers = p.farmers;
    g.doctors = p.doctors;
    g.soldiers = p.soldiers;
    g.woodcutters = p.woodcutters;
    g.firefighters = p.firefighters;
    g.plague = plague;
    return g;
}

void expectTheLiteralRolls(const GameState& start, std::uint32_t seed) {
    Generator onTheGenerator(seed);
    Generator oneByOne(seed);
    testing::DrawsOneByOne literal(oneByOne);
    GameState fast = start;
    GameState slow = start;
    runPlaguePhase(fast, onTheGenerator);
    runPlaguePhase(slow, literal);
    testing::expectSameBits(fast, slow, start);
    EXPECT_EQ(onTheGenerator.state(), oneByOne.state()) << testing::describe(start);
    EXPECT_EQ(onTheGenerator.draws(), oneByOne.draws()) << testing::describe(start);
}

struct FarmingPlague {
    const char* what;
    People people;
    float plague;
    std::uint32_t generatorState;
};

// Farmers of 2^24 and more stay as they are when a roll strikes them, so the rolls go on among
// them for as long as the people is large; beside them the smaller occupations die out. The
// plagues of sixteen million rolls and more are left out: one by one, each takes longer than a
// unit test should.
const FarmingPlague kFarmingPlagues[] = {
    {"farming_53, turn 77: 27,976,024 farmers and 815,751 soldiers who die out",
     {.farmers = 27976024, .soldiers = 815751},
     101,
     91898110u},
    {"farming_59, turn 41: an outbreak on 3,220,401 civilians and 13,324,743 farmers, who die",
     {.civilians = 3220401, .farmers = 13324743, .soldiers = 30},
     -61,
     167225465u},
    {"farming_42, turn 62: 16,000,000 civilians who die beside 17,001,736 farmers",
     {.civilians = 16000000, .farmers = 17001736, .soldiers = 30},
     167,
     3641351432u},
    {"farming_85, turn 35: five occupations and 99 doctors, who save and die out",
     {.civilians = 1, .farmers = 3577816, .doctors = 99, .soldiers = 30, .woodcutters = 1443693},
     -57,
     1847413548u},
    {"farming_222, turn 54: an outbreak on 16,000,000 civilians and 23,395,648 farmers, with 1E-30 "
     "doctors who save nobody",
     {.civilians = 16000000, .farmers = 23395648, .doctors = 1e-30f, .soldiers = 30},
     -26,
     4293116462u},
};

TEST(FarmingPlagues, MatchTheLiteralRolls) {
    for (const FarmingPlague& plague : kFarmingPlagues) {
        SCOPED_TRACE(plague.what);
        expectTheLiteralRolls(settlement(plague.people, plague.plague), plague.generatorState);
    }
}

}  // namespace
}  // namespace numenhold
