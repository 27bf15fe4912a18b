// Layer console: the console model the game speaks through; it builds on numerics alone.
//
// What the game speaks through: the screen model for output, and inputNumber for every
// question, fed by an injected key source.
#pragma once

#include <string_view>

#include "console/keys.hpp"
#include "console/screen.hpp"
#include "numerics/numbers.hpp"

namespace numenhold {

class Console {
  public:
    Console(Screen& screen, KeySource& keys) : screen_(screen), keys_(keys) {}

    void clearScreen() { screen_.clearScreen(); }
    void printText(std::string_view text) { screen_.printText(text); }
    void printNumber(float value) { screen_.printNumber(value); }
    void endLine() { screen_.endLine(); }

    // Prompts with "? ", edits one line until Enter and returns the number at its start (0 if
    // there is none). Throws InputEnded when the keys run out before Enter.
    Extended inputNumber();

    // A line of text: printText, then endLine.
    void printLine(std::string_view text) {
        printText(text);
        endLine();
    }

    Screen& screen() { return screen_; }

  private:
    Screen& screen_;
    KeySource& keys_;
};

}  // namespace numenhold
