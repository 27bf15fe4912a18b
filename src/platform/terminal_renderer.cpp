#include "platform/terminal_renderer.hpp"

#include <algorithm>

namespace numenhold {
namespace {

constexpr std::string_view kHideCursor = "\x1b[?25l";
constexpr std::string_view kShowCursor = "\x1b[?25h";
constexpr std::string_view kAutowrapOff = "\x1b[?7l";
constexpr std::string_view kEraseTerminal = "\x1b[2J";
constexpr std::string_view kEraseToLineEnd = "\x1b[K";
// Index: at the terminal's bottom row it scrolls the whole terminal up by one line.
constexpr std::string_view kIndex =
    "\x1b"
    "D";

// Unchanged cells between two changes are written again when that is no longer than a cursor
// move over them would be.
constexpr int kLongestBridge = 3;

// A control sequence with one count, the count left out when it is 1 (the default).
std::string withCount(int count, char final) {
    std::string bytes = "\x1b[";
    if (count != 1) {
        bytes += std::to_string(count);
    }
    bytes += final;
    return bytes;
}

std::string cursorPosition(int row, int column) {
    std::string bytes = "\x1b[";
    if (row != 1 || column != 1) {
        bytes += std::to_string(row);
    }
    if (column != 1) {
        bytes += ';';
        bytes += std::to_string(column);
    }
    bytes += 'H';
    return bytes;
}

// Bytes collected in a fixed buffer, without allocating: what a signal handler can use.
class FixedBytes {
  public:
    explicit FixedBytes(std::span<char> out) : out_(out) {}

    void append(std::string_view bytes) {
        if (bytes.size() > out_.size() - used_) {
            overflowed_ = true;
            return;
        }
        std::copy(bytes.begin(), bytes.end(), out_.begin() + static_cast<std::ptrdiff_t>(used_));
        used_ += bytes.size();
    }
    void appendNumber(int number) {
        char digits[12];
        std::size_t count = 0;
        do {
            digits[sizeof digits - 1 - count++] = static_cast<char>('0' + number % 10);
            number /= 10;
        } while (number > 0 && count < sizeof digits);
        append({digits + sizeof digits - count, count});
    }
    // Cursor to row, column: CSI r ; c H, the numbers left out where they are 1.
    void appendCursorPosition(int row, int column) {
        append("\x1b[");
        if (row != 1 || column != 1) {
            appendNumber(row);
        }
        if (column != 1) {
            append(";");
            appendNumber(column);
        }
        append("H");
    }
    std::size_t size() const { return overflowed_ ? 0 : used_; }

