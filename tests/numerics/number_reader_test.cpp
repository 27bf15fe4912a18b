/*
 * Checks how readNumber turns a typed line into an extended value and how store then narrows it.
 * The reader takes the longest number at the start of the line, ignores the rest and gives 0 when
 * there is none.
 */
#include "numerics/number_reader.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "numerics/numbers.hpp"

namespace numenhold {
namespace {

struct ReadCase {
    const char* line;
    Extended expected;
};

TEST(ReadNumber, Table) {
    // Radix numbers are 16-bit two's complement, so &HFFFF is -1, while &H10000 does not fit and
    // gives 0. A bare & means octal: &17 is 8 + 7 = 15.
    const ReadCase cases[] = {
        {"", 0},
        {"  42", 42},
        {"\t\n 42", 42},
        {"+7", 7},
        {".5", 0.5L},
        {"5.", 5},
        {"1.2.3", 1.2L},
        {"007", 7},
        {"2E3", 2000},
        {"2d3", 2000},
        {"2e+3", 2000},
        {"5E", 5},
        {"5E-2", 0.05L},
        {"-12.5", -12.5L},
        {"&H1F", 31},
        {"&h1f", 31},
        {"&b101", 5},
        {"&17", 15},
        {"&Q17", 15},
        {"&o17", 15},
        {"&9", 0},
        {"&H", 0},
        {"&H10000", 0},
        {"&HFFFF", -1},
        {"&H8000", -32768},
        {"&H7FFF", 32767},
        {"1E4932", 0x1p127L},
        {"1E99999", 0x1p127L},
        {"-1E4932", -0x1p127L},
        {"1E-4934", 0},
        {"12abc", 12},
        {"1,2", 1},
        {"5-3", 5},
        {"1 2", 1},
        {"abc", 0},
        {"+-5", 0},
        // Only 18 significant digits count; further digits before the point act as zeros.
        {"1234567890123456789", 1234567890123456780.0L},
        {"0.000012345678901234567891", 0.0000123456789012345678L},
        {"000000000000000000001", 1},
    };
    for (const ReadCase& c : cases) {
        EXPECT_EQ(readNumber(c.line), c.expected) << '"' << c.line << '"';
    }
}

TEST(ReadNumber, MinusAloneIsNegativeZero) {
    const Extended value = readNumber("-");
    // Both zeros compare equal, so the sign needs its own check.
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(signBit(value));
}

TEST(ReadNumber, ValuesBeyondSinglePrecisionStoreSaturatedOrAsZero) {
    EXPECT_EQ(store(readNumber("1E40")), kFMax);
    EXPECT_EQ(store(readNumber("-1E99")), -kFMax);
    // The reader already answers 2^127 here, which fits a float, so the result is smaller than for
    // 1E40.
    EXPECT_EQ(store(readNumber("1E4932")), 0x1p127f);
    EXPECT_EQ(store(readNumber("1e-50")), 0.0f);
}

TEST(ReadNumber, RoundsTheExactDecimalOnceToExtended) {
    // 0.1 read in one rounding equals the extended literal; a digit-by-digit evaluation would
    // not in general.
    EXPECT_EQ(readNumber("0.1"), 0.1L);
    EXPECT_EQ(readNumber("123456789012345678e-20"), 123456789012345678e-20L);
}

TEST(ReadNumber, CodeZeroFromKeysWithoutCharacterEndsTheNumber) {
    // The length 4 keeps the text from ending at the zero byte, and the split literal keeps the 3
    // out of the octal escape.
    EXPECT_EQ(readNumber(std::string("12\0"
                                     "3",
                                     4)),
              12);
}

}  // namespace
}  // namespace numenhold
