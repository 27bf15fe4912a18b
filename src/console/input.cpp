#include <string>

#include "console/console.hpp"
#include "console/program_end.hpp"
#include "numerics/number_reader.hpp"

namespace numenhold {
namespace {

constexpr std::size_t kBufferLimit = 255;

// The line editor: Enter ends the line, Backspace and Left remove the last character, Escape
// removes them all one by one, and any other key is stored and echoed while there is room.
std::string editLine(Screen& screen, KeySource& keys) {
    std::string buffer;
    auto removeLast = [&] {
        buffer.pop_back();
        screen.eraseBack();
    };
    for (;;) {
        const std::optional<Key> key = keys.nextKey();
        if (!key) {
            throw InputEnded{};
        }
        switch (key->kind) {
            case Key::Kind::kEnter:
                return buffer;
            case Key::Kind::kBackspace:
            case Key::Kind::kLeft:
                if (!buffer.empty()) {
                    removeLast();
                }
                break;
            case Key::Kind::kEscape:
                while (!buffer.empty()) {
                    removeLast();
                }
                break;
            case Key::Kind::kCharacter:
                if (buffer.size() < kBufferLimit) {
                    const char c = static_cast<char>(key->code);
                    buffer += c;
                    screen.writeText(std::string_view(&c, 1));
                }
                break;
        }
    }
}

}  // namespace

Extended Console::inputNumber() {
    screen_.writeText("? ");
    screen_.announceQuestion();
    const std::string line = editLine(screen_, keys_);
    screen_.endLine();
    return readNumber(line);
}

}  // namespace numenhold
