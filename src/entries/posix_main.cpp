// The program entry on POSIX systems: seeds the generator once from the time of day, then plays
// on the terminal when standard input and standard output are one, and on plain streams
// otherwise. It ignores the environment, and its command line but for --help and --version.
#include <csignal>
#include <string>
#include <string_view>

#include "entries/front_ends.hpp"
#include "entries/terminal_front_end.hpp"
#include "platform/command_line.hpp"
#include "platform/descriptor_io.hpp"
#include "platform/posix/terminal.hpp"
#include "platform/standard_streams.hpp"
#include "platform/system_clock.hpp"
#include "play/program_run.hpp"

namespace {

using namespace numenhold;

// A closed pipe and a file-size limit show as a failed write, which ends the run quietly, instead
// of as a signal that kills the program. Only for plain streams: on the terminal SIGPIPE is an
// ending signal like the others (writes to a terminal never raise it).
void letFailedWritesEndQuietly() {
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string text = usage(Host::kTerminal);
    if (const std::string_view answer = answerToCommandLine(argc, argv, text); !answer.empty()) {
        letFailedWritesEndQuietly();
        writeAll(kStandardOutput, answer, nullptr);
        return 0;
    }

    SystemClock clock;
    const Seed seed{Seed::Kind::kTicks, clock.ticksSinceMidnight()};
    if (TerminalSession::standardStreamsAreTerminals()) {
        return playOnTerminal(seed, kStandardInput, kStandardOutput);
    }
    letFailedWritesEndQuietly();
    return playOnStreams(seed);
}
