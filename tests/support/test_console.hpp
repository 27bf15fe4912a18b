// A console for tests: the screen model with a display that keeps nothing but the cells, fed
// by a string of key bytes decoded as from a stream (LF is Enter). run() plays a task of the
// game (a question, a dialog, a whole program run) on those keys to its end.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "console/console.hpp"
#include "console/keys.hpp"
#include "console/screen.hpp"
#include "console/task.hpp"

namespace numenhold::testing {

struct TestConsole {
    explicit TestConsole(std::string_view keys = {}) { bytes.append(keys); }

    // The screen's rows 1 to 25 as text, one line each, trailing blanks removed.
    std::string rows() const {
        std::string text;
        for (int row = 1; row <= kScreenRows; ++row) {
            text += screen.rowText(row) + "\n";
        }
        return text;
    }
    // The rows from the first to the last that is not empty.
    std::string shownLines() const {
        std::string text = rows();
        text.erase(text.find_last_not_of('\n') + 1);
        return text + "\n";
    }

    template <typename T>
    T run(Task<T> task) {
        return runWithKeys(std::move(task), console.keyWait(), decoder);
    }

    NullDisplay display;
    Screen screen{display};
    MemoryBytes bytes;
    KeyDecoder decoder{bytes};
    Console console{screen};
};

}  // namespace numenhold::testing
