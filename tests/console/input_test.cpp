/*
 * Types bytes into the line editor and checks the number read, the echoed row and the cursor. When
 * the bytes run out before Enter, run throws InputEnded, which lets a test inspect the screen in
 * the middle of a line.
 */
#include <gtest/gtest.h>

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
    // The second line yields 1 and the rest of it is dropped, so the third call gets 7 and not 2.
    TestConsole t("\n1,2,3\n7\n");
    EXPECT_EQ(t.run(t.console.inputNumber()), 0);
    EXPECT_EQ(t.run(t.console.inputNumber()), 1);
    EXPECT_EQ(t.run(t.console.inputNumber()), 7);
}

TEST(LineEditor, BackspaceAndLeftRemoveTheLastCharacter) {
    // Backspace and Left take away the 3 and the 2, and the four deletes remove 9 and 1 with two
    // to spare. The literal is split because a hex escape would swallow the 5.
    TestConsole t(
        "\b123\b\x1b[D9\x7f\x7f\x7f\x7f"
        "5\n");
    EXPECT_EQ(t.run(t.console.inputNumber()), 5);
    EXPECT_EQ(t.screen.rowText(1), "? 5");
}

TEST(LineEditor, EscapeBlanksEverythingTyped) {
    TestConsole t("123\x1b");
    t.bytes.append("\x1b");  // on an empty buffer: ignored
    t.bytes.append("\n");
    EXPECT_EQ(t.run(t.console.inputNumber()), 0);
    EXPECT_EQ(t.screen.rowText(1), "?");
}

TEST(LineEditor, EscapeLeavesTheCursorRightAfterThePrompt) {
    TestConsole t("123\x1b");
    EXPECT_THROW(t.run(t.console.inputNumber()), InputEnded);
    EXPECT_EQ(t.screen.cursorRow(), 1);
    EXPECT_EQ(t.screen.cursorColumn(), 3);
}

TEST(LineEditor, TypingPastColumn80WrapsToTheNextRow) {
    // The prompt takes two columns, so 78 digits fill the row and the 79th wraps.
    TestConsole t(std::string(79, '1'));
    EXPECT_THROW(t.run(t.console.inputNumber()), InputEnded);
    EXPECT_EQ(t.screen.rowText(1), "? " + std::string(78, '1'));
    EXPECT_EQ(t.screen.rowText(2), "1");
    EXPECT_EQ(t.screen.cursorRow(), 2);
    EXPECT_EQ(t.screen.cursorColumn(), 2);
}

TEST(LineEditor, BackspaceFromColumnOneGoesToColumn80OfTheRowAbove) {
    TestConsole t(std::string(79, '2') + "\b\b");
    EXPECT_THROW(t.run(t.console.inputNumber()), InputEnded);
    EXPECT_EQ(t.screen.cursorRow(), 1);
    EXPECT_EQ(t.screen.cursorColumn(), 80);
    EXPECT_EQ(t.screen.rowText(1), "? " + std::string(77, '2'));
    EXPECT_EQ(t.screen.rowText(2), "");
}

TEST(LineEditor, LineFilledExactlyToColumn80LeavesAnEmptyLine) {
    // Filling column 80 already moves the cursor to row 2, and Enter then ends that empty row.
    TestConsole t(std::string(78, '3') + "\n");
    t.run(t.console.inputNumber());
    EXPECT_EQ(t.screen.rowText(2), "");
    EXPECT_EQ(t.screen.cursorRow(), 3);
}

TEST(LineEditor, The255thCharacterIsTheLastStoredOrEchoed) {
    // 254 zeros and the 1 make 255 characters, so the 2 is the 256th.
    TestConsole t(std::string(254, '0') + "12" + "\n");
    EXPECT_EQ(t.run(t.console.inputNumber()), 1);  // the 2 was refused
    TestConsole full(std::string(255, '0') + "9\b7\n");
    EXPECT_EQ(full.run(full.console.inputNumber()), 7);  // Backspace still works on a full buffer
}

TEST(LineEditor, KeysWithoutCharacterStoreAndEchoCodeZero) {
    TestConsole t(
        "1\x1b[A"
        "2\n");
    // The code zero stays in the line and stops the number there, so the result is 1 and not 12.
    EXPECT_EQ(t.run(t.console.inputNumber()), 1);
    EXPECT_EQ(t.screen.rowText(1), "? 1 2");
    EXPECT_EQ(t.screen.cell(1, 4), 0);
}

TEST(LineEditor, ControlCharactersAreStoredLikeAnyOther) {
    TestConsole t(
        "\x03"
        "5\n");
    EXPECT_EQ(t.run(t.console.inputNumber()), 0);
    EXPECT_EQ(t.screen.rowText(1), "? ?5");
}

}  // namespace
}  // namespace numenhold
