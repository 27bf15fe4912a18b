// The software extended type against the x87 itself. Where long double is the x87 format the
// differential test draws operands the way the game forms them (singles read from fields,
// random draws, their sums, products and quotients, then values formed from those) and adds
// extremes the game cannot reach, and requires every operation to give the same bits.
// NUMENHOLD_DIFFERENTIAL_ROUNDS=<n> runs n rounds of a million operand pairs instead of the
// suite's short run, e.g.
//     NUMENHOLD_DIFFERENTIAL_ROUNDS=200 build/numenhold_tests --gtest_filter='SoftExtended*'
#include "numerics/soft_extended.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "numerics/decimal_conversion.hpp"
#include "numerics/number_reader.hpp"
#include "numerics/numbers.hpp"

namespace numenhold {
namespace {

constexpr bool kHaveX87 = std::numeric_limits<long double>::digits == 64 &&
                          std::numeric_limits<long double>::max_exponent == 16384;

std::string describe(const X87Bits& bits) {
    char text[40];
    std::snprintf(text, sizeof text, "%04x:%016llx", bits.signAndExponent,
                  static_cast<unsigned long long>(bits.significand));
    return text;
}

TEST(SoftExtended, PortableWideArithmeticAgreesWithTheCompilers) {
    std::mt19937_64 random(7);
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t a = random(), b = random() | (std::uint64_t{1} << 63);
        const wide::U128 p = wide::multiplyPortable(a, b), q = wide::multiply(a, b);
        ASSERT_EQ(p.hi, q.hi);
        ASSERT_EQ(p.lo, q.lo);
        const std::uint64_t hi = a % b, lo = random();
        const auto portable = wide::dividePortable(hi, lo, b);
        const auto native = wide::divide(hi, lo, b);
        ASSERT_EQ(portable.quotient, native.quotient) << hi << " " << lo << " " << b;
        ASSERT_EQ(portable.remainder, native.remainder);
    }
}

TEST(SoftExtended, RoundsToTheSubnormalGridAndOverflowsToInfinity) {
    const SoftExtended smallest = SoftExtended::fromX87Bits({0, 1});
    EXPECT_EQ(smallest.toX87Bits(), (X87Bits{0, 1}));
    EXPECT_TRUE((smallest / SoftExtended(2)).isZero());  // the tie goes to the even zero
    EXPECT_EQ((smallest * SoftExtended(1.5)).toX87Bits(), (X87Bits{0, 2}));
    EXPECT_EQ((smallest * SoftExtended(2.5)).toX87Bits(), (X87Bits{0, 2}));
    const SoftExtended largest = SoftExtended::fromX87Bits({0x7FFE, ~std::uint64_t{0}});
    EXPECT_TRUE((largest * SoftExtended(2)).isInfinite());
    EXPECT_EQ(largest.toX87Bits(), (X87Bits{0x7FFE, ~std::uint64_t{0}}));
    EXPECT_TRUE(SoftExtended(-0.0f).signBit());
    EXPECT_FALSE((SoftExtended(1) - SoftExtended(1)).signBit());
    EXPECT_TRUE((SoftExtended(-0.0) + SoftExtended(-0.0)).signBit());
}

TEST(SoftExtended, ReadsTheNumberReadersDecimalsLikeTheLibrary) {
    struct Case {
        std::uint64_t digits;
        int power;
        X87Bits expected;
    };
    // 3E27 is a tie between two neighbours; 1E-4951 the half of the smallest subnormal, plus.
    for (const Case& c :
         {Case{3, 27, {0x405A, 0x9B18AB5DF7180B6C}}, Case{1, -1, {0x3FFB, 0xCCCCCCCCCCCCCCCD}},
          Case{1, -4951, {0, 0}}, Case{4, -4951, {0, 1}},
          Case{123456789012345678, -20, {0x3FF5, 0xA1D1396CF0728A79}}}) {
        EXPECT_EQ(describe(decimalToSoftExtended(false, c.digits, c.power).toX87Bits()),
                  describe(c.expected))
            << c.digits << "e" << c.power;
    }
}

// ---- The differential test ----

X87Bits bitsOf(long double value) {
    X87Bits bits;
    std::memcpy(&bits.significand, &value, 8);
    std::memcpy(&bits.signAndExponent, reinterpret_cast<const char*>(&value) + 8, 2);
    return bits;
}

bool sameBits(long double native, const SoftExtended& soft) {
    if (std::isnan(native)) {
        return soft.isNaN();
    }
    return bitsOf(native) == soft.toX87Bits();
}

// Operands as the game forms them, and a few it cannot reach.
class OperandSource {
  public:
    explicit OperandSource(std::uint64_t seed) : random_(seed) {}

