// Draws the console model on a real terminal at its top-left corner. The renderer remembers
// what the terminal shows and turns each change of the model into the shortest run of bytes it
// can find: an echoed key is that one character, a scroll or a clear reuses the terminal's own
// scroll and erase. It only builds bytes; the terminal module writes them.
//
// It relies on nothing the terminal would do by itself: autowrap is off while it draws, it writes
// no control characters (only printable ASCII and escape sequences), it never writes past the
// terminal's last row or column, and row 25 of the console is never drawn (it only ever holds
// blanks), so a terminal of 80 x 24 shows the whole game.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/screen.hpp"

namespace numenhold {

class TerminalRenderer : public Display {
  public:
    struct Size {
        int rows;
        int columns;
    };

    // Autowrap back on and the cursor visible: what the game turns off while it draws.
    static constexpr std::string_view kGiveBack = "\x1b[?7h\x1b[?25h";

    // The terminal's size; a dimension of 0 (a terminal that does not know) counts as 80 x 25.
    void setSize(Size size);
    Size size() const { return size_; }

    // The next frame starts from an erased terminal and draws everything: on taking the terminal,
    // after a resize and after the game was suspended.
    void repaintAll() { repaint_ = true; }

    // The bytes that bring the terminal from what it shows to the screen model, ending with the
    // cursor at the console's cursor; empty when nothing changed. The renderer takes the bytes
    // as written. `screen` is the one this renderer is the display of.
    std::string frame(const Screen& screen);
    // The terminal already shows the screen, cursor and all: the next frame would be empty. Known
    // without comparing a cell, so that keys that change nothing (the rest of a long paste once
    // the answer is full) cost nothing to draw.
    bool upToDate(const Screen& screen) const;

    // The lowest row of the terminal that shows a character of the game (0 while none does).
    int lowestWrittenRow() const;
    // The bytes that put the cursor at the start of the line below `row`, so that whatever
    // follows the game (the shell's prompt) starts on a line of its own: below the terminal's
    // last row that is a fresh line scrolled in. Nothing at all while the game has shown
    // nothing, which leaves the cursor where the shell had it.
    std::string freshLineBelow(int row) const;

    // The screen's rows 1 to 24 as the terminal shows them once they are drawn, whole: a terminal
    // smaller than that shows their top-left part.
    using Picture = std::array<std::array<char, kScreenColumns>, kWindowRows>;
    static Picture pictureOf(const Screen& screen);

    // For a signal handler that ends the run: both build their bytes in `out` without
    // allocating and with nothing but the arguments, and return how many there are (none when
    // `out` is too small). `size` is the terminal's now.
    // Everything erased and `picture` drawn anew, whatever the terminal showed (a frame cut
    // short anywhere, a terminal resized under the game); the cursor is left hidden and
    // somewhere on the screen.
    static std::size_t repaintInto(const Picture& picture, Size size, std::span<char> out);
    // The bytes of freshLineBelow for the lowest row of `picture` that the terminal shows
    // written.
    static std::size_t freshLineInto(const Picture& picture, Size size, std::span<char> out);

    void cellChanged(const Screen&, int, int) override { changed_ = true; }
    void windowScrolled(const Screen&) override {
        changed_ = true;
        ++pendingScrolls_;
    }
    void screenCleared(const Screen&) override {
        changed_ = true;
        cleared_ = true;
        pendingScrolls_ = 0;
    }
    void lineFinished(const Screen&, int) override {}
    void questionAsked(const Screen&) override {}

  private:
    using Rows = std::array<std::array<char, kScreenColumns>, kWindowRows>;
    struct Position {
        int row;
        int column;
        friend bool operator==(const Position&, const Position&) = default;
    };

    int shownRows() const;
    int shownColumns() const;
    Position cursorTarget(const Screen& screen) const;
    std::string moveCursor(std::optional<Position>& cursor, Position to) const;
    std::string drawDifferences(const Rows& from, const Rows& to,
                                std::optional<Position>& cursor) const;
    std::string scrollTerminal(int lines, std::optional<Position>& cursor) const;

    Size size_{kScreenRows, kScreenColumns};
    Rows shown_{};
    // Where the terminal's cursor is; nothing when it cannot be known (before the first frame,
    // and after a character was written into the terminal's last column).
    std::optional<Position> cursor_;
    bool repaint_ = true;
    // A cell, the size or the window changed since the last frame.
    bool changed_ = true;
    bool cleared_ = false;
    int pendingScrolls_ = 0;
};

}  // namespace numenhold
