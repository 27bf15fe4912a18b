#include "numerics/random.hpp"

#include <gtest/gtest.h>

namespace numenhold {
namespace {

TEST(Generator, SequenceFromStateZero) {
    Generator g(0);
    const std::uint32_t states[] = {1, 134775814, 3698175007u, 870078620};
    const Extended values[] = {0.0L, 0.031379939522594213L, 0.8610484669916332L,
                               0.20258096512407064L};
    for (int i = 0; i < 4; ++i) {
        const Extended value = g.nextRandom();
        EXPECT_EQ(g.state(), states[i]);
        EXPECT_EQ(static_cast<double>(value), static_cast<double>(values[i]));
    }
}

TEST(Generator, SequenceFromState12345) {
    Generator g(12345);
    const std::uint32_t states[] = {1655067934, 1242767767, 342459380, 2377737157u};
    const double values[] = {0.3853505323641002, 0.28935441887006164, 0.07973503787070513,
                             0.5536100724712014};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(static_cast<double>(g.nextRandom()), values[i]);
        EXPECT_EQ(g.state(), states[i]);
    }
}

TEST(Generator, ValuesStayBelowOneAndSixfoldFloorsBelowSix) {
    // The state just before the one whose value is the largest: (2^32 - 1) >> 1.
    Generator g(0);
    for (std::uint32_t state : {0xFFFFFFFFu, 0xFFFFFFFEu, 0x80000000u, 0u, 1u}) {
        g.setState(state);
        const Extended value = g.nextRandom();
        EXPECT_LT(value, 1.0L);
        EXPECT_GE(value, 0.0L);
        EXPECT_LE(floorOf(value * 6), 5.0L);
    }
}

TEST(SeedRandom, StateIsTheSinglePatternOfTheTimeOfDay) {
    FixedClock noon(786520);
    Generator g;
    seedRandom(g, noon);
    EXPECT_EQ(g.state(), 1193852928u);

    FixedClock midnight(0);
    seedRandom(g, midnight);
    EXPECT_EQ(g.state(), 0u);

    FixedClock last(kTicksPerDay - 1);
    EXPECT_LT(secondsSinceMidnight(last), 86400.0L);
}

}  // namespace
}  // namespace numenhold
