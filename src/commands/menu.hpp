// A dialog's menu: the lines of its entries, one each, and then the question that picks one.
#pragma once

#include <array>
#include <cstddef>

#include "console/console.hpp"

namespace numenhold {

template <typename Entry, std::size_t N>
Task<Extended> askMenu(Console& console, const std::array<Entry, N>& entries,
                       const char* Entry::*line, QuestionId asked) {
    for (const Entry& entry : entries) {
        console.printLine(entry.*line);
    }
    co_return co_await console.inputNumber(asked);
}

}  // namespace numenhold
