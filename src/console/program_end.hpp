// How a program run ends: the player's quit, an arithmetic failure with its one-line report, or
// the keys running out. Each is an exception that unwinds to the program entry, so nothing
// below it ever calls exit().
#pragma once

namespace numenhold {

class Console;

// An arithmetic failure that no rule of the game handles. Thrown at the end of the failing
// statement; the program entry writes the report and ends the run.
struct ArithmeticError {
    static constexpr int kInvalidOperation = 5;
    static constexpr int kOverflow = 6;
    static constexpr int kDivisionByZero = 11;

    int errorNumber;
    int location;
};

// The player chose to end the program.
struct ProgramEnded {};

// Standard input ended while a question waited; the run ends as after a quit.
struct InputEnded {};

// Ends the program run at once: nothing is written and the screen keeps its content.
[[noreturn]] void endProgram();

// Writes "Error <n> at pgm-ctr: <location>" on the line below the cursor, without a line end.
void writeErrorReport(Console& console, const ArithmeticError& error);

}  // namespace numenhold
