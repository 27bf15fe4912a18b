#include "game/counting/whole.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace numenhold {
namespace {

TEST(Whole, FloatsRoundTripExactly) {
    for (float value : {0.0f, 1.0f, -1.0f, 350.0f, 16777216.0f, 16777218.0f, 1e30f, -1e30f, kFMax,
                        -kFMax, 0x1p100f}) {
        EXPECT_EQ(Whole::fromFloat(value).toFloat(), value) << value;
    }
}

TEST(Whole, ArithmeticIsExactBeyondTheSingleRange) {
    const Whole max = Whole::fromFloat(kFMax);
    const Whole sixMax = max * 6;
    EXPECT_EQ(floorDiv(sixMax, 6), max);
    EXPECT_EQ(sixMax - max * 5, max);
    EXPECT_GT(sixMax, max);
    EXPECT_LT(-sixMax, -max);
    EXPECT_EQ(sixMax.toFloat(), kFMax);  // held at FMAX
    EXPECT_EQ((-sixMax).toFloat(), -kFMax);
}

TEST(Whole, ToFloatRoundsOnceTiesToEven) {
    const Whole twoTo24 = Whole::fromFloat(16777216.0f);
    EXPECT_EQ((twoTo24 + 1).toFloat(), 16777216.0f);  // tie, to even
    EXPECT_EQ((twoTo24 + 3).toFloat(), 16777220.0f);  // tie, to even (upward)
    // Just above a tie: a double rounding through 64 bits would lose the sticky bit only far
    // below, so take a value with a bit far down.
    const Whole big = Whole::fromFloat(0x1p100f);
    EXPECT_EQ((big + Whole::fromFloat(0x1p76f)).toFloat(), 0x1p100f);  // exact half: even
    EXPECT_EQ((big + Whole::fromFloat(0x1p76f) + 1).toFloat(), 0x1p100f + 0x1p77f);
}

TEST(Whole, FloorDivisionGoesTowardMinusInfinity) {
    EXPECT_EQ(floorDiv(Whole{7}, 2), Whole{3});
    EXPECT_EQ(floorDiv(Whole{-7}, 2), Whole{-4});
    EXPECT_EQ(floorDiv(Whole{-6}, 2), Whole{-3});
}

TEST(IsWhole, TellsWholeSinglesFromFractions) {
    EXPECT_TRUE(isWhole(3.0f));
    EXPECT_TRUE(isWhole(-0.0f));
    EXPECT_TRUE(isWhole(kFMax));
    EXPECT_FALSE(isWhole(2.5f));
    EXPECT_FALSE(isWhole(std::numeric_limits<float>::denorm_min()));
}

}  // namespace
}  // namespace numenhold

namespace numenhold {
namespace {

TEST(Whole, SumsRoundToSingleAsExtendedSumsDo) {
    // Two whole singles whose sum an extended addition holds exactly: rounding the exact sum
    // once must give what storing the extended sum gives, ties and FMAX included.
    std::mt19937 engine(5);
    std::uniform_int_distribution<std::uint32_t> significand(0x800000u, 0xFFFFFFu);
    std::uniform_int_distribution<int> exponent(0, 104);
    std::uniform_int_distribution<int> gap(0, 38);
    for (int i = 0; i < 200000; ++i) {
        const int e = exponent(engine);
        const float a = std::ldexp(static_cast<float>(significand(engine)), e);
        float b = std::ldexp(static_cast<float>(significand(engine)), std::max(0, e - gap(engine)));
        if (i % 3 == 0) {
            b = -b;
        }
        const float exact = (Whole::fromFloat(a) + Whole::fromFloat(b)).toFloat();
        EXPECT_EQ(std::bit_cast<std::uint32_t>(exact),
                  std::bit_cast<std::uint32_t>(store(Extended{a} + b)))
            << a << " + " << b;
        if (::testing::Test::HasFailure()) {
            break;
        }
    }
}

}  // namespace
}  // namespace numenhold
