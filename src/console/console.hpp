// Layer console: the console model the game speaks through; it builds on numerics alone.
//
// What the game speaks through: the screen model for output, and inputNumber for every
// question, which waits for its keys to be handed in (task.hpp).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "console/keys.hpp"
#include "console/question.hpp"
#include "console/screen.hpp"
#include "console/task.hpp"
#include "numerics/numbers.hpp"

namespace numenhold {

// The longest answer: any character typed beyond it is neither stored nor echoed.
inline constexpr std::size_t kAnswerLimit = 255;

class Console {
  public:
    explicit Console(Screen& screen) : screen_(screen) {}

    void clearScreen() { screen_.clearScreen(); }
    void printText(std::string_view text) { screen_.printText(text); }
    void printNumber(float value) { screen_.printNumber(value); }
    void endLine() { screen_.endLine(); }

    // Prompts with "? ", edits one line until Enter and returns the number at its start (0 if
    // there is none). Waits at keyWait() for every key; throws InputEnded when it is told that
    // the keys have run out before Enter. The question's name is question() while it waits.
    Task<Extended> inputNumber(QuestionId asked = QuestionId::kUnnamed);
    // The same for a question already asked, with the answer typed so far set by
    // takeUpAnswer: for a run taken up where another one waited (no prompt, no announcement).
    Task<Extended> resumeInputNumber(QuestionId asked);
    // The question asked last: the one that waits while the game waits.
    QuestionId question() const { return question_; }

    // The answer typed so far at the question that waits (or the last one given).
    const std::string& typedAnswer() const { return typed_; }
    void takeUpAnswer(std::string_view typed) { typed_ = typed; }

    // A line of text: printText, then endLine.
    void printLine(std::string_view text) {
        printText(text);
        endLine();
    }

    Screen& screen() { return screen_; }
    KeyWait& keyWait() { return keyWait_; }

  private:
    Screen& screen_;
    KeyWait keyWait_;
    std::string typed_;
    QuestionId question_ = QuestionId::kUnnamed;
};

}  // namespace numenhold
