/*
 * Pins the text that formatNumber gives for floats, including the point where it changes to
 * exponent form, and the error for values that are not finite.
 */
#include "numerics/number_format.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "numerics/arithmetic_error.hpp"

namespace numenhold {
namespace {

struct FormatCase {
    float value;
    const char* expected;
};

TEST(FormatNumber, WorkedExamples) {
    // A sign or a space comes first and a space last, with at most 7 significant digits and no
    // zero before the point. Halves round away from zero: 1234568.5 gives 1234569. Exponent form
    // starts at 10^7, and below 1 when more than 7 decimals are needed: .0123456 fits, 0.01234567
    // does not.
    const FormatCase cases[] = {
        {0.0f, " 0 "},
        {-0.0f, " 0 "},
        {1.0f, " 1 "},
        {-1.0f, "-1 "},
        {350.0f, " 350 "},
        {-350.0f, "-350 "},
        {1400.0f, " 1400 "},
        {12.5f, " 12.5 "},
        {1.5f, " 1.5 "},
        {0.5f, " .5 "},
        {-0.5f, "-.5 "},
        {0.1f, " .1 "},
        {1.0f / 3.0f, " .3333333 "},
        {2.0f / 3.0f, " .6666667 "},
        {100.0f / 3.0f, " 33.33333 "},
        {123456.7f, " 123456.7 "},
        {1234567.0f, " 1234567 "},
        {1234568.5f, " 1234569 "},
        {1234567.5f, " 1234568 "},
        {9999999.0f, " 9999999 "},
        {10000000.0f, " 1E+7 "},
        {12345678.0f, " 1.234568E+7 "},
        {16777216.0f, " 1.677722E+7 "},
        {1e20f, " 1E+20 "},
        {std::numeric_limits<float>::max(), " 3.402823E+38 "},
        {0.001f, " .001 "},
        {0.0000001f, " .0000001 "},
        {1e-8f, " 1E-8 "},
        {0.0123456f, " .0123456 "},
        {0.01234567f, " 1.234567E-2 "},
        {0.00048828125f, " 4.882813E-4 "},
        {0.09999999f, " 9.999999E-2 "},
        {std::numeric_limits<float>::denorm_min(), " 1.401298E-45 "},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(formatNumber(c.value), c.expected) << "value " << c.value;
    }
}

TEST(FormatNumber, NonFiniteIsAnOverflowError) {
    for (float value : {std::numeric_limits<float>::infinity(), std::nanf("")}) {
        try {
            formatNumber(value);
            // Without this a call that returns normally would pass unnoticed.
            FAIL() << "no error for " << value;
        } catch (const ArithmeticError& error) {
            EXPECT_EQ(error.errorNumber, ArithmeticError::kOverflow);
        }
    }
}

}  // namespace
}  // namespace numenhold
