// The game on a POSIX terminal, as the program entry plays it (and the tests of its endings).
#pragma once

#include "play/program_run.hpp"

namespace numenhold {

// Holds the terminal on `input` and `output` for the whole run and gives it back on every way
// out; returns the program's status: 0 after a quit or the end of input, 128 + the signal's
// number after an ending signal, and for a broken input kInputFailedStatus, once the error is
// named on standard error.
int playOnTerminal(Seed seed, int input, int output);

}  // namespace numenhold
