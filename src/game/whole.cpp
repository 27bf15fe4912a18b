/*
 * Does exact integer arithmetic on six 32-bit limbs, least significant first, with negative values
 * in two's complement. A count comes in from a single through fromFloat, passes through sums,
 * products and floor divisions without rounding, and is rounded only when toFloat turns it back.
 * Multiplication and division work on the magnitude and restore the sign afterwards, so both rest
 * on negation, which rests on addition. A carry out of the top limb is dropped without a report,
 * so callers must keep results within 192 bits.
 */
#include "game/whole.hpp"

#include <bit>
#include <cmath>

namespace numenhold {

// An infinity equals its own truncation, so it needs the separate finiteness test.
bool isWhole(float value) {
    return std::isfinite(value) && std::trunc(value) == value;
}

Whole Whole::fromFloat(float wholeValue) {
    const std::uint32_t bits = bitCast<std::uint32_t>(wholeValue);
    const int biasedExponent = static_cast<int>((bits >> 23) & 0xFF);
    if (biasedExponent == 0) {
        return Whole{};  // zero; a whole subnormal does not exist
    }
    // value = significand * 2^shift, with a 24-bit significand.
    const std::uint32_t significand = (bits & 0x7FFFFF) | 0x800000;
    // For 5.0f the biased exponent is 129, so shift is -21 and 0xA00000 >> 21 gives 5. A fraction
    // would lose its low bits here, hence the need for a whole argument.
    const int shift = biasedExponent - 127 - 23;
    Whole result;
    if (shift <= 0) {
        result = Whole{static_cast<std::int64_t>(significand >> -shift)};
    } else {
        result.limbs_[0] = significand;
        for (int i = 0; i < shift; ++i) {
            result = result * 2u;
        }
    }
    return (bits >> 31) != 0 ? -result : result;
}

float Whole::toFloat() const {
    if (negative()) {
        return -(-*this).toFloat();
    }
    int top = -1;  // index of the highest set bit
    for (int limb = kLimbs - 1; limb >= 0 && top < 0; --limb) {
        if (limbs_[limb] != 0) {
            top = limb * 32 + 31 - std::countl_zero(limbs_[limb]);
        }
    }
    if (top < 0) {
        return 0.0f;
    }
    auto bit = [&](int index) { return (limbs_[index / 32] >> (index % 32)) & 1u; };
    if (top < 24) {
        return static_cast<float>(limbs_[0]);  // exact
    }
    // Keep the 24 highest bits; round on the rest, a half going to the even significand.
    std::uint64_t significand = 0;
    for (int i = top; i > top - 24; --i) {
        significand = (significand << 1) | bit(i);
    }
    // For 16777219, top is 24 and dropped is 1: the kept 8388609 is odd and the dropped bit is a
    // half, so it rounds up to 8388610, giving 16777220.
    const int dropped = top - 23;
    const bool half = bit(dropped - 1) != 0;
    bool sticky = false;
    for (int i = dropped - 2; i >= 0 && !sticky; --i) {
        sticky = bit(i) != 0;
    }
    if (half && (sticky || (significand & 1u) != 0)) {
        ++significand;
    }
    const Extended magnitude = timesPowerOfTwo(Extended(significand), dropped);
    return store(magnitude);  // exact unless beyond the single range, where it holds at FMAX
}

Whole operator+(Whole a, const Whole& b) {
    std::uint64_t carry = 0;
    for (int i = 0; i < Whole::kLimbs; ++i) {
        const std::uint64_t sum = std::uint64_t{a.limbs_[i]} + b.limbs_[i] + carry;
        a.limbs_[i] = static_cast<std::uint32_t>(sum);
        carry = sum >> 32;
    }
    return a;
}

// Inverts every limb and adds one; for zero the carry runs off the top limb and leaves zero.
Whole Whole::operator-() const {
    Whole inverted;
    for (int i = 0; i < kLimbs; ++i) {
        inverted.limbs_[i] = ~limbs_[i];
    }
    return inverted + Whole{1};
}

Whole operator*(Whole a, std::uint32_t factor) {
    const bool negative = a.negative();
    if (negative) {
        a = -a;
    }
    std::uint64_t carry = 0;
    for (int i = 0; i < Whole::kLimbs; ++i) {
        const std::uint64_t product = std::uint64_t{a.limbs_[i]} * factor + carry;
        a.limbs_[i] = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    return negative ? -a : a;
}

// Long division from the top limb down: the remainder stays below the divisor, so each partial
// quotient fits in 32 bits. -7 by 2 gives magnitude 3, remainder 1, hence -4.
Whole floorDiv(const Whole& a, std::uint32_t divisor) {
    const bool negative = a.negative();
    Whole magnitude = negative ? -a : a;
    std::uint64_t remainder = 0;
    for (int i = Whole::kLimbs - 1; i >= 0; --i) {
        const std::uint64_t current = (remainder << 32) | magnitude.limbs_[i];
        magnitude.limbs_[i] = static_cast<std::uint32_t>(current / divisor);
        remainder = current % divisor;
    }
    if (!negative) {
        return magnitude;
    }
    // -(q) when exact, -(q + 1) otherwise: toward minus infinity.
    return remainder == 0 ? -magnitude : -(magnitude + Whole{1});
}

std::strong_ordering operator<=>(const Whole& a, const Whole& b) {
    if (a.negative() != b.negative()) {
        return a.negative() ? std::strong_ordering::less : std::strong_ordering::greater;
    }
    // With equal signs, two's-complement limbs compared as unsigned from the top already give the
    // numeric order, for negatives too.
    for (int i = Whole::kLimbs - 1; i >= 0; --i) {
        if (a.limbs_[i] != b.limbs_[i]) {
            return a.limbs_[i] <=> b.limbs_[i];
        }
    }
    return std::strong_ordering::equal;
}

}  // namespace numenhold
