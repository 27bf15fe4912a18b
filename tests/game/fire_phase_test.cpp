#include "game/counting/counting_loops.hpp"

#include <gtest/gtest.h>

#include "game/initial_state.hpp"
#include "game/phases.hpp"
#include "support/scripted_random.hpp"

namespace numenhold {
namespace {

using testing::ScriptedRandom;

const Extended kLargestDraw = timesPowerOfTwo(Extended(2147483647), -31);
constexpr float kTwoTo24 = 16777216.0f;

// h = floorOf(20 * value) in the firefighters' draw.
Extended recruitDraw(int h) {
    return (h + 0.5L) / 20;
}

struct Stocks {
    float houses, fields, trees, wood, food;
};

void setStocks(GameState& g, const Stocks& s) {
    g.houses = s.houses;
    g.fields = s.fields;
    g.trees = s.trees;
    g.wood = s.wood;
    g.food = s.food;
}

void expectStocks(const GameState& g, const Stocks& s) {
    EXPECT_EQ(g.houses, s.houses);
    EXPECT_EQ(g.fields, s.fields);
    EXPECT_EQ(g.trees, s.trees);
    EXPECT_EQ(g.wood, s.wood);
    EXPECT_EQ(g.food, s.food);
}

struct OutbreakCase {
    GameState g;
    Extended sizeDraw;
    float fire;
};

TEST(FirePhase, ANewFireIsSizedByWhatThereIsToBurn) {
    GameState other;
    other.forestChange = -43;
    other.houses = 400;
    other.fields = 300;
    other.wood = 5000;
    other.food = 70000;
    GameState hugeForest = initialState();
    hugeForest.houses = 1e30f;
    hugeForest.fields = 1e30f;
    GameState longPlague = initialState();
    longPlague.forestChange = -1e38f;
    const OutbreakCase cases[] = {
        // a = 9375, b = 12650, x = 23,728,125.
        {initialState(), 0, 0},
        {initialState(), 0.5L, 118640},
        {initialState(), kLargestDraw, 237281},
        // a = 14957, b = 86457, x = 129,700,457.
        {other, kLargestDraw, 1297004},
        {other, 0.25L, 324251},
        {hugeForest, 0.5L, kFMax},  // held at FMAX
        {longPlague, 0.5L, 0},      // far below 0: held at -FMAX, then no fire
    };
    for (const OutbreakCase& c : cases) {
        GameState g = c.g;
        // The growth draw, an outbreak, the size; no firefighters, so no fight and no damage.
        ScriptedRandom random{0.7L, ScriptedRandom::face(1, 20), c.sizeDraw};
        runFirePhase(g, random);
        EXPECT_TRUE(random.usedExactly());
        EXPECT_EQ(g.fire, c.fire) << "size draw " << static_cast<double>(c.sizeDraw);
        EXPECT_EQ(g.fireSpread, 0);
        EXPECT_EQ(g.houses, c.g.houses);
        EXPECT_EQ(g.food, c.g.food);
    }
}

TEST(FirePhase, NoOutbreakWithoutTheRightDrawOrWhileAFireIsBelowZero) {
    GameState g = initialState();
    ScriptedRandom quiet{0.7L, ScriptedRandom::face(2, 20)};
    runFirePhase(g, quiet);
    EXPECT_TRUE(quiet.usedExactly());
    EXPECT_EQ(g.fire, 0);

    // A fire beaten below 0 stays below 0 after the growth, so the outbreak is not sized.
    g.fire = -3;
    g.firefighters = 10;
    g.houses = -4;
    g.trees = -2;
    ScriptedRandom beaten{ScriptedRandom::face(5, 20), ScriptedRandom::face(1, 20)};
    runFirePhase(g, beaten);
    EXPECT_TRUE(beaten.usedExactly());  // no size draw, and no fight with no fire left
    EXPECT_EQ(g.fire, 0);
    EXPECT_EQ(g.firefighters, 10);
    EXPECT_EQ(g.houses, 0);  // stocks below 0 are set to 0 in every turn
    EXPECT_EQ(g.trees, 0);
}

TEST(FirePhase, FirefightersLowerTheFireAndTheRestBurns) {
    struct Case {
        int recruit;
        float firefighters, fire;
        Stocks after;
    };
    const Case cases[] = {
        {0, 30, 170, {966, 966, 966, 966, 966}},  // 34 full passes
        {1, 31, 169, {966, 966, 966, 966, 967}},  // one joins before the fire is lowered
    };
    for (const Case& c : cases) {
        GameState g;
        setStocks(g, {1000, 1000, 1000, 1000, 1000});
        g.fire = 100;
        g.firefighters = 30;
        ScriptedRandom random{ScriptedRandom::face(2, 20), ScriptedRandom::face(1, 20),
                              recruitDraw(c.recruit)};
        runFirePhase(g, random);
        EXPECT_TRUE(random.usedExactly());
        EXPECT_EQ(g.firefighters, c.firefighters);
        EXPECT_EQ(g.fire, c.fire);
        EXPECT_EQ(g.fireSpread, 0);
        expectStocks(g, c.after);
    }
}

TEST(FirePhase, WithoutFirefightersTheFireGrowsAndBurnsNothing) {
    GameState g;
    setStocks(g, {5, 5, 5, 5, 5});
    g.fire = 100;
    ScriptedRandom random{ScriptedRandom::face(2, 20), ScriptedRandom::face(1, 20)};
    runFirePhase(g, random);
    EXPECT_TRUE(random.usedExactly());
    EXPECT_EQ(g.fire, 200);
    EXPECT_EQ(g.firefighters, 0);
    expectStocks(g, {5, 5, 5, 5, 5});
}

TEST(FirePhase, AnUnfoughtFireHoldsAtFMaxAndStillBurnsEveryUnit) {
    GameState g;
    setStocks(g, {1e30f, 1e30f, 1e30f, 1e30f, 1e30f});
    g.fire = kFMax;
    g.firefighters = 10;
    ScriptedRandom random{ScriptedRandom::face(20, 20), ScriptedRandom::face(1, 20),
                          recruitDraw(0)};
    runFirePhase(g, random);
    EXPECT_TRUE(random.usedExactly());
    EXPECT_EQ(g.fire, kFMax);
    EXPECT_EQ(g.fireSpread, 0);
    expectStocks(g, {0, 0, 0, 0, 0});
}

TEST(FirePhase, OneUnitOfDamageForEachStockInTurn) {
    struct Case {
        float spread;
        Stocks before, after;
        float spreadAfter;
    };
    const Case cases[] = {
        {170, {1000, 1000, 1000, 1000, 1000}, {966, 966, 966, 966, 966}, 0},
        {7, {2, 2, 2, 2, 2}, {0, 0, 1, 1, 1}, 0},
        // Units on stocks already gone are wasted; the fourth pass finds nothing to burn.
        {100, {0, 0, 0, 0, 3}, {-3, -3, -3, -3, 0}, 0},
        {100, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 0},
        {-5, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 0},  // nothing to burn puts the spread to 0
        {-5, {3, 0, 0, 0, 0}, {3, 0, 0, 0, 0}, -5},
        // Fractions: the steps run as they stand, and a fraction below 1 is nothing to burn.
        {3, {0.5f, 2, 0, 0, 0}, {-0.5f, 1, -1, 0, 0}, 0},
        {6, {0, 0, 0, 0, 0.5f}, {0, 0, 0, 0, 0.5f}, 0},
        {2.5f, {1, 1, 1, 1, 1}, {0, 0, 0, 1, 1}, -0.5f},
        // A fire still burns one tree per pass in a forest of 50 million.
        {5e7f, {0, 0, 5e7f, 0, 0}, {-1e7f, -1e7f, 4e7f, -1e7f, -1e7f}, 0},
        {kFMax, {1e30f, 1e30f, 1e30f, 1e30f, 1e30f}, {0, 0, 0, 0, 0}, 0},
        // With a fraction the passes run in single precision until none changes a value.
        {1e30f,
         {-kTwoTo24, -kTwoTo24, 1e30f, -kTwoTo24, -8388607.5f},
         {-kTwoTo24, -kTwoTo24, 1e30f, -kTwoTo24, -kTwoTo24},
         1e30f},
    };
    for (const Case& c : cases) {
        GameState g;
        setStocks(g, c.before);
        g.fireSpread = c.spread;
        burnStocks(g);
        expectStocks(g, c.after);
        EXPECT_EQ(g.fireSpread, c.spreadAfter) << "spread " << c.spread;
    }
}

}  // namespace
}  // namespace numenhold
