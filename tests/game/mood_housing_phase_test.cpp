#include "game/counting/counting_loops.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "game/phases.hpp"
#include "support/literal_loops.hpp"
#include "support/occupations.hpp"

namespace numenhold {
namespace {

using testing::expectOccupations;

struct People {
    float civilians = 0;
    float doctors = 0;
    float soldiers = 0;
    float farmers = 0;
    float woodcutters = 0;
    float firefighters = 0;
};

GameState settlement(People p, float houses, float food = 1000) {
    GameState g;
    testing::setOccupations(g, p);
    g.houses = houses;
    g.food = food;
    g.amount = 77;
    g.plagueFear = 3;  // a reassignment target, say
    return g;
}

TEST(MoodHousingPhase, FirstTurnBirthsOutgrowTheHousesAndTheNewbornLeave) {
    GameState g = settlement({.civilians = 350}, 375, 1050);
    runMoodHousingPhase(g);
    EXPECT_EQ(g.choice, 37.5f);
    EXPECT_EQ(g.foodMood, 0);
    EXPECT_EQ(g.amount, 0);
    EXPECT_EQ(g.plagueFear, 0);
    EXPECT_EQ(g.civilians, 375);  // 400 born into 375 houses
    EXPECT_EQ(g.followers, 375);
}

TEST(MoodHousingPhase, TheFoodRatioKeepsItsFractionAndOnlyZeroIsHunger) {
    struct Case {
        float civilians, food, choice, foodMood, amount;
    };
    for (Case c : {Case{100, 10, 1.25f, 0, 0}, Case{100, 0, 0, 0, 5}, Case{0, 50, 0, 0, 5},
                   Case{3, 0.001f, store(0.001L * 12.5L / 3), 0, 0},
                   // A sum below 0 makes the ratio negative: that is the food mood, and hunger.
                   Case{-10, 5, 0, -6.25f, 5}}) {
        GameState g = settlement({.civilians = c.civilians}, 1000, c.food);
        runMoodHousingPhase(g);
        EXPECT_EQ(g.choice, c.choice) << c.civilians << " " << c.food;
        EXPECT_EQ(g.foodMood, c.foodMood) << c.civilians << " " << c.food;
        EXPECT_EQ(g.amount, c.amount) << c.civilians << " " << c.food;
    }
}

TEST(MoodHousingPhase, PlagueAbove15IsFeared) {
    for (auto [plague, fear] :
         {std::pair{15.0f, 0.0f}, {15.5f, 20.0f}, {16.0f, 20.0f}, {-30.0f, 0.0f}}) {
        GameState g = settlement({.civilians = 10}, 100);
        g.plague = plague;
        runMoodHousingPhase(g);
        EXPECT_EQ(g.plagueFear, fear) << plague;
    }
}

TEST(MoodHousingPhase, OneBirthForEveryWholeSevenCivilians) {
    for (auto [before, after] : {std::pair{6.0f, 6.0f},
                                 {7.0f, 8.0f},
                                 {13.0f, 14.0f},
                                 {14.0f, 16.0f},
                                 {0.0f, 0.0f},
                                 {-1.0f, -2.0f}}) {
        GameState g = settlement({.civilians = before}, 1000);
        runMoodHousingPhase(g);
        EXPECT_EQ(g.civilians, after) << before;
    }
}

TEST(MoodHousingPhase, TheHousingLimitTakesOnePerOccupationAndPassInItsOrder) {
    struct Case {
        People before;
        float houses;
        People after;
    };
    for (const Case& c : {
             // As many followers as houses: nobody leaves.
             Case{{.civilians = 6, .doctors = 4}, 10, {.civilians = 6, .doctors = 4}},
             // Three too many: a civilian, a doctor and a soldier.
             Case{{6, 4, 3, 30, 40, 20}, 100, {5, 3, 2, 30, 40, 20}},
             // 112 in 100 houses: a civilian, the doctor, a farmer, a woodcutter and the
             // firefighter; then a civilian, a farmer, a woodcutter, twice; then a civilian.
             Case{{.civilians = 50,
             .doctors = 1,
             .farmers = 40,
             .woodcutters = 20,
             .firefighters = 1},
                  100,
                  {.civilians = 46, .doctors = 0, .farmers = 37, .woodcutters = 17}},
             // No houses: everyone leaves.
             Case{{6, 4, 3, 30, 40, 20}, 0, {}},
         }) {
        // The loop on its own, and its literal steps: births would change the counts first.
        for (auto limit : {limitToHouses, testing::limitToHousesLiterally}) {
            GameState g = settlement(c.before, c.houses);
            limit(g);
            expectOccupations(g, c.after);
            EXPECT_EQ(g.followers,
                      std::min(c.houses, c.before.civilians + c.before.doctors + c.before.soldiers +
                                             c.before.farmers + c.before.woodcutters +
                                             c.before.firefighters));
        }
    }
}

TEST(MoodHousingPhase, AShortPassReachesTheOccupationsInTheirOrder) {
    // Six of each (too few civilians for a birth) and e too many for the houses: the first e
    // occupations of civilians, doctors, soldiers, farmers, woodcutters, firefighters lose one.
    for (int e = 1; e <= 5; ++e) {
        GameState g = settlement({6, 6, 6, 6, 6, 6}, static_cast<float>(36 - e));
        runMoodHousingPhase(g);
        int i = 0;
        for (float count :
             {g.civilians, g.doctors, g.soldiers, g.farmers, g.woodcutters, g.firefighters}) {
            EXPECT_EQ(count, i++ < e ? 5 : 6) << e << " too many, occupation " << i;
        }
    }
}

TEST(MoodHousingPhase, HousesBelowZeroSendEveryoneAway) {
    GameState g = settlement({.civilians = 6, .doctors = 4, .soldiers = -2}, -3);
    runMoodHousingPhase(g);
    expectOccupations(g, People{.soldiers = -2});
    EXPECT_EQ(g.followers, -2);

    // The same with a fraction, step by step: the half civilian leaves and ends below 0.
    g = settlement({.civilians = 5.5f, .doctors = 4}, -3);
    runMoodHousingPhase(g);
    expectOccupations(g, People{.civilians = -0.5f});
    EXPECT_EQ(g.followers, -0.5f);
}

TEST(MoodHousingPhase, HugeWholeCountsLeaveExactly) {
    // 2^25 civilians into 375 houses.
    GameState g = settlement({.civilians = 0x1p25f}, 375);
    g.civilians = store(Extended{0x1p25f} * 7 / 8);  // born up to 2^25
    runMoodHousingPhase(g);
    EXPECT_EQ(g.civilians, 375);
    EXPECT_EQ(g.followers, 375);

    // 1E30 civilians and 1E30 doctors in 1E30 houses: one leaves of each, pass by pass, so
    // each group ends at half the houses.
    g = settlement({.doctors = 1e30f, .farmers = 1e30f}, 1e30f);
    runMoodHousingPhase(g);
    EXPECT_EQ(g.doctors, 5e29f);
    EXPECT_EQ(g.farmers, 5e29f);
    EXPECT_EQ(g.followers, 1e30f);
}

TEST(MoodHousingPhase, AFractionAboveZeroLeavesAndEndsBelowZero) {
    GameState g = settlement({.civilians = 3, .doctors = 0.5f, .soldiers = 2}, 4);
    runMoodHousingPhase(g);
    expectOccupations(g, People{.civilians = 2, .doctors = -0.5f, .soldiers = 2});
    EXPECT_EQ(g.followers, 3.5f);
}

}  // namespace
}  // namespace numenhold