  private:
    std::span<char> out_;
    std::size_t used_ = 0;
    bool overflowed_ = false;
};

// Below the terminal's last row the fresh line is one scrolled in; nothing at all while the game
// has shown nothing.
void appendFreshLineBelow(FixedBytes& bytes, int row, int terminalRows) {
    if (row <= 0) {
        return;
    }
    if (row < terminalRows) {
        bytes.appendCursorPosition(row + 1, 1);
        return;
    }
    bytes.appendCursorPosition(terminalRows, 1);
    bytes.append(kIndex);
}

bool written(char cell) {
    return cell != ' ' && cell != '\0';  // '\0': never drawn
}

// A dimension of 0 (a terminal that does not know) counts as the screen's own.
TerminalRenderer::Size known(TerminalRenderer::Size size) {
    return {size.rows > 0 ? size.rows : kScreenRows,
            size.columns > 0 ? size.columns : kScreenColumns};
}

int lowestWrittenRowOf(const TerminalRenderer::Picture& picture, TerminalRenderer::Size size) {
    const int columns = std::min(size.columns, kScreenColumns);
    for (int row = std::min(size.rows, kWindowRows); row > 0; --row) {
        const auto& cells = picture[static_cast<std::size_t>(row - 1)];
        if (std::any_of(cells.begin(), cells.begin() + columns, written)) {
            return row;
        }
    }
    return 0;
}

void keepShorter(std::string& best, std::string candidate) {
    if (candidate.size() < best.size()) {
        best = std::move(candidate);
    }
}

}  // namespace

void TerminalRenderer::setSize(Size size) {
    size_.rows = size.rows > 0 ? size.rows : kScreenRows;
    size_.columns = size.columns > 0 ? size.columns : kScreenColumns;
    changed_ = true;
}

int TerminalRenderer::shownRows() const {
    return std::min(size_.rows, kWindowRows);
}

int TerminalRenderer::shownColumns() const {
    return std::min(size_.columns, kScreenColumns);
}

std::string TerminalRenderer::moveCursor(std::optional<Position>& cursor, Position to) const {
    std::string best = cursorPosition(to.row, to.column);
    if (cursor && *cursor == to) {
        best.clear();
    } else if (cursor && cursor->row == to.row) {
        const int distance = to.column - cursor->column;
        keepShorter(best, distance > 0 ? withCount(distance, 'C') : withCount(-distance, 'D'));
        keepShorter(best, withCount(to.column, 'G'));
    } else if (cursor && cursor->column == to.column) {
        const int distance = to.row - cursor->row;
        keepShorter(best, distance > 0 ? withCount(distance, 'B') : withCount(-distance, 'A'));
    }
    cursor = to;
    return best;
}

std::string TerminalRenderer::scrollTerminal(int lines, std::optional<Position>& cursor) const {
    // Everything below the window is blank on the terminal (the game never draws there), so
    // scrolling the whole terminal moves the window's rows exactly as the console scrolled them.
    std::string bytes = moveCursor(cursor, {size_.rows, cursor ? cursor->column : 1});
    for (int i = 0; i < lines; ++i) {
        bytes += kIndex;
    }
    return bytes;
}

std::string TerminalRenderer::drawDifferences(const Rows& from, const Rows& to,
                                              std::optional<Position>& cursor) const {
    const int columns = shownColumns();
    std::string bytes;
    for (int row = 0; row < shownRows(); ++row) {
        const auto& was = from[row];
        const auto& wanted = to[row];
        int lastChanged = -1;
        int lastWanted = -1;
        for (int column = 0; column < columns; ++column) {
            if (was[column] != wanted[column]) {
                lastChanged = column;
            }
            if (wanted[column] != ' ') {
                lastWanted = column;
            }
        }
        if (lastChanged < 0) {
            continue;
        }
        // Old characters right of the last wanted one go with one erase to the end of the line
        // when that is shorter than writing blanks over them.
        int tailStart = lastWanted + 1;
        while (tailStart <= lastChanged && was[tailStart] == wanted[tailStart]) {
            ++tailStart;
        }
        const bool eraseTail =
            lastChanged > lastWanted &&
            lastChanged - tailStart + 1 > static_cast<int>(kEraseToLineEnd.size());
        const int lastWritten = eraseTail ? lastWanted : lastChanged;

        for (int column = 0; column <= lastWritten;) {
            if (was[column] == wanted[column]) {
                ++column;
                continue;
            }
            int end = column;
            for (int next = column + 1; next <= lastWritten && next - end - 1 <= kLongestBridge;
                 ++next) {
                if (was[next] != wanted[next]) {
                    end = next;
                }
            }
            bytes += moveCursor(cursor, {row + 1, column + 1});
            bytes.append(wanted.begin() + column, wanted.begin() + end + 1);
            // With autowrap off the cursor stops in the terminal's last column; where exactly
            // is not worth trusting.
            if (end + 1 == size_.columns) {
                cursor.reset();
            } else {
                cursor = Position{row + 1, end + 2};
            }
            column = end + 1;
        }
        if (eraseTail) {
            bytes += moveCursor(cursor, {row + 1, tailStart + 1});
            bytes += kEraseToLineEnd;
        }
    }
    return bytes;
}

int TerminalRenderer::lowestWrittenRow() const {
    return lowestWrittenRowOf(shown_, size_);
}

std::string TerminalRenderer::freshLineBelow(int row) const {
    std::array<char, 32> out;
    FixedBytes bytes(out);
    appendFreshLineBelow(bytes, row, size_.rows);
    return std::string(out.data(), bytes.size());
}

TerminalRenderer::Picture TerminalRenderer::pictureOf(const Screen& screen) {
    Picture picture;
    for (int row = 0; row < kWindowRows; ++row) {
        for (int column = 0; column < kScreenColumns; ++column) {
            picture[row][column] = shownCharacter(screen.cell(row + 1, column + 1));
        }
    }
    return picture;
}

std::size_t TerminalRenderer::repaintInto(const Picture& picture, Size size, std::span<char> out) {
    size = known(size);
    const int columns = std::min(size.columns, kScreenColumns);
    FixedBytes bytes(out);
    bytes.append(kHideCursor);
    bytes.append(kAutowrapOff);
    bytes.append(kEraseTerminal);
    for (int row = 1; row <= std::min(size.rows, kWindowRows); ++row) {
        const auto& cells = picture[static_cast<std::size_t>(row - 1)];
        const auto end =
            std::find_if(std::make_reverse_iterator(cells.begin() + columns), cells.rend(), written)
                .base();
        if (end == cells.begin()) {
            continue;
        }
        bytes.appendCursorPosition(row, 1);
        // A cell never drawn between two drawn ones is a blank, as the terminal shows it.
        for (auto cell = cells.begin(); cell != end; ++cell) {
            bytes.append(written(*cell) ? std::string_view(&*cell, 1) : std::string_view(" "));
        }
    }
    return bytes.size();
}

std::size_t TerminalRenderer::freshLineInto(const Picture& picture, Size size,
                                            std::span<char> out) {
    size = known(size);
    FixedBytes bytes(out);
    appendFreshLineBelow(bytes, lowestWrittenRowOf(picture, size), size.rows);
    return bytes.size();
}

TerminalRenderer::Position TerminalRenderer::cursorTarget(const Screen& screen) const {
    // In the line-full state the console's cursor is taken to stand after column 80.
    const int cursorColumn = screen.lineFull() ? kScreenColumns : screen.cursorColumn();
    return {std::min(screen.cursorRow(), shownRows()), std::min(cursorColumn, shownColumns())};
}

bool TerminalRenderer::upToDate(const Screen& screen) const {
    // Every frame leaves the terminal's cursor at its target, known.
    return !repaint_ && !changed_ && cursor_ && *cursor_ == cursorTarget(screen);
}

std::string TerminalRenderer::frame(const Screen& screen) {
    if (upToDate(screen)) {
        return {};
    }
    const int rows = shownRows();
    const int columns = shownColumns();
    Rows blank;
    for (auto& row : blank) {
        row.fill(' ');
    }
    Rows wanted = blank;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            wanted[row][column] = shownCharacter(screen.cell(row + 1, column + 1));
        }
    }
    const Position target = cursorTarget(screen);

    std::string best;
    std::optional<Position> bestCursor;
    bool first = true;
    auto consider = [&](std::string prefix, const Rows& from, std::optional<Position> cursor) {
        std::string bytes = std::move(prefix);
        bytes += drawDifferences(from, wanted, cursor);
        bytes += moveCursor(cursor, target);
        if (first || bytes.size() < best.size()) {
            best = std::move(bytes);
            bestCursor = cursor;
            first = false;
        }
    };

    if (repaint_) {
        consider(std::string(kAutowrapOff) + std::string(kEraseTerminal), blank, std::nullopt);
    } else {
        consider("", shown_, cursor_);
        consider(std::string(kEraseTerminal), blank, cursor_);
        if (!cleared_ && pendingScrolls_ > 0 && pendingScrolls_ < rows) {
            Rows scrolled = blank;
            std::copy(shown_.begin() + pendingScrolls_, shown_.begin() + rows, scrolled.begin());
            std::optional<Position> cursor = cursor_;
            std::string prefix = scrollTerminal(pendingScrolls_, cursor);
            consider(std::move(prefix), scrolled, cursor);
        }
    }

    // A frame that is more than one short write is drawn with the cursor hidden, so that it
    // does not flicker over the screen.
    const bool large = repaint_ || best.size() > 16;
    shown_ = wanted;
    cursor_ = bestCursor;
    repaint_ = false;
    changed_ = false;
    cleared_ = false;
    pendingScrolls_ = 0;
    if (large && !best.empty()) {
        return std::string(kHideCursor) + best + std::string(kShowCursor);
    }
    return best;
}

}  // namespace numenhold
