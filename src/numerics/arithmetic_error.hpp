// An arithmetic failure that no rule of the game handles: what the numeric rules throw, and
// what the program entry reports on the screen before it ends the run.
#pragma once

namespace numenhold {

// Thrown at the end of the failing statement, so that the report names it.
struct ArithmeticError {
    static constexpr int kOverflow = 6;
    static constexpr int kDivisionByZero = 11;

    int errorNumber;
    int location;
};

}  // namespace numenhold
