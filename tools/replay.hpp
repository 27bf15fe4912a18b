// The replay engine: one whole program run from a fixed seed and a string of key bytes, with the
// screen printed as text at every question and at the end. The replay tool, the whole-game tests
// and the fuzzers share it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "play/program_run.hpp"

namespace numenhold {

struct ReplayOptions {
    // The run ends as if the keys ran out when this many questions have been asked and another
    // one comes; 0 means no limit.
    int questionLimit = 0;
};

// Runs the program and returns its output: a block of a header and 25 screen rows at every
// question, and one last block ("end" or "eof").
std::string replay(Seed seed, std::string_view keys, ReplayOptions options = {});

// The same run, also telling how it ended; an error report and a quit both show as "end".
struct ReplayRun {
    std::string output;
    Ending end;
};
ReplayRun replayRun(Seed seed, std::string_view keys, ReplayOptions options = {});

}  // namespace numenhold
