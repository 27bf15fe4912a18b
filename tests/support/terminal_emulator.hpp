// A small terminal for tests: it understands exactly the sequences the game may write and notes
// anything else (an unknown sequence, a control character other than CAN, a write that relies on
// the terminal's own wrapping) as a problem, so a test can check both what the screen shows and
// that nothing outside the game's vocabulary was sent. Bytes may arrive in pieces.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace numenhold::testing {

// Bytes go through feedByte, which either prints into the grid or gathers an escape sequence until
// continueSequence can act on it. The cursor counts from 1 and must lie inside the grid between
// bytes, because printing indexes the cells without a check.
class TerminalEmulator {
  public:
    TerminalEmulator(int rows, int columns) { resize(rows, columns); }

    void resize(int rows, int columns) {
        rows_ = rows;
        columns_ = columns;
        // Shrinking cuts rows off the bottom and columns off the right; growing adds blanks. Rows
        // added here are empty strings until the loop below pads them.
        cells_.resize(static_cast<std::size_t>(rows));
        for (auto& row : cells_) {
            row.resize(static_cast<std::size_t>(columns), ' ');
        }
        row_ = std::min(row_, rows_);
        column_ = std::min(column_, columns_);
    }

    void feed(std::string_view bytes) {
        for (char byte : bytes) {
            feedByte(byte);
        }
    }

