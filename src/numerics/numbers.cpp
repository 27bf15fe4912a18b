#include "numerics/numbers.hpp"

#include <cmath>

#include "numerics/arithmetic_error.hpp"

namespace numenhold {

Extended roundHalfEven(Extended x) {
    // nearbyint follows the current rounding mode, which the program never changes from
    // round-to-nearest-even.
    return std::nearbyint(x);
}

Extended intQuotient(Extended dividend, Extended divisor, int location) {
    const Extended a = roundHalfEven(dividend);
    const Extended b = roundHalfEven(divisor);
    if (b == 0) {
        throw ArithmeticError{ArithmeticError::kDivisionByZero, location};
    }
    return std::trunc(a / b);
}

}  // namespace numenhold
