// The console number format: a blank or "-", at most 7 significant digits, one trailing blank.
#pragma once

#include <string>

namespace numenhold {

// Formats a finite single-precision value, e.g. " 350 ", "-.5 ", " 1.234568E+7 ", " 1E-8 ".
// A value that is not finite is an overflow error (6): the game never stores one.
std::string formatNumber(float value);

}  // namespace numenhold
