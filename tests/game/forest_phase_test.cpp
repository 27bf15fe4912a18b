#include "game/counting/counting_loops.hpp"

#include <gtest/gtest.h>

#include "game/phases.hpp"
#include "support/scripted_random.hpp"

namespace numenhold {
namespace {

using testing::ScriptedRandom;

constexpr float kTwoTo24 = 16777216.0f;
constexpr float kTwoTo25 = 33554432.0f;

struct FellingCase {
    float woodcutters, trees, wood;
    float treesAfter, woodAfter, workLeft;
};

TEST(Felling, FellsOneTreePerWoodcutterUntilTheForestIsGone) {
    const FellingCase cases[] = {
        {10, 1000, 0, 990, 10, 0},
        {10, 4, 7, 0, 11, 6},  // the work left over is dropped
        {0, 1000, 5, 1000, 5, 0},
        {10, -5, 0, -5, 0, 10},  // a forest below 0 after a monster: nothing to fell
        {-3, 5, 0, 0, 5, -8},    // work below 0 never counts down to 0
        // A fraction never counts down to exactly 0: the whole forest is felled.
        {2.5f, 1000, 0, 0, 1000, -997.5f},
        {0.5f, 3, 0, 0, 3, -2.5f},
        // Whole counts far beyond 2^24 still fell one tree per woodcutter.
        {kTwoTo25, 1e30f, 0, 1e30f, kTwoTo25, 0},
        {1e30f, kTwoTo25, 0, 0, kTwoTo25, 1e30f},
        // With a fraction the steps run in single precision until none of them changes a
        // count: the wood stops at 2^24, and so does the work once its halves are gone.
        {2.5f, 1e30f, 0, 1e30f, kTwoTo24, -kTwoTo24},
    };
    for (const FellingCase& c : cases) {
        GameState g;
        g.woodcutTurns = c.woodcutters;
        g.trees = c.trees;
        g.wood = c.wood;
        fellTrees(g);
        EXPECT_EQ(g.trees, c.treesAfter) << c.woodcutters << " woodcutters, " << c.trees;
        EXPECT_EQ(g.wood, c.woodAfter) << c.woodcutters << " woodcutters, " << c.trees;
        EXPECT_EQ(g.woodcutTurns, c.workLeft) << c.woodcutters << " woodcutters, " << c.trees;
    }
}

TEST(ForestPhase, TenWoodcuttersFellThenTheForestRegrows) {
    GameState g;
    g.woodcutters = 10;
    g.trees = 1000;
    ScriptedRandom random{ScriptedRandom::face(2, 16), ScriptedRandom::face(9, 9)};
    runForestPhase(g, random);
    EXPECT_TRUE(random.usedExactly());
    EXPECT_EQ(g.wood, 10);
    EXPECT_EQ(g.woodcutTurns, 0);
    EXPECT_EQ(g.trees, 1100);  // floorOf(990 / 9) + 990
    EXPECT_EQ(g.treePlague, 0);
    EXPECT_EQ(g.forestChange, 0);
}

struct RegrowthCase {
    float trees, treePlague;
    int face, faces;  // the regrowth draw: 1 to 9 without a tree plague, 7 to 9 with one
    float treesAfter;
};

TEST(ForestPhase, RegrowthDividesByOneToNineOrSevenToNineInAPlague) {
    const RegrowthCase cases[] = {
        {1000, 0, 1, 9, 2000},   {1000, 0, 9, 9, 1111},
        {-5, 0, 3, 9, -7},  // floorOf goes toward minus infinity: -2 - 5
        {1000, 1, 1, 3, 1142},   {1000, 1, 3, 3, 1111},
        {kFMax, 0, 1, 9, kFMax},  // held at FMAX
    };
    for (const RegrowthCase& c : cases) {
        GameState g;
        g.trees = c.trees;
        g.treePlague = c.treePlague;
        // Without a plague the outbreak draw must not start one; with one, the spread's draw.
        ScriptedRandom random{ScriptedRandom::face(2, 16), ScriptedRandom::face(c.face, c.faces)};
        runForestPhase(g, random);
        EXPECT_TRUE(random.usedExactly());
        EXPECT_EQ(g.trees, c.treesAfter) << c.trees << " trees, face " << c.face;
    }
}

TEST(ForestPhase, ATreePlagueSpreadsSixfoldAndLowersTheRunningTotal) {
    GameState g;
    g.trees = 1000;
    // First turn: the outbreak. Later turns: the spread's draw, which decides nothing (a value
    // that would be an outbreak or the largest face makes no difference), then the regrowth.
    ScriptedRandom random{
        ScriptedRandom::face(1, 16), ScriptedRandom::face(3, 3),  0.999L,
        ScriptedRandom::face(3, 3),  ScriptedRandom::face(1, 16), ScriptedRandom::face(3, 3)};
    const float levels[] = {1, 6, 36};
    const float totals[] = {-1, -7, -43};
    for (int turn = 0; turn < 3; ++turn) {
        runForestPhase(g, random);
        EXPECT_EQ(random.draws(), 2u * (turn + 1));
        EXPECT_EQ(g.treePlague, levels[turn]);
        EXPECT_EQ(g.forestChange, totals[turn]);
    }
}

TEST(ForestPhase, ABurningFireEndsTheTreePlagueAndAnOutbreakMayFollowAtOnce) {
    for (int outbreakFace : {1, 2}) {
        GameState g;
        g.trees = 1000;
        g.treePlague = 36;
        g.forestChange = -43;
        g.fire = 5;
        const int regrowthFaces = outbreakFace == 1 ? 3 : 9;
        ScriptedRandom random{ScriptedRandom::face(outbreakFace, 16),
                              ScriptedRandom::face(3, regrowthFaces)};
        runForestPhase(g, random);
        EXPECT_TRUE(random.usedExactly());  // no spread draw
        EXPECT_EQ(g.treePlague, outbreakFace == 1 ? 1 : 0);
        EXPECT_EQ(g.forestChange, outbreakFace == 1 ? -44 : -43);
        EXPECT_EQ(g.trees, outbreakFace == 1 ? 1111 : 1333);
    }
}

TEST(ForestPhase, ATreePlagueGrowingPastTheSingleRangeHoldsAtFMax) {
    GameState g;
    g.trees = 1000;
    g.treePlague = 1e38f;
    ScriptedRandom random{0.5L, ScriptedRandom::face(1, 3), 0.5L, ScriptedRandom::face(1, 3)};
    runForestPhase(g, random);
    EXPECT_EQ(g.treePlague, kFMax);
    EXPECT_EQ(g.forestChange, -kFMax);
    runForestPhase(g, random);
    EXPECT_TRUE(random.usedExactly());
    EXPECT_EQ(g.treePlague, kFMax);
    EXPECT_EQ(g.forestChange, -kFMax);
}

}  // namespace
}  // namespace numenhold
