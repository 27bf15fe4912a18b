// The 80 x 25 screen model: cells, a cursor and the line-full state, with the writing, fit,
// line-end and scrolling rules of the console. It does no I/O; it tells a Display what changed.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "numenhold/vocabulary.hpp"  // kScreenRows, kScreenColumns

namespace numenhold {

inline constexpr int kWindowRows = 24;  // rows 1 to 24 scroll; row 25 is only ever blanked

class Screen;

// What the screen holds, apart from any display: the cells, the cursor and the line-full state.
struct ScreenContents {
    std::array<std::array<std::uint8_t, kScreenColumns>, kScreenRows> cells;
    int row;
    int column;
    bool lineFull;
};

// Follows the screen model: a real terminal, a plain stream of lines, or the replay dump.
// Rows and columns are 1-based, as on the screen.
class Display {
  public:
    virtual ~Display() = default;
    virtual void cellChanged(const Screen& screen, int row, int column) = 0;
    virtual void windowScrolled(const Screen& screen) = 0;
    virtual void screenCleared(const Screen& screen) = 0;
    // The cursor is about to leave this row for the next one (a wrap past column 80 or a line
    // end): the row holds a finished line.
    virtual void lineFinished(const Screen& screen, int row) = 0;
    // inputNumber has written its prompt and waits for the first key of the answer.
    virtual void questionAsked(const Screen& screen) = 0;
};

// A display that ignores everything; for the core's own tests and tools that read the model.
class NullDisplay : public Display {
  public:
    void cellChanged(const Screen&, int, int) override {}
    void windowScrolled(const Screen&) override {}
    void screenCleared(const Screen&) override {}
    void lineFinished(const Screen&, int) override {}
    void questionAsked(const Screen&) override {}
};

class Screen {
  public:
    explicit Screen(Display& display);

    void clearScreen();
    // Writes with the fit rule: an item that would cross column 80 starts on a fresh line.
    void printText(std::string_view text);
    void printNumber(float value);
    void endLine();
    // Writes characters at the cursor without the fit rule (prompt, echo, error report).
    void writeText(std::string_view text);
    // Steps the cursor back one cell (from column 1 to column 80 of the row above) and blanks
    // that cell: the line editor's removal of the last typed character.
    void eraseBack();

    // The cell's character code; 0 shows as a blank.
    std::uint8_t cell(int row, int column) const { return cells_[row - 1][column - 1]; }
    // The row's 80 cells as shown (code 0 as a blank, codes outside 32-126 as "?"), trailing
    // blanks removed.
    std::string rowText(int row) const;
    int cursorRow() const { return row_; }
    // The column of the next character; 0 in the line-full state.
    int cursorColumn() const { return lineFull_ ? 0 : column_; }
    bool lineFull() const { return lineFull_; }

    ScreenContents contents() const { return {cells_, row_, column_, lineFull_}; }
    // Takes the contents of another screen at once, as a run taken up where another was
    // starts; the display is told nothing (it starts with every row changed anyway).
    void restore(const ScreenContents& contents);

    // Tells the display that a question waits (used by inputNumber).
    void announceQuestion() { display_.questionAsked(*this); }

  private:
    void putCharacter(std::uint8_t code, bool moreFollow);
    void applyFitRule(std::size_t length);
    void scrollWindow();
    void blankRow(int row);

    Display& display_;
    std::array<std::array<std::uint8_t, kScreenColumns>, kScreenRows> cells_{};
    int row_ = 1;
    int column_ = 1;
    bool lineFull_ = false;
};

// How a cell's code is shown: 0 as a blank, anything outside printable ASCII as "?".
char shownCharacter(std::uint8_t code);

}  // namespace numenhold
