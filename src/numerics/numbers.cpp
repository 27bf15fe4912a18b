#include "numerics/numbers.hpp"

#include <cmath>

#include "numerics/arithmetic_error.hpp"

namespace numenhold {

Extended roundHalfEven(const Extended& x) {
#if NUMENHOLD_SOFT_EXTENDED
    return x.roundHalfEven();
#else
    // nearbyint follows the current rounding mode, which the program never changes from
    // round-to-nearest-even.
    return std::nearbyint(x);
#endif
}

Extended intQuotient(const Extended& dividend, const Extended& divisor, int location) {
    const Extended a = roundHalfEven(dividend);
    const Extended b = roundHalfEven(divisor);
    if (b == 0) {
        throw ArithmeticError{ArithmeticError::kDivisionByZero, location};
    }
#if NUMENHOLD_SOFT_EXTENDED
    return (a / b).trunc();
#else
    return std::trunc(a / b);
#endif
}

}  // namespace numenhold