    long double next() {
        if (!formed_.empty() && pick(3) == 0) {
            return formed_[static_cast<std::size_t>(
                pick(formed_.size()))];  // a value a formula formed earlier
        }
        return sign() * magnitude();
    }

    // Results go back into the pool, so that formulas build on formulas.
    void keep(long double value) {
        if (!std::isfinite(value)) {
            return;
        }
        if (formed_.size() < 4096) {
            formed_.push_back(value);
        } else {
            formed_[static_cast<std::size_t>(pick(formed_.size()))] = value;
        }
    }

    std::uint64_t pick(std::uint64_t n) { return random_() % n; }

  private:
    long double sign() { return pick(2) == 0 ? 1.0L : -1.0L; }
    float anyFloat() {
        for (;;) {
            const float f = std::bit_cast<float>(static_cast<std::uint32_t>(random_()));
            if (std::isfinite(f)) {
                return std::fabs(f);
            }
        }
    }

    long double magnitude() {
        switch (pick(16)) {
            case 0:  // a small count
                return static_cast<float>(pick(1000));
            case 1:  // a count near 2^24, where single precision loses the units
                return static_cast<float>((1 << 24) - 64 + static_cast<int>(pick(128)));
            case 2:  // a whole single up to 2^63 and beyond
                return std::ldexp(static_cast<float>(pick(1 << 24)), static_cast<int>(pick(48)));
            case 3:  // near FMAX
                return std::nextafter(std::numeric_limits<float>::max(), 0.0f) *
                       (pick(2) ? 1.0f : 0.5f);
            case 4:  // a subnormal single
                return std::bit_cast<float>(static_cast<std::uint32_t>(pick(0x800000)));
            case 5:  // zero
                return 0.0L;
            case 6:  // a random draw, k / 2^31
                return std::ldexp(static_cast<long double>(pick(std::uint64_t{1} << 31)), -31);
            case 7:  // a fraction a player might type
                return static_cast<float>(pick(1000)) / 4.0f + 0.1f;
            case 8:
            case 9:  // any single at all
                return anyFloat();
            case 10:  // a constant of the formulas
                return std::array<long double, 8>{
                    1.5L, 12.5L, 25, 5, 100, 7, 0.5L, 2}[static_cast<std::size_t>(pick(8))];
            case 11:  // near 2^63 and 2^64, where whole numbers and halves meet
                return std::ldexp(1.0L, 63 + static_cast<int>(pick(2))) +
                       static_cast<long double>(static_cast<std::int64_t>(pick(9)) - 4) * 0.5L;
            case 12: {  // a full 64-bit significand at any exponent of the x87 range
                const auto sig = static_cast<long double>(random_() | (std::uint64_t{1} << 63));
                return std::ldexp(sig, static_cast<int>(pick(32766)) - 16382 - 63);
            }
            case 13: {  // near the bottom of the x87 range, subnormals included
                const auto sig = static_cast<long double>(random_() >> pick(64));
                return std::ldexp(sig, -16445 + static_cast<int>(pick(80)));
            }
            case 14: {  // a sum or product with a tail: significands with low bits at halves
                const long double whole = static_cast<float>(pick(1 << 24));
                return std::ldexp(whole, 40) + std::ldexp(1.0L, static_cast<int>(pick(40)) - 1);
            }
            default:  // near the top of the x87 range
                return std::ldexp(static_cast<long double>(random_() | (std::uint64_t{1} << 63)),
                                  16383 - 63 - static_cast<int>(pick(4)));
        }
    }

