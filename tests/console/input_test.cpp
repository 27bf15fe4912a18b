/*
 * Feeds scripted keystrokes to the console's number prompt and checks both the value it returns
 * and what it leaves on the screen. Each test builds a TestConsole from a key string, runs
 * inputNumber through it, then reads rows, cells and the cursor, all counted from 1. Keys are
 * consumed in order, so a second question on the same console continues where the first stopped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "console/program_end.hpp"
#include "support/test_console.hpp"

namespace numenhold {
namespace {

using testing::TestConsole;

TEST(InputNumber, PromptEchoAndLineEnd) {
    TestConsole t("42\n");
    EXPECT_EQ(t.run(t.console.inputNumber()), 42);
    EXPECT_EQ(t.screen.rowText(1), "? 42");
    EXPECT_EQ(t.screen.cursorRow(), 2);
    EXPECT_EQ(t.screen.cursorColumn(), 1);
}

TEST(InputNumber, EmptyLineIsZeroAndNextQuestionReadsAFreshLine) {
    // The second question answers 1 from "1,2,3" and drops the rest of that line, so the third
    // reads 7, not 2.
    TestConsole t("\n1,2,3\n7\n");
    EXPECT_EQ(t.run(t.console.inputNumber()), 0);
    EXPECT_EQ(t.run(t.console.inputNumber()), 1);
    EXPECT_EQ(t.run(t.console.inputNumber()), 7);
}

// Keys typed at one question, and the screen they leave: its rows from the first down, one a
// line, and the cursor.
struct Typed {
    const char* what;
    std::string keys;
    std::optional<float> answer;  // nothing: the keys run out before an Enter
    std::string rows;
    int cursorRow;
    int cursorColumn;
};

std::string rowsFromTheTop(const Screen& screen, int count) {
    std::string rows;
    for (int row = 1; row <= count; ++row) {
        if (row > 1) {
            rows += '\n';
        }
        rows += screen.rowText(row);
    }
    return rows;
}

TEST(LineEditor, EditsAndEchoesWhatIsTyped) {
    // The prompt takes columns 1 and 2, so 78 digits reach column 80 and a 79th lands on row 2.
    // Literals are split after \x7f and \x03 because a following 5 would be read as part of the
    // hex escape.
    const Typed cases[] = {
        {"Backspace and Left remove the last character",
         "\b123\b\x1b[D9\x7f\x7f\x7f\x7f"
         "5\n",
         5, "? 5", 2, 1},
        // The second Escape, on an empty buffer, is ignored.
        {"Escape blanks everything typed", "123\x1b\x1b\n", 0, "?", 2, 1},
        {"Escape leaves the cursor right after the prompt", "123\x1b", std::nullopt, "?", 1, 3},
        {"typing past column 80 wraps to the next row", std::string(79, '1'), std::nullopt,
         "? " + std::string(78, '1') + "\n1", 2, 2},
        {"Backspace from column 1 goes to column 80 of the row above",
         std::string(79, '2') + "\b\b", std::nullopt, "? " + std::string(77, '2') + "\n", 1, 80},
        {"control characters are stored like any other",
         "\x03"
         "5\n",
         0, "? ?5", 2, 1},
    };
    for (const Typed& c : cases) {
        SCOPED_TRACE(c.what);
        TestConsole t(c.keys);
        // Tests whether an answer is present, not its value, so an expected 0 still takes this
        // branch.
        if (c.answer) {
            EXPECT_EQ(t.run(t.console.inputNumber()), *c.answer);
        } else {
            EXPECT_THROW(t.run(t.console.inputNumber()), InputEnded);
        }
        // One more than the line breaks, so a trailing break also checks that the row below is
        // blank.
        const auto lines = static_cast<int>(std::count(c.rows.begin(), c.rows.end(), '\n')) + 1;
        EXPECT_EQ(rowsFromTheTop(t.screen, lines), c.rows);
        EXPECT_EQ(t.screen.cursorRow(), c.cursorRow);
        EXPECT_EQ(t.screen.cursorColumn(), c.cursorColumn);
    }
}

TEST(LineEditor, LineFilledExactlyToColumn80LeavesAnEmptyLine) {
    TestConsole t(std::string(78, '3') + "\n");
    t.run(t.console.inputNumber());
    EXPECT_EQ(t.screen.rowText(2), "");
    EXPECT_EQ(t.screen.cursorRow(), 3);
}

TEST(LineEditor, The255thCharacterIsTheLastStoredOrEchoed) {
    TestConsole t(std::string(254, '0') + "12" + "\n");
    EXPECT_EQ(t.run(t.console.inputNumber()), 1);  // the 2 was refused
    // The 9 is refused, Backspace frees one place, and the 7 fills it.
    TestConsole full(std::string(255, '0') + "9\b7\n");
    EXPECT_EQ(full.run(full.console.inputNumber()), 7);  // Backspace still works on a full buffer
}

TEST(LineEditor, KeysWithoutCharacterStoreAndEchoCodeZero) {
    TestConsole t(
        "1\x1b[A"
        "2\n");
    EXPECT_EQ(t.run(t.console.inputNumber()), 1);
    EXPECT_EQ(t.screen.rowText(1), "? 1 2");
    EXPECT_EQ(t.screen.cell(1, 4), 0);
}

}  // namespace
}  // namespace numenhold
