#include "console/program_end.hpp"

#include <string>

#include "console/console.hpp"

namespace numenhold {

void endProgram() {
    throw ProgramEnded{};
}

void writeErrorReport(Console& console, const ArithmeticError& error) {
    Screen& screen = console.screen();
    screen.endLine();
    screen.writeText("Error");
    screen.writeText(" " + std::to_string(error.errorNumber));
    screen.writeText(" at pgm-ctr:");
    screen.writeText(" " + std::to_string(error.location));
}

}  // namespace numenhold
