/*
 * Checks the escape sequences a renderer produces for a console screen, mostly by playing them
 * into a terminal emulator and comparing what it then shows with the screen model. The model is
 * changed through Screen, frame() turns the change since the previous frame into bytes, and the
 * emulator must receive those bytes in order, since a later frame builds on what earlier ones
 * left. Some tests also pin the exact bytes or a size limit, so that a needless full redraw fails
 * even when the picture is right. The last tests cover the fresh line below the picture and the
 * repaint into a caller's buffer.
 */
#include "platform/terminal_renderer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <span>
#include <string>

#include "console/screen.hpp"
#include "support/terminal_emulator.hpp"

namespace numenhold {
namespace {

using testing::TerminalEmulator;

// Ties a model, its renderer and an emulated terminal of the same size together. The renderer is
// declared before the screen because members are initialised in declaration order and the screen
// is built from it.
struct Drawn {
    explicit Drawn(int rows = 24, int columns = 80) : terminal(rows, columns) {
        renderer.setSize({rows, columns});
    }

    // Feeds each frame to the emulator before returning it, so a test can look at the bytes
    // without the terminal falling behind the renderer.
    std::string present() {
        std::string bytes = renderer.frame(screen);
        terminal.feed(bytes);
        return bytes;
    }

    // The terminal shows the model's window as far as it fits, and nothing else, with the
    // cursor at the console's cursor.
    void expectTerminalShowsScreen(int rows, int columns) const {
        for (int row = 1; row <= rows; ++row) {
            // Stays empty for rows below the window, which therefore have to be blank on a taller
            // terminal.
            std::string wanted;
            if (row <= kWindowRows) {
                wanted = screen.rowText(row).substr(
                    0, static_cast<std::size_t>(std::min(columns, kScreenColumns)));
                // For a row of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the
                // whole string is erased.
                wanted.erase(wanted.find_last_not_of(' ') + 1);
            }
            ASSERT_EQ(terminal.rowText(row), wanted) << "row " << row;
        }
        // The cursor is clamped to what the terminal has: with the model's cursor on row 24 and a
        // terminal of 10 rows it is expected on row 10.
        const int cursorColumn = screen.lineFull() ? kScreenColumns : screen.cursorColumn();
        EXPECT_EQ(terminal.cursorRow(), std::min(screen.cursorRow(), std::min(rows, kWindowRows)));
        EXPECT_EQ(terminal.cursorColumn(), std::min(cursorColumn, columns));
        // The streamed front() is evaluated only when the expectation fails, so it is not called
        // on an empty list.
        EXPECT_TRUE(terminal.problems().empty()) << terminal.problems().front();
        EXPECT_FALSE(terminal.autowrap());
        EXPECT_TRUE(terminal.cursorVisible());
    }

