#include <string>

#include "console/console.hpp"
#include "console/program_end.hpp"
#include "numerics/number_reader.hpp"

namespace numenhold {
namespace {

// The line editor: Enter ends the line, Backspace and Left remove the last character, Escape
// removes them all one by one, and any other key is stored and echoed while there is room.
// The answer lives in the console, not in this task, so that a run can be taken up again with
// it; Enter leaves it there.
Task<> editLine(Screen& screen, KeyWait& keys, std::string& buffer) {
    auto removeLast = [&] {
        buffer.pop_back();
        screen.eraseBack();
    };
    for (;;) {
        const std::optional<Key> key = co_await keys.nextKey();
        if (!key) {
            throw InputEnded{};
        }
        switch (key->kind) {
            case Key::Kind::kEnter:
                co_return;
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
                if (buffer.size() < kAnswerLimit) {
                    const char c = static_cast<char>(key->code);
                    buffer += c;
                    screen.writeText(std::string_view(&c, 1));
                }
                break;
        }
    }
}

}  // namespace

Task<Extended> Console::inputNumber(QuestionId asked) {
    question_ = asked;
    screen_.writeText("? ");
    screen_.announceQuestion();
    typed_.clear();
    co_await editLine(screen_, keyWait_, typed_);
    screen_.endLine();
    co_return readNumber(typed_);
}

Task<Extended> Console::resumeInputNumber(QuestionId asked) {
    question_ = asked;
    co_await editLine(screen_, keyWait_, typed_);
    screen_.endLine();
    co_return readNumber(typed_);
}

}  // namespace numenhold