    std::mt19937_64 random_;
    std::vector<long double> formed_;
};

long long differentialRounds() {
    const char* rounds = std::getenv("NUMENHOLD_DIFFERENTIAL_ROUNDS");
    return rounds != nullptr ? std::atoll(rounds) : 0;
}

#define EXPECT_SAME(native, soft, what)                                                         \
    do {                                                                                        \
        const long double expectedValue = (native);                                             \
        const SoftExtended actualValue = (soft);                                                \
        if (!sameBits(expectedValue, actualValue)) {                                            \
            ADD_FAILURE() << what << " of " << describe(bitsOf(a)) << " and "                   \
                          << describe(bitsOf(b)) << ": x87 " << describe(bitsOf(expectedValue)) \
                          << ", software " << describe(actualValue.toX87Bits());                \
            if (++failures > 20) {                                                              \
                return;                                                                         \
            }                                                                                   \
        }                                                                                       \
    } while (false)

void compareOperations(long long pairs, std::uint64_t seed) {
    OperandSource source(seed);
    int failures = 0;
    for (long long i = 0; i < pairs; ++i) {
        const long double a = source.next();
        const long double b = source.next();
        const SoftExtended sa(a), sb(b);
        ASSERT_TRUE(sameBits(a, sa)) << describe(bitsOf(a));
        EXPECT_SAME(a + b, sa + sb, "sum");
        EXPECT_SAME(a - b, sa - sb, "difference");
        EXPECT_SAME(a * b, sa * sb, "product");
        if (b != 0) {
            EXPECT_SAME(a / b, sa / sb, "quotient");
            source.keep(a / b);
        }
        EXPECT_SAME(std::floor(a), sa.floor(), "floor");
        EXPECT_SAME(std::nearbyint(a), sa.roundHalfEven(), "round half even");
        EXPECT_SAME(std::trunc(a), sa.trunc(), "truncation");
        const int power = static_cast<int>(source.pick(201)) - 100;
        EXPECT_SAME(std::ldexp(a, power), sa.timesPowerOfTwo(power), "scaling by 2^" << power);
        const bool orderSame = (a < b) == (sa < sb) && (a <= b) == (sa <= sb) &&
                               (a == b) == (sa == sb) && (a > b) == (sa > sb);
        EXPECT_TRUE(orderSame) << describe(bitsOf(a)) << " " << describe(bitsOf(b));
        const float single = static_cast<float>(a);
        const float softSingle = static_cast<float>(sa);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(single), std::bit_cast<std::uint32_t>(softSingle))
            << "single of " << describe(bitsOf(a));
        const double twice = static_cast<double>(a);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(twice),
                  std::bit_cast<std::uint64_t>(static_cast<double>(sa)))
            << "double of " << describe(bitsOf(a));
        if (std::fabs(a) < 0x1p62L) {
            EXPECT_EQ(static_cast<long long>(a), static_cast<long long>(sa));
        }
        source.keep(a + b);
        source.keep(a - b);
        source.keep(a * b);
        if (failures > 20) {
            return;
        }
    }
}

TEST(SoftExtended, GivesTheX87sBitsForTheGamesOperands) {
    if (!kHaveX87) {
        GTEST_SKIP() << "long double is not the x87 format here: nothing to compare with";
    }
    const long long rounds = differentialRounds();
    if (rounds == 0) {
        compareOperations(2'000'000, 1);
        return;
    }
    for (long long round = 0; round < rounds; ++round) {
        compareOperations(1'000'000, 1000 + static_cast<std::uint64_t>(round));
    }
}

TEST(SoftExtended, ConvertsIntegersAndSinglesExactly) {
    if (!kHaveX87) {
        GTEST_SKIP() << "long double is not the x87 format here: nothing to compare with";
    }
    std::mt19937_64 random(3);
    for (int i = 0; i < 200000; ++i) {
        const auto whole = static_cast<std::int64_t>(random()) >> (random() % 64);
        ASSERT_TRUE(sameBits(static_cast<long double>(whole), SoftExtended(whole))) << whole;
        const auto unsignedWhole = random() >> (random() % 64);
        ASSERT_TRUE(sameBits(static_cast<long double>(unsignedWhole), SoftExtended(unsignedWhole)));
        const float single = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (!std::isnan(single)) {
            ASSERT_TRUE(sameBits(single, SoftExtended(single))) << single;
        }
        const double twice = std::bit_cast<double>(random());
        if (!std::isnan(twice)) {
            ASSERT_TRUE(sameBits(twice, SoftExtended(twice))) << twice;
        }
    }
}

