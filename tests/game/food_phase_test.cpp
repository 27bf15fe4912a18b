#include "game/counting/counting_loops.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "game/phases.hpp"
#include "support/occupations.hpp"
#include "support/scripted_random.hpp"

namespace numenhold {
namespace {

using testing::expectOccupations;
using testing::ScriptedRandom;
using testing::setOccupations;

const Extended kNoDrought = ScriptedRandom::face(2, 4);
const Extended kDroughtStarts = ScriptedRandom::face(1, 4);

struct Occupations {
    float soldiers = 0;
    float farmers = 0;
    float doctors = 0;
    float civilians = 0;
    float woodcutters = 0;
    float firefighters = 0;
};

// A state as the turn start leaves it: followers counts the occupations.
GameState settlement(Occupations o, float food, float fields = 0) {
    GameState g;
    setOccupations(g, o);
    g.followers = store(Extended{g.doctors} + g.civilians + g.farmers + g.soldiers + g.woodcutters +
                        g.firefighters);
    g.food = food;
    g.fields = fields;
    return g;
}

TEST(FoodPhase, FoodEqualToTheFollowersFeedsEveryoneAndLeavesNothing) {
    GameState g = settlement({.soldiers = 4, .civilians = 346}, 350);
    ScriptedRandom random{kNoDrought};
    runFoodPhase(g, random);
    EXPECT_EQ(g.food, 0);
    EXPECT_EQ(g.soldiers, 4);
    EXPECT_EQ(g.civilians, 346);
    EXPECT_TRUE(random.usedExactly());
}

TEST(FoodPhase, NoFoodStarvesEveryoneAndLeavesNoFarmerToHarvest) {
    GameState g = settlement({1, 2, 3, 4, 5, 6}, 0, 375);
    ScriptedRandom random{kNoDrought};
    runFoodPhase(g, random);
    for (float count :
         {g.soldiers, g.farmers, g.doctors, g.civilians, g.woodcutters, g.firefighters}) {
        EXPECT_EQ(count, 0);
    }
    EXPECT_EQ(g.workedFields, 0);
    EXPECT_EQ(g.food, 0);
    EXPECT_EQ(g.followers, 21);  // still the count the turn started with
}

TEST(FoodPhase, StarvationTakesOnePerOccupationAndPassInItsOrder) {
    struct Case {
        Occupations before;
        Occupations after;
    };
    // Short by 5 each time. Without woodcutters: a farmer, the doctor and a civilian, then a
    // farmer and a civilian. With two: the first pass reaches a woodcutter, the second ends at
    // the farmers.
    for (Case c : {Case{{.farmers = 3, .doctors = 1, .civilians = 10},
                        {.farmers = 1, .doctors = 0, .civilians = 8}},
                   Case{{.farmers = 3, .doctors = 1, .civilians = 10, .woodcutters = 2},
                        {.farmers = 1, .doctors = 0, .civilians = 9, .woodcutters = 1}},
                   Case{{.soldiers = 1, .farmers = 0, .civilians = 1, .firefighters = 9},
                        {.soldiers = 0, .farmers = 0, .civilians = 0, .firefighters = 6}}}) {
        const Occupations& o = c.before;
        const float people =
            o.soldiers + o.farmers + o.doctors + o.civilians + o.woodcutters + o.firefighters;
        GameState g = settlement(o, people - 5);
        ScriptedRandom random{kNoDrought};
        runFoodPhase(g, random);
        expectOccupations(g, c.after);
        EXPECT_EQ(g.food, 0);  // no fields to work
    }
}

TEST(FoodPhase, AShortPassReachesTheOccupationsInTheirOrder) {
    // Ten of each and short by e: the first e occupations of soldiers, farmers, doctors,
    // civilians, woodcutters, firefighters lose one.
    for (int e = 1; e <= 5; ++e) {
        GameState g = settlement({10, 10, 10, 10, 10, 10}, static_cast<float>(60 - e));
        ScriptedRandom random{kNoDrought};
        runFoodPhase(g, random);
        int i = 0;
        for (float count :
             {g.soldiers, g.farmers, g.doctors, g.civilians, g.woodcutters, g.firefighters}) {
            EXPECT_EQ(count, i++ < e ? 9 : 10) << "short by " << e << ", occupation " << i;
        }
    }
}

TEST(FoodPhase, FarmersWorkAtMostTheFields) {
    struct Case {
        float farmers, fields, workedFields, harvest;
    };
    for (Case c : {Case{500, 375, 375, 1125}, Case{200, 375, 200, 600}, Case{0, 375, 0, 0},
                   Case{375, 375, 375, 1125}, Case{10, 0, 0, 0}}) {
        GameState g = settlement({.farmers = c.farmers}, c.farmers + 7, c.fields);
        ScriptedRandom random{kNoDrought};
        runFoodPhase(g, random);
        EXPECT_EQ(g.workedFields, c.workedFields) << c.farmers << " farmers";
        EXPECT_EQ(g.food, 7 + c.harvest) << c.farmers << " farmers";
    }
}

TEST(FoodPhase, ADroughtThatStartsTakesThisTurnsHarvest) {
    struct Case {
        Extended lengthDraw;
        float droughtLeft;
    };
    for (Case c : {Case{ScriptedRandom::face(1, 5), 0}, Case{ScriptedRandom::face(5, 5), 4},
                   Case{0.9999999995L, 4}}) {
        GameState g = settlement({.farmers = 100}, 100, 375);
        ScriptedRandom random{kDroughtStarts, c.lengthDraw};
        runFoodPhase(g, random);
        EXPECT_EQ(g.food, 0);
        EXPECT_EQ(g.workedFields, 100);
        EXPECT_EQ(g.drought, c.droughtLeft);
        EXPECT_TRUE(random.usedExactly());
    }
}

TEST(FoodPhase, ARunningDroughtIsNotRestartedButItsRollIsStillDrawn) {
    GameState g = settlement({.farmers = 100}, 100, 375);
    g.drought = 3;
    ScriptedRandom random{kDroughtStarts};
    runFoodPhase(g, random);
    EXPECT_EQ(g.drought, 2);
    EXPECT_EQ(g.food, 0);
    EXPECT_TRUE(random.usedExactly());

    // The last turn of a drought still loses its harvest; the next one brings it in.
    g = settlement({.farmers = 100}, 100, 375);
    g.drought = 1;
    ScriptedRandom last{kNoDrought};
    runFoodPhase(g, last);
    EXPECT_EQ(g.drought, 0);
    EXPECT_EQ(g.food, 0);
}

TEST(FoodPhase, HugeWholeCountsAreComputedExactly) {
    // 2^25 farmers and 1E30 civilians with no food, counted as 1E30 followers: the farmers
    // vanish in that rounding, so exactly 2^25 civilians are left over when the stock is even.
    GameState g = settlement({.farmers = 0x1p25f, .civilians = 1e30f}, 0, 375);
    EXPECT_EQ(g.followers, 1e30f);
    ScriptedRandom random{kNoDrought};
    runFoodPhase(g, random);
    EXPECT_EQ(g.farmers, 0);
    EXPECT_EQ(g.civilians, 0x1p25f);
    EXPECT_EQ(g.food, 0);

    // 2^25 farmers on 375 fields: a step of one no longer moves 2^25, but the count still ends
    // at the fields.
    g = settlement({.farmers = 0x1p25f}, 0x1p25f, 375);
    ScriptedRandom harvest{kNoDrought};
    runFoodPhase(g, harvest);
    EXPECT_EQ(g.workedFields, 375);
    EXPECT_EQ(g.food, 1125);
}

TEST(FoodPhase, StarvationEndsWhenNobodyIsLeftToDie) {
    GameState g = settlement({.soldiers = 2, .civilians = -4}, 0);
    g.followers = 1e30f;
    ScriptedRandom random{kNoDrought};
    runFoodPhase(g, random);
    EXPECT_EQ(g.soldiers, 0);
    EXPECT_EQ(g.civilians, -4);
    EXPECT_EQ(g.food, -1e30f);
}

TEST(FoodPhase, FractionsRunTheStepsInSinglePrecision) {
    // Short by 2.5: three deaths bring the stock to 0.5.
    GameState g = settlement({.soldiers = 5}, 2.5f);
    ScriptedRandom random{kNoDrought};
    runFoodPhase(g, random);
    EXPECT_EQ(g.soldiers, 2);
    EXPECT_EQ(g.food, 0.5f);

    // Half a farmer is above 0 and dies, ending below 0; the harvest of his -0.5 fields then
    // takes food away.
    g = settlement({.farmers = 0.5f, .civilians = 3}, 1.5f);
    ScriptedRandom second{kNoDrought};
    runFoodPhase(g, second);
    EXPECT_EQ(g.farmers, -0.5f);
    EXPECT_EQ(g.civilians, 2);
    EXPECT_EQ(g.workedFields, -0.5f);
    EXPECT_EQ(g.food, -1.5f);

    // With fractional fields the count of worked fields steps down one at a time, and stops
    // where a step of one no longer moves it.
    g = settlement({.farmers = 0x1p25f}, 0x1p25f, 0.5f);
    ScriptedRandom third{kNoDrought};
    runFoodPhase(g, third);
    EXPECT_EQ(g.workedFields, 0x1p25f);
    g = settlement({.farmers = 12}, 12, 2.5f);
    ScriptedRandom fourth{kNoDrought};
    runFoodPhase(g, fourth);
    EXPECT_EQ(g.workedFields, 2);
}

}  // namespace
}  // namespace numenhold
