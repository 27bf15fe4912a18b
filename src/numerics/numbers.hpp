// Layer numerics: the arithmetic of the game, with no dependency on any other layer.
//
// The numeric rules every formula of the game follows: fields are single precision, formulas are
// evaluated in extended precision, and a value is rounded to single precision only when stored.
#pragma once

#include <cfloat>
#include <limits>

namespace numenhold {

// Every formula runs in the x87 extended format: 64-bit significand, round to nearest, ties to
// even. The build refuses a platform where long double is anything else.
using Extended = long double;
#ifndef NUMENHOLD_ANY_LONG_DOUBLE
static_assert(std::numeric_limits<Extended>::digits == 64,
              "long double must have a 64-bit significand (x86-64 extended precision)");
#endif
static_assert(std::numeric_limits<float>::is_iec559, "float must be IEEE single precision");

inline constexpr float kFMax = FLT_MAX;

// Rounds an extended value to single precision for storing into a field. A value whose
// magnitude would round beyond the single range is held at FMAX with its sign: the world may
// grow without bound (an unfought fire, a tree plague, a typed "1E40"), and the game goes on.
inline float store(Extended value) {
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

// Rounds to the nearest whole number, ties to even (2.5 -> 2, 3.5 -> 4).
Extended roundHalfEven(Extended x);

// The whole quotient of the two operands, each first rounded to a whole number with ties to
// even. A divisor that rounds to 0 is a division by zero (arithmetic error 11), reported at the
// given statement location.
Extended intQuotient(Extended dividend, Extended divisor, int location = 0);

// A comparison used as a number: -1 when it holds, 0 when it does not.
constexpr Extended asNumber(bool holds) {
    return holds ? -1.0L : 0.0L;
}

}  // namespace numenhold
