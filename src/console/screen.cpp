/*
 * Turns text into changes of a cell grid and tells the display about them. Text from printText
 * passes the fit rule first, then writeText hands it to putCharacter one character at a time,
 * which wraps and scrolls. They share the cursor and lineFull_, which postpones a scroll at the
 * bottom corner until more output comes.
 */
#include "console/screen.hpp"

#include "numerics/number_format.hpp"

namespace numenhold {

char shownCharacter(std::uint8_t code) {
    if (code == 0) {
        return ' ';
    }
    if (code < 32 || code > 126) {
        return '?';
    }
    return static_cast<char>(code);
}

Screen::Screen(Display& display) : display_(display) {
    for (auto& row : cells_) {
        row.fill(' ');
    }
}

void Screen::restore(const ScreenContents& contents) {
    cells_ = contents.cells;
    row_ = contents.row;
    column_ = contents.column;
    lineFull_ = contents.lineFull;
}

void Screen::clearScreen() {
    for (int row = 1; row <= kScreenRows; ++row) {
        blankRow(row);
    }
    row_ = 1;
    column_ = 1;
    lineFull_ = false;
    display_.screenCleared(*this);
}

void Screen::printText(std::string_view text) {
    applyFitRule(text.size());
    writeText(text);
}

void Screen::printNumber(float value) {
    printText(formatNumber(value));
}

void Screen::endLine() {
    // The postponed scroll comes first, then the fresh row 24 is ended as well, so the window
    // moves up twice and an empty line follows the full one.
    if (lineFull_) {
        scrollWindow();
    }
    display_.lineFinished(*this, row_);
    column_ = 1;
    ++row_;
    if (row_ > kWindowRows) {
        scrollWindow();
    }
}

void Screen::writeText(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        putCharacter(static_cast<std::uint8_t>(text[i]), i + 1 < text.size());
    }
}

void Screen::eraseBack() {
    // The full line has not scrolled yet, so its last character is still at row 24, column 80.
    if (lineFull_) {
        lineFull_ = false;
        column_ = kScreenColumns;
    } else if (column_ > 1) {
        --column_;
    } else if (row_ > 1) {
        --row_;
        column_ = kScreenColumns;
    }
    cells_[row_ - 1][column_ - 1] = ' ';
    display_.cellChanged(*this, row_, column_);
}

std::string Screen::rowText(int row) const {
    std::string text;
    for (std::uint8_t code : cells_[row - 1]) {
        text += shownCharacter(code);
    }
    // For a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text is
    // erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

void Screen::putCharacter(std::uint8_t code, bool moreFollow) {
    if (lineFull_) {
        scrollWindow();
    }
    cells_[row_ - 1][column_ - 1] = code;
    display_.cellChanged(*this, row_, column_);
    if (++column_ <= kScreenColumns) {
        return;
    }
    display_.lineFinished(*this, row_);
    column_ = 1;
    if (++row_ <= kWindowRows) {
        return;
    }
    // Past row 24 the window must scroll, but not before something more is written: a line that
    // ends exactly at the corner waits in the line-full state.
    if (moreFollow) {
        scrollWindow();
    } else {
        row_ = kWindowRows;
        lineFull_ = true;
    }
}

void Screen::applyFitRule(std::size_t length) {
    if (length > kScreenColumns) {
        return;  // never moved: it starts at the cursor and wraps
    }
    // From column 71, 10 characters end at 80 and stay, while 11 would reach 81 and move down. In
    // the line-full state the column counts as 0, so no item that gets here ends the line.
    if (cursorColumn() + static_cast<int>(length) - 1 > kScreenColumns) {
        endLine();
    }
}

void Screen::scrollWindow() {
    for (int row = 1; row < kWindowRows; ++row) {
        cells_[row - 1] = cells_[row];
    }
    cells_[kWindowRows - 1].fill(' ');
    row_ = kWindowRows;
    column_ = 1;
    lineFull_ = false;
    display_.windowScrolled(*this);
}

void Screen::blankRow(int row) {
    cells_[row - 1].fill(' ');
}

}  // namespace numenhold
