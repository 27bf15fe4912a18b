// How a program run ends: the player's quit, an arithmetic failure with its one-line report, or
// the keys running out. Each is an exception that unwinds through the waiting tasks to the
// program run (runProgram), so nothing below it ever calls exit().
#pragma once

#include "numerics/arithmetic_error.hpp"

namespace numenhold {

class Console;

// The player chose to end the program.
struct ProgramEnded {};

// Standard input ended while a question waited; the run ends as after a quit.
struct InputEnded {};

// Ends the program run at once: nothing is written and the screen keeps its content.
[[noreturn]] void endProgram();

// Writes "Error <n> at pgm-ctr: <location>" on the line below the cursor, without a line end.
void writeErrorReport(Console& console, const ArithmeticError& error);

}  // namespace numenhold
