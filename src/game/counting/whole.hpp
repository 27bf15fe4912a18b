// Exact whole numbers for the counting loops computed in closed form. A count can be any whole
// single-precision value (up to FMAX, about 2^128), and a loop's sums and products of such
// counts need a few bits more, so this is a 192-bit two's-complement integer with just the
// operations those loops use. Converting back to single precision rounds once, to nearest with
// ties to even, and holds values beyond the single range at FMAX.
#pragma once

#include <array>
#include <bit>
#include <compare>
#include <cstdint>
#include <initializer_list>

#include "numerics/numbers.hpp"

namespace numenhold {

class Whole {
  public:
    constexpr Whole() = default;
    constexpr Whole(std::int64_t value) {  // small constants convert implicitly
        const std::uint64_t fill = value < 0 ? ~std::uint64_t{0} : 0u;
        limbs_ = {static_cast<std::uint64_t>(value), fill, fill};
    }

    // The exact value of a single that holds a whole number.
    static Whole fromFloat(float wholeValue);

    // Rounded once to single precision (ties to even), held at FMAX beyond the single range.
    float toFloat() const;

    friend Whole operator+(Whole a, const Whole& b);
    friend Whole operator-(Whole a, const Whole& b) { return a + (-b); }
    Whole operator-() const;
    friend Whole operator*(Whole a, std::uint32_t factor);
    // Division by a positive divisor, rounding toward minus infinity.
    friend Whole floorDiv(const Whole& a, std::uint32_t divisor);

    friend std::strong_ordering operator<=>(const Whole& a, const Whole& b);
    friend bool operator==(const Whole& a, const Whole& b) {
        return a.limbs_[0] == b.limbs_[0] && a.limbs_[1] == b.limbs_[1] &&
               a.limbs_[2] == b.limbs_[2];
    }

    bool negative() const { return (limbs_[kLimbs - 1] >> 63) != 0; }

  private:
    static constexpr int kLimbs = 3;
    std::array<std::uint64_t, kLimbs> limbs_{};
};

inline Whole min(const Whole& a, const Whole& b) {
    return b < a ? b : a;
}
inline Whole max(const Whole& a, const Whole& b) {
    return a < b ? b : a;
}

// The operations every closed form makes many times, inline.

inline Whole Whole::fromFloat(float wholeValue) {
    const std::uint32_t bits = bitCast<std::uint32_t>(wholeValue);
    const int biasedExponent = static_cast<int>((bits >> 23) & 0xFF);
    if (biasedExponent == 0) {
        return Whole{};  // zero; a whole subnormal does not exist
    }
    // value = significand * 2^shift, with a 24-bit significand.
    const std::uint64_t significand = (bits & 0x7FFFFF) | 0x800000;
    const int shift = biasedExponent - 127 - 23;
    Whole result;
    if (shift <= 0) {
        result.limbs_[0] = significand >> -shift;
    } else {
        // The significand moved up by `shift` bits (at most 104) spans at most two limbs.
        const int limb = shift / 64;
        const int within = shift % 64;
        result.limbs_[limb] = significand << within;
        if (within > 40) {
            result.limbs_[limb + 1] = significand >> (64 - within);
        }
    }
    return (bits >> 31) != 0 ? -result : result;
}

inline Whole operator+(Whole a, const Whole& b) {
    std::uint64_t carry = 0;
    for (int i = 0; i < Whole::kLimbs; ++i) {
        const std::uint64_t partial = a.limbs_[i] + b.limbs_[i];
        const std::uint64_t sum = partial + carry;
        carry = (partial < a.limbs_[i] ? 1u : 0u) + (sum < partial ? 1u : 0u);
        a.limbs_[i] = sum;
    }
    return a;
}

inline Whole Whole::operator-() const {
    Whole negated;
    std::uint64_t carry = 1;
    for (int i = 0; i < kLimbs; ++i) {
        const std::uint64_t inverted = ~limbs_[i];
        negated.limbs_[i] = inverted + carry;
        carry = negated.limbs_[i] < inverted ? 1u : 0u;
    }
    return negated;
}

inline std::strong_ordering operator<=>(const Whole& a, const Whole& b) {
    if (a.negative() != b.negative()) {
        return a.negative() ? std::strong_ordering::less : std::strong_ordering::greater;
    }
    for (int i = Whole::kLimbs - 1; i >= 0; --i) {
        if (a.limbs_[i] != b.limbs_[i]) {
            return a.limbs_[i] <=> b.limbs_[i];
        }
    }
    return std::strong_ordering::equal;
}

// True for a single that holds a whole number (every single of 2^23 or more does).
bool isWhole(float value);

// --- The same model in 64-bit integers, when every value is a whole number below 2^24 in
// magnitude: the loops' sums and products of such values stay far below 2^63.
using Small = std::int64_t;

inline bool allSmall(std::initializer_list<float> values) {
    for (float value : values) {
        if (!(value > -16777216.0f && value < 16777216.0f)) {
            return false;
        }
    }
    return true;
}

template <typename Number>
Number exactOf(float wholeValue);
template <>
inline Whole exactOf<Whole>(float wholeValue) {
    return Whole::fromFloat(wholeValue);
}
template <>
inline Small exactOf<Small>(float wholeValue) {
    return static_cast<Small>(wholeValue);
}

inline float roundedToField(const Whole& value) {
    return value.toFloat();
}
// Exact below 2^24; beyond, rounded to nearest with ties to even, as Whole::toFloat does.
inline float roundedToField(Small value) {
    return static_cast<float>(value);
}

inline Small min(Small a, Small b) {
    return b < a ? b : a;
}
inline Small max(Small a, Small b) {
    return a < b ? b : a;
}
inline Small floorDiv(Small a, std::uint32_t divisor) {
    const Small d = divisor;
    const Small quotient = a / d;
    return (a % d != 0 && a < 0) ? quotient - 1 : quotient;
}

}  // namespace numenhold