// Decimal numbers as the number reader passes them on (at most 18 significant digits and a
// power of ten), near the places where rounding changes: the midpoints between neighbouring
// extended values, printed to 18 digits and nudged; and the exact ties that 18 digits can
// write (an odd 65-bit significand made of a power of five).
class DecimalSource {
  public:
    explicit DecimalSource(std::uint64_t seed) : random_(seed) {}

    struct Decimal {
        std::uint64_t digits;
        int power;
    };

    Decimal next() {
        if (random_() % 8 == 0) {
            return tie();
        }
        return nearMidpoint();
    }

  private:
    // The two 18-digit decimals on either side of the midpoint between two neighbouring
    // extended values: the closest any typed number comes to that boundary from each side.
    // They are found by bisection on what strtold makes of them.
    Decimal nearMidpoint() {
        for (;;) {
            const int exponent = random_() % 8 == 0
                                     ? static_cast<int>(random_() % 32700) - 16382 - 63
                                     : static_cast<int>(random_() % 400) - 200 - 63;
            const auto sig = static_cast<long double>(random_() | (std::uint64_t{1} << 63));
            const long double low = std::ldexp(sig, exponent);
            const long double high =
                std::nextafter(low, std::numeric_limits<long double>::infinity());
            Decimal below = decimalOf(low), above = decimalOf(high);
            if (below.power != above.power || below.digits >= above.digits) {
                continue;  // across a power of ten, or closer together than 18 digits go
            }
            while (above.digits - below.digits > 1) {
                const Decimal middle{below.digits + (above.digits - below.digits) / 2, below.power};
                (valueOf(middle) == low ? below : above) = middle;
            }
            return random_() % 2 ? below : above;
        }
    }

    static Decimal decimalOf(long double value) {
        char text[80];
        std::snprintf(text, sizeof text, "%.17Le", value);
        return parse(text);
    }

    static long double valueOf(const Decimal& d) {
        const std::string text = std::to_string(d.digits) + "e" + std::to_string(d.power);
        return std::strtold(text.c_str(), nullptr);
    }

    Decimal tie() {
        // c * 5^p with exactly 65 bits, c odd, then any power of two that keeps 18 digits.
        for (;;) {
            const int p = 2 + static_cast<int>(random_() % 26);
            std::uint64_t five = 1;
            for (int i = 0; i < p; ++i) {
                five *= 5;
            }
            const std::uint64_t lowest = ~std::uint64_t{0} / five + 1;
            const std::uint64_t span = std::min<std::uint64_t>(lowest, 1'000'000'000'000);
            std::uint64_t c = (lowest + random_() % span) | 1;
            if (c > 1'000'000'000'000'000'000ull || wide::multiply(c, five).hi != 1) {
                continue;
            }
            while (c < 100'000'000'000'000'000ull && random_() % 2) {
                c *= 2;
            }
            return {c, p};
        }
    }

    static Decimal parse(const char* text) {  // d.ddddde±x with 18 digits
        std::uint64_t digits = 0;
        const char* at = text;
        for (; *at != 'e'; ++at) {
            if (*at >= '0' && *at <= '9') {
                digits = digits * 10 + static_cast<std::uint64_t>(*at - '0');
            }
        }
        return {digits, std::atoi(at + 1) - 17};
    }

    std::mt19937_64 random_;
};

void compareDecimals(long long count, std::uint64_t seed) {
    DecimalSource source(seed);
    int failures = 0;
    for (long long i = 0; i < count && failures < 20; ++i) {
        const DecimalSource::Decimal d = source.next();
        const std::string text = std::to_string(d.digits) + "e" + std::to_string(d.power);
        const long double native = std::strtold(text.c_str(), nullptr);
        const SoftExtended soft = decimalToSoftExtended(false, d.digits, d.power);
        if (!sameBits(native, soft)) {
            ++failures;
            ADD_FAILURE() << text << ": strtold " << describe(bitsOf(native)) << ", software "
                          << describe(soft.toX87Bits());
        }
    }
}

TEST(SoftExtended, ConvertsDecimalsNearRoundingBoundariesLikeStrtold) {
    if (!kHaveX87) {
        GTEST_SKIP() << "long double is not the x87 format here: nothing to compare with";
    }
    const long long rounds = differentialRounds();
    compareDecimals(rounds == 0 ? 10'000 : rounds * 10'000, 5);
}

}  // namespace
}  // namespace numenhold
