/*
 * Checks where output lands on the 80-column screen and when its window scrolls. printText and
 * printNumber first move an item that wouldn't fit to the next line, while writeText starts at the
 * cursor and wraps. Rows 1 to 24 scroll, and filling the last cell of row 24 puts the scroll off
 * until something more is written.
 */
#include "console/screen.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/test_console.hpp"

namespace numenhold {
namespace {

using testing::TestConsole;

// Counts from column 1, so the cursor must be at the start of a row. writeText keeps the fit rule
// out of the setup.
void moveToColumn(Screen& screen, int column) {
    screen.writeText(std::string(static_cast<std::size_t>(column - 1), 'x'));
}

TEST(FitRule, NumberThatWouldCrossColumn80StartsOnTheNextLine) {
    TestConsole t;
    // A number takes a leading and a trailing blank, so 1234 needs six columns. From column 76
    // just five are left; from column 75, in the next test, exactly six.
    moveToColumn(t.screen, 76);
    t.screen.printNumber(1234);
    EXPECT_EQ(t.screen.cursorRow(), 2);
    EXPECT_EQ(t.screen.rowText(2), " 1234");
    EXPECT_EQ(t.screen.cursorColumn(), 7);
}

TEST(FitRule, NumberOfExactlyTheRemainingWidthFitsAndMovesTheCursorOn) {
    TestConsole t;
    moveToColumn(t.screen, 75);
    t.screen.printNumber(1234);
    EXPECT_EQ(t.screen.rowText(1), std::string(74, 'x') + " 1234");
    EXPECT_EQ(t.screen.cursorRow(), 2);
    EXPECT_EQ(t.screen.cursorColumn(), 1);
    t.screen.endLine();  // leaves an empty line
    EXPECT_EQ(t.screen.cursorRow(), 3);
}

TEST(FitRule, LongTextIsNeverMovedAndWraps) {
    TestConsole t;
    moveToColumn(t.screen, 10);
    // Text longer than a row fits nowhere, so it starts in place: 71 characters up to column 80
    // and 10 below.
    t.screen.printText(std::string(81, 'a'));
    EXPECT_EQ(t.screen.rowText(1), std::string(9, 'x') + std::string(71, 'a'));
    EXPECT_EQ(t.screen.rowText(2), std::string(10, 'a'));
}

TEST(FitRule, TextWithLeadingBlankMovesAsAWhole) {
    TestConsole t;
    moveToColumn(t.screen, 70);
    // The text needs 13 columns and 11 are left. Its leading blank moves along and isn't dropped.
    t.screen.printText(" health left.");
    EXPECT_EQ(t.screen.rowText(2), " health left.");
}

TEST(FitRule, EmptyTextNeverEndsTheLine) {
    TestConsole t;
    moveToColumn(t.screen, 80);
    t.screen.writeText("y");  // line-full is not involved: row 1 fills and the cursor wraps
    t.screen.printText("");
    EXPECT_EQ(t.screen.cursorRow(), 2);
    EXPECT_EQ(t.screen.cursorColumn(), 1);
    t.screen.printText("");
    t.screen.endLine();
    EXPECT_EQ(t.screen.cursorRow(), 3);
}

TEST(Window, TwentyThreeFinishedLinesStayAndTheTwentyFourthScrolls) {
    TestConsole t;
    for (int line = 1; line <= 23; ++line) {
        t.screen.printText("line " + std::to_string(line));
        t.screen.endLine();
    }
    EXPECT_EQ(t.screen.rowText(1), "line 1");
    EXPECT_EQ(t.screen.cursorRow(), 24);
    t.screen.printText("line 24");
    t.screen.endLine();
    EXPECT_EQ(t.screen.rowText(1), "line 2");
    EXPECT_EQ(t.screen.rowText(23), "line 24");
    EXPECT_EQ(t.screen.rowText(24), "");
    EXPECT_EQ(t.screen.cursorRow(), 24);
    EXPECT_EQ(t.screen.rowText(25), "");
}

TEST(Window, LastCellOfRow24WaitsInLineFullStateUntilTheNextWrite) {
    TestConsole t;
    for (int line = 1; line <= 23; ++line) {
        t.screen.endLine();
    }
    t.screen.printText("top");
    t.screen.clearScreen();
    for (int line = 1; line < 24; ++line) {
        t.screen.printText(std::to_string(line));
        t.screen.endLine();
    }
    t.screen.writeText(std::string(80, 'z'));
    EXPECT_TRUE(t.screen.lineFull());
    EXPECT_EQ(t.screen.cursorRow(), 24);
    // Column 0 marks the line-full state, in which the cursor has no column of its own.
    EXPECT_EQ(t.screen.cursorColumn(), 0);
    EXPECT_EQ(t.screen.rowText(1), "1");  // not scrolled yet

    t.screen.writeText("next");
    EXPECT_FALSE(t.screen.lineFull());
    EXPECT_EQ(t.screen.rowText(1), "2");
    EXPECT_EQ(t.screen.rowText(23), std::string(80, 'z'));
    EXPECT_EQ(t.screen.rowText(24), "next");
}

TEST(Window, EndLineInLineFullStateLeavesAnEmptyLine) {
    TestConsole t;
    for (int line = 1; line < 24; ++line) {
        t.screen.endLine();
    }
    t.screen.writeText(std::string(80, 'z'));
    // The window scrolls twice here, once for the postponed wrap and once for the line end, which
    // takes the full row from 24 to 22.
    t.screen.endLine();
    EXPECT_EQ(t.screen.rowText(22), std::string(80, 'z'));
    EXPECT_EQ(t.screen.rowText(23), "");
    EXPECT_EQ(t.screen.cursorRow(), 24);
    EXPECT_EQ(t.screen.cursorColumn(), 1);
}

TEST(Window, WriteThatPassesRow24ScrollsAtOnceWhenMoreFollows) {
    TestConsole t;
    for (int line = 1; line < 24; ++line) {
        t.screen.endLine();
    }
    t.screen.writeText(std::string(81, 'w'));
    EXPECT_EQ(t.screen.rowText(23), std::string(80, 'w'));
    EXPECT_EQ(t.screen.rowText(24), "w");
    EXPECT_EQ(t.screen.cursorColumn(), 2);
}

TEST(Screen, ClearScreenBlanksEveryRowAndHomesTheCursor) {
    TestConsole t;
    t.screen.printText("something");
    t.screen.endLine();
    t.screen.clearScreen();
    EXPECT_EQ(t.rows(), std::string(25, '\n'));
    EXPECT_EQ(t.screen.cursorRow(), 1);
    EXPECT_EQ(t.screen.cursorColumn(), 1);
}

TEST(Screen, CellsShowCodeZeroAsBlankAndOtherCodesOutsideAsciiAsQuestionMark) {
    TestConsole t;
    // The explicit length keeps the zero byte from ending the string early. The cell stores code 0
    // itself, and just the row text turns it into a blank.
    t.screen.writeText(std::string("a\0b\x01\x7f\xff", 6));
    EXPECT_EQ(t.screen.rowText(1), "a b???");
    EXPECT_EQ(t.screen.cell(1, 2), 0);
}

}  // namespace
}  // namespace numenhold
