/*
 * Pins the random generator to known sequences, then checks the shortcuts built on it against
 * plain draws. A draw first advances the 32-bit state and then takes the new state without its
 * lowest bit, divided by 2^31, as its value. Jumping over many draws, scaling with integers and
 * searching for a face must all land on exactly what drawing one by one gives, because any
 * difference would change every later draw.
 */
#include "numerics/random.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "numerics/draw_search.hpp"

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
        // A draw has at most 31 significant bits and fits a double exactly, but the decimals above
        // are shortened, so they match only after rounding to double.
        EXPECT_EQ(static_cast<double>(value), static_cast<double>(values[i]));
    }
}

TEST(Generator, SequenceFromState12345) {
    Generator g(12345);
    const std::uint32_t states[] = {1655067934, 1242767767, 342459380, 2377737157u};
    const double values[] = {0.3853505323641002, 0.28935441887006164, 0.07973503787070513,
                             0.5536100724712014};
    for (int i = 0; i < 4; ++i) {
        // The draw must come before the state check: 1655067934 >> 1 is 827533967, and divided by
        // 2^31 that gives 0.38535.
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
        // The largest possible draw is (2^31 - 1) / 2^31, and six times that is just under 6.
        // Rounded to a single it would become 1, and the floor would reach 6.
        EXPECT_LE(floorOf(value * 6), 5.0L);
    }
}

TEST(SeedRandom, StateIsTheSinglePatternOfTheTimeOfDay) {
    FixedClock noon(786520);
    Generator g;
    seedRandom(g, noon);
    // 786520 ticks are 43200 seconds, and the single 43200.0 has the bit pattern 0x4728C000, which
    // is 1193852928.
    EXPECT_EQ(g.state(), 1193852928u);

    FixedClock midnight(0);
    seedRandom(g, midnight);
    EXPECT_EQ(g.state(), 0u);

    FixedClock last(kTicksPerDay - 1);
    EXPECT_LT(secondsSinceMidnight(last), 86400.0L);
}

}  // namespace
}  // namespace numenhold

namespace numenhold {
namespace {

TEST(GeneratorJumps, AStepOverManyDrawsIsThoseDrawsMadeOneByOne) {
    for (std::uint64_t n :
         {0ull, 1ull, 2ull, 7ull, 64ull, 1000ull, 123457ull, 4294967296ull, 4294967297ull}) {
        Generator stepped(12345);
        // The 32-bit state comes round again after 2^32 draws, so only the remainder needs
        // stepping: 4294967296 takes no draw and 4294967297 takes one.
        for (std::uint64_t i = 0; i < n % 4294967296ull; ++i) {
            stepped.nextRandom();
        }
        EXPECT_EQ(stepOver(n).apply(12345), stepped.state()) << n;
    }
}

TEST(GeneratorJumps, WholePartsOfScaledDrawsAreIntegerShifts) {
    // floorOf(k * value) for every k the game scales by, on draws of every kind: the ends of
    // the range, and values just beside the multiples of 1/k where a rounding would show.
    const std::uint32_t scales[] = {2, 3, 4, 5, 6, 8, 9, 16, 20, 25, 50, 100, 250, 499};
    Generator generator(99);
    for (std::uint32_t k : scales) {
        for (int i = 0; i < 20000; ++i) {
            std::uint32_t bits = generator.nextBits();
            if (i < 3 * static_cast<int>(k)) {
                // The smallest draw whose scaled whole part is i / 3, rounded up. For k = 2, the
                // values 3 to 5 of i give the draws just below, at and just above half of
                // kDrawSpan.
                const std::uint64_t edge = (std::uint64_t{kDrawSpan} * (i / 3) + k - 1) / k;
                // An edge of 0 has no draw below it, so the three are moved up by one to 0, 1 and
                // 2; the minimum keeps the others inside the range.
                bits = static_cast<std::uint32_t>(std::min<std::uint64_t>(
                    edge + static_cast<std::uint64_t>(i % 3) - 1 + (edge == 0 ? 1 : 0),
                    kDrawSpan - 1));
            }
            const Extended value = static_cast<Extended>(bits) / 2147483648.0L;
            EXPECT_EQ(Extended(wholeOfScaledDraw(bits, k)), floorOf(Extended(k) * value))
                << bits << " times " << k;
            EXPECT_EQ(Extended(wholeOfScaledDraw(bits, k) + 1), floorOf(Extended(k) * value + 1));
        }
    }
}

// Bit f of wanted stands for face f, so 5 accepts faces 0 and 2. The masks start at 1 because with
// none wanted the loop below would never end.
TEST(DrawSearch, FindsTheFirstDrawOfAWantedFace) {
    for (std::uint32_t wanted = 1; wanted < 64; ++wanted) {
        Generator generator(wanted * 7919u);
        for (int i = 0; i < 200; ++i) {
            const std::uint32_t from = generator.state();
            // The search works from a state value and leaves the generator alone, so the loop
            // below makes the same draws itself and the next round starts after them.
            const FaceFound found = findFace(from, 6, wanted);
            std::uint32_t draws = 0;
            std::uint32_t face = 0;
            do {
                ++draws;
                face = wholeOfScaledDraw(generator.nextBits(), 6);
            } while ((wanted >> face & 1u) == 0);
            ASSERT_EQ(found.draws, draws) << wanted;
            ASSERT_EQ(found.face, face);
            ASSERT_EQ(found.state, generator.state());
        }
    }
}

}  // namespace
}  // namespace numenhold
