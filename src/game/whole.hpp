// Exact whole numbers for the counting loops computed in closed form. A count can be any whole
// single-precision value (up to FMAX, about 2^128), and a loop's sums and products of such
// counts need a few bits more, so this is a 192-bit two's-complement integer with just the
// operations those loops use. Converting back to single precision rounds once, to nearest with
// ties to even, and holds values beyond the single range at FMAX.
#pragma once

#include <array>
#include <compare>
#include <cstdint>

#include "numerics/numbers.hpp"

namespace numenhold {

class Whole {
  public:
    constexpr Whole() = default;
    constexpr Whole(std::int64_t value) {  // small constants convert implicitly
        const std::uint64_t bits = static_cast<std::uint64_t>(value);
        const std::uint32_t fill = value < 0 ? 0xFFFFFFFFu : 0u;
        limbs_ = {static_cast<std::uint32_t>(bits),
                  static_cast<std::uint32_t>(bits >> 32),
                  fill,
                  fill,
                  fill,
                  fill};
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
    friend bool operator==(const Whole& a, const Whole& b) = default;

    bool negative() const { return (limbs_[kLimbs - 1] & 0x80000000u) != 0; }

  private:
    static constexpr int kLimbs = 6;
    std::array<std::uint32_t, kLimbs> limbs_{};
};

inline Whole min(const Whole& a, const Whole& b) {
    return b < a ? b : a;
}
inline Whole max(const Whole& a, const Whole& b) {
    return a < b ? b : a;
}

// True for a single that holds a whole number (every single of 2^23 or more does).
bool isWhole(float value);

}  // namespace numenhold
