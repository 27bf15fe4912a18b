/*
 * Checks where the arithmetic error report lands: on the row below the cursor's, with the cursor
 * left right behind its text.
 */
#include "console/program_end.hpp"

#include <gtest/gtest.h>

#include "support/test_console.hpp"

namespace numenhold {
namespace {

TEST(ErrorReport, StartsBelowTheCursorLineAndEndsWithoutLineEnd) {
    testing::TestConsole t;
    t.screen.printText("? 1");
    t.screen.endLine();
    writeErrorReport(t.console, ArithmeticError{11, 57});
    EXPECT_EQ(t.screen.rowText(1), "? 1");
    EXPECT_EQ(t.screen.rowText(2), "");
    EXPECT_EQ(t.screen.rowText(3), "Error 11 at pgm-ctr: 57");
    EXPECT_EQ(t.screen.cursorRow(), 3);
    EXPECT_EQ(t.screen.cursorColumn(), 24);
}

TEST(ErrorReport, IsWrittenWithoutTheFitRule) {
    testing::TestConsole t;
    t.screen.endLine();
    // The dashes leave ten columns on row 2, too few for the report's 21 characters, yet it must
    // start on row 3 and no further down.
    t.screen.writeText(std::string(70, '-'));
    writeErrorReport(t.console, ArithmeticError{6, 1});
    EXPECT_EQ(t.screen.rowText(3), "Error 6 at pgm-ctr: 1");
}

}  // namespace
}  // namespace numenhold
