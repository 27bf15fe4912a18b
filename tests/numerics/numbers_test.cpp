/*
 * Checks the arithmetic helpers at their edges: narrowing to single precision, the floor of
 * extended values and whole-number division with its error.
 */
#include "numerics/numbers.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "console/program_end.hpp"

namespace numenhold {
namespace {

TEST(Store, RoundsToSingleAndHoldsHugeValuesAtFMax) {
    // 2^24 + 1 lies halfway between two floats and goes to the even one.
    EXPECT_EQ(store(16777217.0L), 16777216.0f);
    EXPECT_EQ(store(1e40L), kFMax);
    EXPECT_EQ(store(-1e99L), -kFMax);
    EXPECT_EQ(store(0x1p127L), 0x1p127f);
    // 3.4028235677973366E+38 is the halfway point to the next power of two: it rounds away.
    EXPECT_EQ(store(3.40282356779733661637e38L), kFMax);
    EXPECT_EQ(store(1e-50L), 0.0f);
}

TEST(FloorOf, RoundsTowardMinusInfinity) {
    EXPECT_EQ(floorOf(2.999L), 2.0L);
    EXPECT_EQ(floorOf(-0.5L), -1.0L);
    EXPECT_EQ(floorOf(-3.0L), -3.0L);
}

TEST(FloorOf, IsExactAcrossTheRangeAndKeepsTheSignOfZero) {
    // Just below 2^63 the extended format still holds halves.
    struct Case {
        Extended x;
        Extended expected;
    };
    for (const Case& c :
         {Case{0.0L, 0.0L}, Case{-0.0L, -0.0L}, Case{0.5L, 0.0L}, Case{-0.5L, -1.0L},
          Case{1.0L, 1.0L}, Case{-1.0L, -1.0L}, Case{0x1p62L + 0.5L, 0x1p62L},
          Case{-0x1p62L - 0.5L, -0x1p62L - 1}, Case{0x1p63L - 0.5L, 0x1p63L - 1},
          Case{-0x1p63L + 0.5L, -0x1p63L}, Case{0x1p63L, 0x1p63L}, Case{-0x1p63L, -0x1p63L},
          Case{0x1p64L, 0x1p64L}, Case{1e30L, 1e30L}, Case{-1e30L, -1e30L}, Case{0x1p-16445L, 0.0L},
          Case{-0x1p-16445L, -1.0L}, Case{16777216.5L, 16777216.0L},
          Case{-16777216.5L, -16777217.0L}}) {
        EXPECT_EQ(floorOf(c.x), c.expected) << static_cast<double>(c.x);
        // Equality cannot tell -0 from 0, so the sign is compared separately.
        EXPECT_EQ(signBit(floorOf(c.x)), signBit(c.expected)) << static_cast<double>(c.x);
    }
}

TEST(IntQuotient, RoundsOperandsTiesToEvenThenCutsTowardZero) {
    EXPECT_EQ(intQuotient(7, 2), 3);
    EXPECT_EQ(intQuotient(-7, 2), -3);
    // 7.5 becomes 8 before dividing, giving 4, where 7.5 / 2 cut directly would give 3. 6.5
    // becomes 6, the even neighbour.
    EXPECT_EQ(intQuotient(7.5L, 2), 4);
    EXPECT_EQ(intQuotient(6.5L, 2), 3);
    EXPECT_EQ(intQuotient(5, 2.5L), 2);
}

TEST(IntQuotient, DivisorRoundingToZeroIsErrorEleven) {
    // The divisor 0.4 rounds to 0, which is an error even for a dividend of 0. The third argument
    // must come back as the error's location.
    for (Extended dividend : {5.0L, 0.0L}) {
        try {
            intQuotient(dividend, 0.4L, 42);
            FAIL();
        } catch (const ArithmeticError& error) {
            EXPECT_EQ(error.errorNumber, 11);
            EXPECT_EQ(error.location, 42);
        }
    }
}

}  // namespace
}  // namespace numenhold
