// From a decimal number to the extended format, rounded once (to nearest, ties to even) from its
// exact value, subnormals included: what a correctly rounding strtold gives on the x87, on every
// machine.
#pragma once

#include <cstdint>

#include "numerics/soft_extended.hpp"

namespace numenhold {

// (-1 if negative) * digits * 10^powerOfTen.
SoftExtended decimalToSoftExtended(bool negative, std::uint64_t digits, int powerOfTen);

}  // namespace numenhold
