// The two arguments every command-line program is expected to have. Anything else on the command
// line is ignored and the game starts.
#pragma once

#include <string_view>

namespace numenhold {

inline constexpr std::string_view kVersionLine = "numenhold 0.73\n";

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
