// The key decoder and the line editor on arbitrary bytes, through the console model. Questions
// are asked one after another until the bytes run out, each after a run of text that puts its
// prompt somewhere else on the screen (mid-row, at the last column, in the line-full corner).
// Every cell written must lie on the screen and above its last row, the cursor must stay on the
// screen, and the answer being edited never grows beyond 255 characters nor shrinks into the
// prompt: measured on the screen as the distance from the end of the prompt to the cursor.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "console/console.hpp"
#include "console/keys.hpp"
#include "console/program_end.hpp"
#include "console/screen.hpp"
#include "numerics/numbers.hpp"

namespace {

using namespace numenhold;

constexpr int kLongestAnswer = 255;

void require(bool holds) {
    if (!holds) {
        std::abort();
    }
}

class Bytes : public ByteSource {
  public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::optional<std::uint8_t> readByte() override {
        if (at_ >= size_) {
            return std::nullopt;
        }
        return data_[at_++];
    }
    std::optional<std::uint8_t> readFollowingByte() override { return readByte(); }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// The cursor as a count of cells from the top-left corner; the line-full state is the cell
// just past the last column.
int cursorCell(const Screen& screen) {
    const int column = screen.lineFull() ? kScreenColumns + 1 : screen.cursorColumn();
    return (screen.cursorRow() - 1) * kScreenColumns + column - 1;
}

void requireCursorOnScreen(const Screen& screen) {
    if (screen.lineFull()) {
        require(screen.cursorRow() == kWindowRows && screen.cursorColumn() == 0);
    } else {
        require(screen.cursorRow() >= 1 && screen.cursorRow() <= kWindowRows);
        require(screen.cursorColumn() >= 1 && screen.cursorColumn() <= kScreenColumns);
    }
}

class CheckingDisplay : public Display {
  public:
    void cellChanged(const Screen&, int row, int column) override {
        require(row >= 1 && row <= kWindowRows && column >= 1 && column <= kScreenColumns);
    }
    void windowScrolled(const Screen&) override { promptEnd_ -= kScreenColumns; }
    void screenCleared(const Screen&) override {}
    void lineFinished(const Screen&, int row) override { require(row >= 1 && row <= kWindowRows); }
    void questionAsked(const Screen& screen) override {
        requireCursorOnScreen(screen);
        promptEnd_ = cursorCell(screen);
        asking_ = true;
    }

    void requireAnswerInBounds(const Screen& screen) const {
        requireCursorOnScreen(screen);
        if (asking_) {
            const int typed = cursorCell(screen) - promptEnd_;
            require(typed >= 0 && typed <= kLongestAnswer);
        }
    }
    void answered() { asking_ = false; }

  private:
    int promptEnd_ = 0;
    bool asking_ = false;
};

// Checks the screen before every key the editor takes.
class CheckedKeys : public KeySource {
  public:
    CheckedKeys(KeySource& keys, const Screen& screen, const CheckingDisplay& display)
        : keys_(keys), screen_(screen), display_(display) {}
    std::optional<Key> nextKey() override {
        display_.requireAnswerInBounds(screen_);
        return keys_.nextKey();
    }

  private:
    KeySource& keys_;
    const Screen& screen_;
    const CheckingDisplay& display_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte, less its lowest bit: how long the text before each prompt is.
    const std::size_t lead = data[0] >> 1;

    CheckingDisplay display;
    Screen screen(display);
    Bytes bytes(data + 1, size - 1);
    KeyDecoder decoder(bytes);
    CheckedKeys keys(decoder, screen, display);
    Console console(screen);
    try {
        for (int question = 0;; ++question) {
            const std::size_t length = (lead + static_cast<std::size_t>(question) * 37) % 160;
            console.printText(std::string(length, 'x'));
            if (question % 3 == 2) {
                console.endLine();
            }
            const Extended answer = runWithKeys(console.inputNumber(), console.keyWait(), keys);
            display.answered();
            requireCursorOnScreen(screen);
            require(std::isfinite(store(answer)));
        }
    } catch (const InputEnded&) {
        display.requireAnswerInBounds(screen);
    }
    return 0;
}
