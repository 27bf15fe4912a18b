// Turns the start of a typed line into a number. It never refuses: text that is not a number
// reads as 0, and everything after the number is ignored.
#pragma once

#include <string_view>

#include "numerics/numbers.hpp"

namespace numenhold {

// "12abc" -> 12, "1,2" -> 1, "-" -> -0, "2d3" -> 2000, "&HFFFF" -> -1, "1E4932" -> 2^127.
Extended readNumber(std::string_view line);

}  // namespace numenhold
