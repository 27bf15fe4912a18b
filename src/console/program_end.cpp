#include "console/program_end.hpp"

#include <string>

#include "console/console.hpp"

namespace numenhold {

void endProgram() {
    throw ProgramEnded{};
}

namespace {

// A number after a blank, written out in one piece: " 11", never a padded field. Appending
// to the blank, rather than adding the blank in front of a temporary, also keeps GCC 12's
// -Wrestrict at -O3 from seeing an overlap that cannot happen.
std::string blankThen(int number) {
    std::string text(" ");
    text += std::to_string(number);
    return text;
}

}  // namespace

void writeErrorReport(Console& console, const ArithmeticError& error) {
    Screen& screen = console.screen();
    screen.endLine();
    screen.writeText("Error");
    screen.writeText(blankThen(error.errorNumber));
    screen.writeText(" at pgm-ctr:");
    screen.writeText(blankThen(error.location));
}

}  // namespace numenhold