    // Row 1 to rows, trailing blanks removed.
    std::string rowText(int row) const {
        std::string text = cells_[static_cast<std::size_t>(row - 1)];
        // On a blank row the search gives npos, and npos + 1 wraps to 0, so the whole row is
        // erased.
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }
    // Every row, one line each.
    std::string text() const {
        std::string all;
        for (int row = 1; row <= rows_; ++row) {
            all += rowText(row) + "\n";
        }
        return all;
    }
    // Looks within single rows: text that runs over a row's end is not found, nor are blanks that
    // rowText has trimmed.
    bool shows(std::string_view text) const {
        for (int row = 1; row <= rows_; ++row) {
            if (rowText(row).find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    int cursorRow() const { return row_; }
    int cursorColumn() const { return column_; }
    bool autowrap() const { return autowrap_; }
    bool cursorVisible() const { return cursorVisible_; }
    const std::vector<std::string>& problems() const { return problems_; }

  private:
    void feedByte(char byte) {
        // CAN ends a sequence cut short and is otherwise ignored, as by real terminals.
        if (byte == '\x18') {
            sequence_.clear();
            return;
        }
        // Comes before the tests for ESC and control characters, so either of these inside a
        // sequence is reported as part of an unknown sequence.
        if (!sequence_.empty()) {
            sequence_ += byte;
            continueSequence();
            return;
        }
        if (byte == '\x1b') {
            sequence_ = "\x1b";
            return;
        }
        // Through unsigned char, bytes from 128 up fail the range test whether or not plain char
        // is signed.
        const auto code = static_cast<unsigned char>(byte);
        if (code < 32 || code > 126) {
            problems_.push_back("control character " + std::to_string(code));
            return;
        }
        // On 80 columns the 80th character leaves the cursor at column 80 with the wrap pending.
        // Only another printable byte carries it out and notes the problem; a cursor movement
        // first cancels it.
        if (pendingWrap_) {
            problems_.push_back("relied on the terminal's wrap");
            pendingWrap_ = false;
            column_ = 1;
            index();
        }
        cells_[static_cast<std::size_t>(row_ - 1)][static_cast<std::size_t>(column_ - 1)] = byte;
        if (column_ < columns_) {
            ++column_;
        } else if (autowrap_) {
            pendingWrap_ = true;
        }
    }

    void continueSequence() {
        // The second byte decides: D moves down a line at once, and [ opens a sequence that runs
        // on to its final byte.
        if (sequence_.size() == 2) {
            if (sequence_[1] == 'D') {
                pendingWrap_ = false;
                index();
                sequence_.clear();
            } else if (sequence_[1] != '[') {
                fail();
            }
            return;
        }
        const char final = sequence_.back();
        if (final >= 0x40 && final <= 0x7E) {
            // Drops ESC, [ and the final byte: of the 7 bytes ESC[12;5H, the 4 left are 12;5.
            controlSequence(sequence_.substr(2, sequence_.size() - 3), final);
            sequence_.clear();
        } else if (final < 0x20 || final > 0x3F) {
            fail();
        }
    }

    void fail() {
        // The ESC is left out to keep the message printable at its start. The byte that broke the
        // sequence is used up with it, so it is not printed.
        problems_.push_back("unknown sequence " + sequence_.substr(1));
        sequence_.clear();
    }

    void controlSequence(const std::string& parameters, char final) {
        pendingWrap_ = false;
        if (parameters == "?7" && (final == 'h' || final == 'l')) {
            autowrap_ = final == 'h';
            return;
        }
        if (parameters == "?25" && (final == 'h' || final == 'l')) {
            cursorVisible_ = final == 'h';
            return;
        }
        // Starts with one zero, so an empty parameter list still has a first number. 12;5 gives 12
        // and 5.
        std::vector<int> numbers{0};
        for (char c : parameters) {
            if (c == ';') {
                numbers.push_back(0);
            } else if (c >= '0' && c <= '9') {
                numbers.back() = numbers.back() * 10 + (c - '0');
            } else {
                problems_.push_back("unknown parameters " + parameters + final);
                return;
            }
        }
        // A missing or zero number counts as 1, so a bare H goes to the top left corner and a bare
        // A moves up one row.
        const int first = std::max(numbers[0], 1);
        const int second = numbers.size() > 1 ? std::max(numbers[1], 1) : 1;
        switch (final) {
            case 'H':
                row_ = first;
                column_ = second;
                break;
            case 'A':
                row_ -= first;
                break;
            case 'B':
                row_ += first;
                break;
            case 'C':
                column_ += first;
                break;
            case 'D':
                column_ -= first;
                break;
            case 'G':
                column_ = first;
                break;
            case 'J':
                // Other forms are noted as a problem, but the whole screen is still cleared. The
                // cursor stays where it is.
                if (parameters != "2") {
                    problems_.push_back("erase " + parameters + "J");
                }
                for (auto& row : cells_) {
                    std::fill(row.begin(), row.end(), ' ');
                }
                break;
            case 'K':
                if (!parameters.empty() && parameters != "0") {
                    problems_.push_back("erase " + parameters + "K");
                }
                // Erases from the cursor's own cell to the end of the row; column_ - 1 turns the
                // column into an offset.
                std::fill(cells_[static_cast<std::size_t>(row_ - 1)].begin() + column_ - 1,
                          cells_[static_cast<std::size_t>(row_ - 1)].end(), ' ');
                break;
            default:
                problems_.push_back(std::string("unknown sequence [") + parameters + final);
                return;
        }
        // The movements above may leave the grid, such as 5 up from row 3 to -2; this brings the
        // cursor back to the edge before anything indexes with it.
        row_ = std::clamp(row_, 1, rows_);
        column_ = std::clamp(column_, 1, columns_);
    }

    void index() {
        if (row_ < rows_) {
            ++row_;
            return;
        }
        // On the bottom row the screen scrolls instead: the top row is lost, a blank one comes in
        // below, and the cursor keeps its row.
        cells_.erase(cells_.begin());
        cells_.emplace_back(static_cast<std::size_t>(columns_), ' ');
    }

    int rows_ = 0;
    int columns_ = 0;
    // Holds rows_ strings of columns_ bytes each, counted from 0 where the cursor counts from 1.
    std::vector<std::string> cells_;
    int row_ = 1;
    int column_ = 1;
    bool autowrap_ = true;
    bool cursorVisible_ = true;
    bool pendingWrap_ = false;
    // Empty when no sequence is open; kept between calls of feed, so a sequence may be split
    // across reads.
    std::string sequence_;
    std::vector<std::string> problems_;
};

}  // namespace numenhold::testing