    TerminalRenderer renderer;
    Screen screen{renderer};
    TerminalEmulator terminal;
};

// Line i reads "You have i * 25 civilians.", which makes a misplaced row easy to spot. Every line
// is ended, so 23 lines leave the cursor on the blank row 24 with nothing scrolled, while 40 lines
// leave 18 to 40 on rows 1 to 23.
void fillWithStatusLines(Screen& screen, int lines) {
    screen.clearScreen();
    for (int i = 1; i <= lines; ++i) {
        screen.printText("You have");
        screen.printNumber(static_cast<float>(i * 25));
        screen.printText("civilians.");
        screen.endLine();
    }
}

TEST(TerminalRenderer, FirstFrameErasesTheTerminalAndDrawsWithAutowrapOff) {
    Drawn d;
    d.screen.clearScreen();
    d.screen.printText("Numenhold");
    d.screen.endLine();
    // In order: hide the cursor, autowrap off, erase, home, the text, row 2 column 1, show the
    // cursor. Autowrap is not switched on again, and later frames rely on that.
    EXPECT_EQ(d.present(), "\x1b[?25l\x1b[?7l\x1b[2J\x1b[HNumenhold\x1b[2H\x1b[?25h");
    EXPECT_EQ(d.present(), "");  // nothing changed, nothing written
}

TEST(TerminalRenderer, EchoOfAKeyIsThatCharacterAndBackspaceOneCellWithTwoMoves) {
    Drawn d;
    d.screen.clearScreen();
    d.screen.writeText("? ");
    d.present();
    d.screen.writeText("7");
    EXPECT_EQ(d.present(), "7");
    d.screen.eraseBack();
    // One step left, a blank over the 7, and one step left again because writing the blank moved
    // the cursor on.
    EXPECT_EQ(d.present(), "\x1b[D \x1b[D");
    d.expectTerminalShowsScreen(24, 80);
}

TEST(TerminalRenderer, EchoIntoColumn80MovesTheCursorToTheNextLineAbsolutely) {
    Drawn d;
    d.screen.clearScreen();
    d.screen.writeText(std::string(79, 'x'));
    d.present();
    d.screen.writeText("y");
    // The y is the 80th character. With autowrap off the terminal's cursor would stay in the last
    // column, so the move to row 2 has to be written out.
    EXPECT_EQ(d.present(), "y\x1b[2H");
    d.expectTerminalShowsScreen(24, 80);
}

TEST(TerminalRenderer, ClearScreenErasesOnceInsteadOfBlankingCellByCell) {
    Drawn d;
    fillWithStatusLines(d.screen, 20);
    d.present();
    d.screen.clearScreen();
    d.screen.printText("Numenhold");
    d.screen.endLine();
    // The autowrap sequence of the first frame is missing here because the mode is still off.
    EXPECT_EQ(d.present(), "\x1b[?25l\x1b[2J\x1b[HNumenhold\x1b[2H\x1b[?25h");
    d.expectTerminalShowsScreen(24, 80);
}

TEST(TerminalRenderer, ScrollMovesTheTerminalAndDrawsOnlyTheNewLine) {
    Drawn d;
    fillWithStatusLines(d.screen, 23);
    d.present();
    d.screen.printText("the last line");
    d.screen.endLine();  // scrolls the window
    const std::string bytes = d.present();
    // Redrawing the 23 shifted lines would take hundreds of bytes; the new text itself is 13.
    EXPECT_LE(bytes.size(), 40u) << bytes;
    // The literal is split because D is a hex digit and would otherwise be read as part of the
    // \x1b escape. ESC D moves down a line and scrolls at the bottom.
    EXPECT_NE(bytes.find("\x1b"
                         "D"),
              std::string::npos);
    d.expectTerminalShowsScreen(24, 80);
}

TEST(TerminalRenderer, ScrollOnATallTerminalLeavesEverythingBelowTheWindowBlank) {
    Drawn d(40, 120);
    fillWithStatusLines(d.screen, 23);
    d.present();
    // Three scrolls fall between two frames and have to come out as one short update. The window
    // ends at row 24, so rows 25 to 40 must stay blank.
    for (int i = 0; i < 3; ++i) {
        d.screen.printText("more");
        d.screen.endLine();
    }
    EXPECT_LE(d.present().size(), 60u);
    d.expectTerminalShowsScreen(40, 120);
}

TEST(TerminalRenderer, SmallTerminalShowsWhatFitsAndAFullRepaintFollowsGrowth) {
    Drawn d;
    fillWithStatusLines(d.screen, 22);
    d.present();

    d.renderer.setSize({10, 20});
    d.renderer.repaintAll();
    d.terminal.resize(10, 20);
    // A new emulator has seen none of the earlier frames, so it shows the right text only if this
    // frame draws everything. Twenty columns cut "You have 25 civilians." just before its last
    // letter.
    TerminalEmulator small(10, 20);
    small.feed(d.renderer.frame(d.screen));
    EXPECT_EQ(small.rowText(1), "You have 25 civilian");
    EXPECT_EQ(small.rowText(10), "You have 250 civilia");
    EXPECT_EQ(small.cursorRow(), 10);
    EXPECT_TRUE(small.problems().empty());

    d.renderer.setSize({24, 80});
    d.renderer.repaintAll();
    TerminalEmulator grown(24, 80);
    // The small frame never went to this terminal, so it is replaced by a blank one before the
    // full repaint is presented.
    d.terminal = grown;
    d.present();
    d.expectTerminalShowsScreen(24, 80);
}

TEST(TerminalRenderer, SizeZeroCountsAs80By25) {
    TerminalRenderer renderer;
    renderer.setSize({0, 0});
    EXPECT_EQ(renderer.size().rows, 25);
    EXPECT_EQ(renderer.size().columns, 80);
}

// Random console work with frames in between, on terminals larger and smaller than the screen:
// after every frame the terminal shows exactly the model.
class RendererAgainstModel : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(RendererAgainstModel, EveryFrameLeavesTheTerminalShowingTheModel) {
    const auto [rows, columns] = GetParam();
    Drawn d(rows, columns);
    // The seed depends only on the size, so a failing run repeats exactly: 24 by 80 gives 20240611
    // + 24080. Taking the remainder by hand avoids the library distributions, whose results differ
    // between implementations.
    std::mt19937 random(20240611u + static_cast<unsigned>(rows * 1000 + columns));
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const std::string alphabet = "abcdefghij KLMNOP 0123456789.?";
    d.screen.clearScreen();
    for (int step = 0; step < 3000; ++step) {
        const int op = pick(100);
        if (op < 40) {
            std::string text;
            // One text in ten has 70 to 94 characters, to reach or pass column 80; the others have
            // 0 to 19.
            const int length = pick(10) == 0 ? 70 + pick(25) : pick(20);
            for (int i = 0; i < length; ++i) {
                text += alphabet[static_cast<std::size_t>(pick(static_cast<int>(alphabet.size())))];
            }
            d.screen.printText(text);
        } else if (op < 65) {
            d.screen.endLine();
        } else if (op < 80) {
            d.screen.eraseBack();
        } else if (op < 92) {
            // typed keys, including ones that show as a blank or as "?"
            const char keys[] = {'5', '\0', '\x07', 'x'};
            d.screen.writeText(std::string(1, keys[pick(4)]));
        } else if (op < 94) {
            d.screen.clearScreen();
        } else {
            d.screen.writeText("? ");
        }
        // About one step in three draws, so a frame often has to cover several changes at once.
        if (pick(3) == 0) {
            d.present();
            d.expectTerminalShowsScreen(rows, columns);
            // A failed ASSERT inside the helper returns only from the helper, so the loop has to
            // stop itself before thousands of follow-on failures.
            if (::testing::Test::HasFailure()) {
                FAIL() << "after step " << step;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, RendererAgainstModel,
                         ::testing::Values(std::pair{24, 80}, std::pair{25, 80}, std::pair{40, 120},
                                           std::pair{10, 40}, std::pair{24, 79}, std::pair{3, 5}));

// After an end by signal the cursor goes to the start of the line below the lowest row the
// terminal shows written: the cursor's own row when it is lower does not count, blank rows
// between do not either, and below the terminal's last row a fresh line is scrolled in.
TEST(TerminalRenderer, FreshLineBelowTheLowestWrittenRow) {
    struct Case {
        int terminalRows;
        int lines;      // status lines, each ended
        bool question;  // then an answer begun on the cursor's row
        int lowestRow;  // on the terminal
        int freshRow;   // on the terminal, after the bytes
    };
    // With 23 lines and a question on 24 rows the lowest row is the terminal's last, so a scroll
    // keeps the fresh row at 24. On 30 rows the same picture has room and the fresh row is 25.
    // With 20 lines on 10 rows, only the visible ten count.
    const Case cases[] = {
        {24, 3, false, 3, 4},    {24, 3, true, 4, 5},    {24, 23, false, 23, 24},
        {24, 23, true, 24, 24},  {30, 23, true, 24, 25}, {24, 40, false, 23, 24},
        {10, 20, false, 10, 10}, {10, 5, true, 6, 7},
    };
    for (const Case& c : cases) {
        Drawn drawn(c.terminalRows, 80);
        fillWithStatusLines(drawn.screen, c.lines);
        if (c.question) {
            drawn.screen.writeText("? 12");
        }
        drawn.present();
        EXPECT_EQ(drawn.renderer.lowestWrittenRow(), c.lowestRow);
        // Read before the fresh line is fed, since a scroll moves this row up by one. Either way
        // it ends directly above the fresh row.
        const std::string lastRow = drawn.terminal.rowText(c.lowestRow);
        drawn.terminal.feed(drawn.renderer.freshLineBelow(drawn.renderer.lowestWrittenRow()));
        EXPECT_EQ(drawn.terminal.cursorRow(), c.freshRow) << c.terminalRows << " " << c.lines;
        EXPECT_EQ(drawn.terminal.cursorColumn(), 1);
        EXPECT_EQ(drawn.terminal.rowText(c.freshRow), "");
        EXPECT_EQ(drawn.terminal.rowText(c.freshRow - 1), lastRow);
    }
}

// What a signal handler writes when a frame was cut short or the terminal resized under the
// game: whatever the terminal showed, and at whatever size it is now, it then shows the picture
// as far as it fits and the cursor stands on the line below it.
TEST(TerminalRenderer, RepaintIntoDrawsThePictureWholeAtAnySizeWithoutAllocating) {
    for (const auto& [rows, columns] : {std::pair{24, 80}, std::pair{10, 40}, std::pair{30, 100},
                                        std::pair{23, 80}, std::pair{24, 79}, std::pair{3, 5}}) {
        Drawn drawn(24, 80);
        fillWithStatusLines(drawn.screen, 23);
        drawn.screen.writeText("? 12");
        // The picture is taken straight from the model; no frame is drawn first.
        const TerminalRenderer::Picture picture = TerminalRenderer::pictureOf(drawn.screen);

        TerminalEmulator terminal(rows, columns);
        // Another screen half drawn, and a sequence cut in two.
        terminal.feed("\x1b[2J\x1b[2;2Hxy\x1b[12");
        std::array<char, 4096> out;
        const std::size_t repaint = TerminalRenderer::repaintInto(picture, {rows, columns}, out);
        ASSERT_GT(repaint, 0u);
        // CAN drops the sequence cut in two above, so that the repaint is not read as its
        // continuation.
        terminal.feed("\x18");
        terminal.feed({out.data(), repaint});
        // Reuses the same buffer, so the repaint has to be fed to the terminal before this call
        // overwrites it.
        const std::size_t freshLine =
            TerminalRenderer::freshLineInto(picture, {rows, columns}, out);
        terminal.feed({out.data(), freshLine});

        // All 24 window rows are written, so the lowest visible one is the terminal's last unless
        // the terminal is taller. On 10 rows the fresh line scrolls: row 1 shows the model's row 2
        // and row 10 is blank. On 30 rows nothing moves and the cursor goes to row 25.
        const int lowest = std::min(rows, kWindowRows);
        const bool scrolled = lowest == rows;
        for (int row = 1; row <= rows; ++row) {
            const int from = scrolled ? row + 1 : row;
            std::string wanted;
            if (from <= lowest) {
                wanted = drawn.screen.rowText(from).substr(
                    0, static_cast<std::size_t>(std::min(columns, kScreenColumns)));
                wanted.erase(wanted.find_last_not_of(' ') + 1);
            }
            EXPECT_EQ(terminal.rowText(row), wanted) << rows << "x" << columns << " row " << row;
        }
        EXPECT_EQ(terminal.cursorRow(), scrolled ? rows : lowest + 1) << rows << "x" << columns;
        EXPECT_EQ(terminal.cursorColumn(), 1);
        EXPECT_TRUE(terminal.problems().empty()) << terminal.problems().front();
    }
}

// A result of 0 means nothing usable was produced, never a part of the picture. The 23 lines alone
// hold over 500 characters, far more than 256. The empty picture gives 0 even with enough room, as
// it has no written row to go below.
TEST(TerminalRenderer, RepaintIntoATooSmallBufferWritesNothing) {
    Drawn drawn;
    fillWithStatusLines(drawn.screen, 23);
    const TerminalRenderer::Picture picture = TerminalRenderer::pictureOf(drawn.screen);
    std::array<char, 256> out;
    EXPECT_EQ(TerminalRenderer::repaintInto(picture, {24, 80}, out), 0u);
    EXPECT_EQ(TerminalRenderer::freshLineInto(picture, {24, 80}, std::span(out).first(3)), 0u);
    EXPECT_EQ(TerminalRenderer::freshLineInto(TerminalRenderer::Picture{}, {24, 80}, out), 0u);
}

TEST(TerminalRenderer, NothingShownLeavesTheCursorWhereTheShellHadIt) {
    TerminalRenderer renderer;
    EXPECT_EQ(renderer.lowestWrittenRow(), 0);
    EXPECT_EQ(renderer.freshLineBelow(0), "");
    Screen screen(renderer);
    screen.clearScreen();
    // A frame that only erases still counts as nothing written, so the lowest row stays 0 and no
    // fresh line is asked for.
    renderer.frame(screen);
    EXPECT_EQ(renderer.lowestWrittenRow(), 0);
}

}  // namespace
}  // namespace numenhold
