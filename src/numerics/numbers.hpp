// Layer numerics: the arithmetic of the game, with no dependency on any other layer.
//
// The numeric rules every formula of the game follows: fields are single precision, formulas are
// evaluated in extended precision, and a value is rounded to single precision only when stored.
#pragma once

#include <cfloat>
#include <cmath>
#include <limits>

#include "numerics/soft_extended.hpp"

namespace numenhold {

// Every formula runs in the x87 extended format: 64-bit significand, round to nearest, ties to
// even. Where long double is that format (x86-64, 32-bit x86) it is used directly; elsewhere, or
// with NUMENHOLD_SOFT_EXTENDED, the software type with the same results takes its place. The
// build picks it (CMakeLists.txt); game code is written so that it compiles with either.
#if !defined(NUMENHOLD_SOFT_EXTENDED)
#error "NUMENHOLD_SOFT_EXTENDED must be defined, to 1 for the software type or to 0"
#endif
#if NUMENHOLD_SOFT_EXTENDED
using Extended = SoftExtended;
#else
using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64 &&
                  std::numeric_limits<Extended>::max_exponent == 16384,
              "long double is not the x87 extended format: build with NUMENHOLD_SOFT_EXTENDED");
#endif
static_assert(std::numeric_limits<float>::is_iec559, "float must be IEEE single precision");

inline constexpr float kFMax = FLT_MAX;

// The value of a software extended number as an Extended: the same value, bit for bit.
inline Extended fromSoft(const SoftExtended& value) {
    return static_cast<Extended>(value);
}

#if NUMENHOLD_SOFT_EXTENDED
inline bool signBit(const Extended& x) {
    return x.signBit();
}
inline bool isNaN(const Extended& x) {
    return x.isNaN();
}
// x * 2^power.
inline Extended timesPowerOfTwo(const Extended& x, int power) {
    return x.timesPowerOfTwo(power);
}
#else
inline bool signBit(Extended x) {
    return std::signbit(x);
}
inline bool isNaN(Extended x) {
    return std::isnan(x);
}
inline Extended timesPowerOfTwo(Extended x, int power) {
    return std::ldexp(x, power);
}
#endif

// Rounds an extended value to single precision for storing into a field. A value whose
// magnitude would round beyond the single range is held at FMAX with its sign: the world may
// grow without bound (an unfought fire, a tree plague, a typed "1E40"), and the game goes on.
inline float store(const Extended& value) {
    const float rounded = static_cast<float>(value);
    if (rounded > kFMax) {
        return kFMax;
    }
    if (rounded < -kFMax) {
        return -kFMax;
    }
    return rounded;
}

// The largest whole number not greater than x; exact, and still extended until stored. Inline
// and without a library call: the plague's victim rolls take it millions of times in a turn.
#if NUMENHOLD_SOFT_EXTENDED
inline Extended floorOf(const Extended& x) {
    return x.floor();
}
#else
inline Extended floorOf(Extended x) {
    if (!(x > -0x1p63L && x < 0x1p63L)) {
        return x;  // already whole (or not a number)
    }
    Extended whole = static_cast<Extended>(static_cast<long long>(x));  // toward zero
    if (whole > x) {
        whole -= 1;
    }
    // Keep the sign of a zero as floor does: floor(-0) is -0, floor(0.5) is +0.
    return whole == 0 ? (x == 0 ? x : 0.0L) : whole;
}
#endif

// Rounds to the nearest whole number, ties to even (2.5 -> 2, 3.5 -> 4).
Extended roundHalfEven(const Extended& x);

// The whole quotient of the two operands, each first rounded to a whole number with ties to
// even. A divisor that rounds to 0 is a division by zero (arithmetic error 11), reported at the
// given statement location.
Extended intQuotient(const Extended& dividend, const Extended& divisor, int location = 0);

}  // namespace numenhold
