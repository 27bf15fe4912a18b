// The program entry: seeds the generator once from the time of day, then plays on the terminal
// when standard input and standard output are one, and on plain streams otherwise. It ignores
// the environment, and its command line but for --help and --version.
#include <unistd.h>

#include <csignal>
#include <optional>
#include <string>
#include <string_view>

#include "console/keys.hpp"
#include "platform/command_line.hpp"
#include "platform/descriptor_io.hpp"
#include "platform/plain_stream.hpp"
#include "platform/posix/terminal.hpp"
#include "platform/system_clock.hpp"
#include "platform/terminal_renderer.hpp"
#include "play/program_run.hpp"

namespace {

using namespace numenhold;

// A broken input, named on standard error once the terminal is back; `lineEnd` first, where the
// cursor stands in the middle of a line.
int reportInputFailed(const InputFailed& failed, std::string_view lineEnd = {}) {
    if (failed.terminalGone()) {
        return kHangUpStatus;
    }
    writeAll(STDERR_FILENO, std::string(lineEnd) + failed.line(), nullptr);
    return kInputFailedStatus;
}

int playOnTerminal(Seed seed) {
    std::optional<InputFailed> failed;
    bool midLine = false;
    int status = 0;
    {
        // Holds the terminal for the whole run; its destruction gives it back, on every way out.
        TerminalSession terminal(STDIN_FILENO, STDOUT_FILENO);
        TerminalRenderer renderer;
        ProgramRun run(seed, renderer);
        TerminalKeys bytes(terminal, renderer, run.screen());
        KeyDecoder keys(bytes);
        try {
            playToTheEnd(run, keys);
        } catch (const TerminalEnded& end) {
            status = end.status;
        } catch (const InputFailed& error) {
            failed = error;
        }
        bytes.presentLast();
        // The terminal's cursor is left at the console's, after the question's prompt, say.
        midLine = run.screen().cursorColumn() > 1 || run.screen().lineFull();
    }
    return failed ? reportInputFailed(*failed, midLine ? "\n" : "") : status;
}

// A closed pipe and a file-size limit show as a failed write, which ends the run quietly, instead
// of as a signal that kills the program. Only for plain streams: on the terminal SIGPIPE is an
// ending signal like the others (writes to a terminal never raise it).
void letFailedWritesEndQuietly() {
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

int playOnStreams(Seed seed) {
    letFailedWritesEndQuietly();
    DescriptorSink sink(STDOUT_FILENO);
    PlainStream stream(sink);
    StreamBytes bytes(STDIN_FILENO, sink, STDOUT_FILENO);
    KeyDecoder keys(bytes);
    std::optional<InputFailed> failed;
    try {
        ProgramRun run(seed, stream);
        try {
            playToTheEnd(run, keys);
        } catch (const InputFailed& error) {
            // The output is finished as at the end of input, the question that waits shown.
            failed = error;
        }
        stream.finish(run.screen());
    } catch (const OutputClosed&) {
        // Nobody reads any more: the run ends quietly, as after a quit.
    }
    return failed ? reportInputFailed(*failed) : 0;
}

constexpr std::string_view kUsage =
    "Usage: numenhold [--help | --version]\n"
    "\n"
    "Numenhold is a turn-based strategy game for a text terminal: you rule a small\n"
    "people as their god and answer every question with a number and Enter.\n"
    "Backspace or Left arrow erases the last character, Escape the whole answer;\n"
    "Ctrl+C ends the game and Ctrl+Z suspends it. When standard input or output is\n"
    "not a terminal, keys are read from standard input and screens written as lines.\n"
    "\n"
    "  --help     print this and exit\n"
    "  --version  print the version and exit\n"
    "\n"
    "The manual: man numenhold\n"
    "Before installing, from the source folder: man -l doc/numenhold.6\n";

}  // namespace

int main(int argc, char** argv) {
    if (const std::string_view answer = answerToCommandLine(argc, argv, kUsage); !answer.empty()) {
        letFailedWritesEndQuietly();
        writeAll(STDOUT_FILENO, answer, nullptr);
        return 0;
    }

    SystemClock clock;
    const Seed seed{Seed::Kind::kTicks, clock.ticksSinceMidnight()};
    if (TerminalSession::standardStreamsAreTerminals()) {
        return playOnTerminal(seed);
    }
    return playOnStreams(seed);
}
