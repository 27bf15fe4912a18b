// The program entry on POSIX systems: seeds the generator once from the time of day, then plays
// on the terminal when standard input and standard output are one, and on plain streams
// otherwise. It ignores the environment, and its command line but for --help and --version.
#include <csignal>
#include <optional>
#include <string>
#include <string_view>

#include "console/keys.hpp"
#include "entries/plain_streams.hpp"
#include "platform/command_line.hpp"
#include "platform/descriptor_io.hpp"
#include "platform/posix/terminal.hpp"
#include "platform/standard_streams.hpp"
#include "platform/system_clock.hpp"
#include "platform/terminal_renderer.hpp"
#include "play/program_run.hpp"

namespace {

using namespace numenhold;

int playOnTerminal(Seed seed) {
    std::optional<InputFailed> failed;
    bool midLine = false;
    int status = 0;
    {
        // Holds the terminal for the whole run; its destruction gives it back, on every way out.
        TerminalSession terminal(kStandardInput, kStandardOutput);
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
        return playOnTerminal(seed);
    }
    letFailedWritesEndQuietly();
    return playOnStreams(seed);
}
