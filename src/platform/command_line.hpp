// The two arguments every command-line program is expected to have. Anything else on the command
// line is ignored and the game starts.
#pragma once

#include <algorithm>
#include <array>
#include <string_view>

#include "numenhold/version.hpp"

namespace numenhold {

// "numenhold VERSION" and the line's end, put together when compiling.
inline constexpr auto kVersionLineText = [] {
    constexpr std::string_view name = "numenhold ";
    std::array<char, name.size() + kLibraryVersion.size() + 1> line{};
    auto end = std::copy(name.begin(), name.end(), line.begin());
    end = std::copy(kLibraryVersion.begin(), kLibraryVersion.end(), end);
    *end = '\n';
    return line;
}();
inline constexpr std::string_view kVersionLine{kVersionLineText.data(), kVersionLineText.size()};

// What --help (the `usage` text) or --version asks to be printed instead of a game; nothing for
// any other command line. The first of the two wins.
inline std::string_view answerToCommandLine(int argc, char** argv, std::string_view usage) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help") {
            return usage;
        }
        if (argument == "--version") {
            return kVersionLine;
        }
    }
    return {};
}

}  // namespace numenhold
