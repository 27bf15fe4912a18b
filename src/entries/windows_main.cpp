// The program entry on Windows: seeds the generator once from the time of day, then plays in the
// console when standard input and standard output are one, and on plain streams otherwise (also
// when the console refuses the game's mode). It ignores the environment, and its command line
// but for --help, --version and --vt (the virtual terminal drawing).
#include <string>
#include <string_view>

#include "console/screen.hpp"
#include "entries/front_ends.hpp"
#include "platform/command_line.hpp"
#include "platform/descriptor_io.hpp"
#include "platform/standard_streams.hpp"
#include "platform/system_clock.hpp"
#include "platform/terminal_renderer.hpp"
#include "platform/windows/console.hpp"
#include "play/program_run.hpp"

namespace {

using namespace numenhold;

// Throws ConsoleRefused, before anything is drawn, when the console refuses the game's mode.
int playInConsole(Seed seed, Drawing wanted) {
    // Holds the console for the whole run; its destruction gives it back, on every way out.
    ConsoleSession session(wanted);
    TerminalRenderer renderer;
    ClassicDrawing classic(session);
    VirtualTerminalDrawing virtualTerminal(session, renderer);
    const bool byVirtualTerminal = session.drawing() == Drawing::kVirtualTerminal;
    ConsoleDrawing& drawing = byVirtualTerminal ? static_cast<ConsoleDrawing&>(virtualTerminal)
                                                : static_cast<ConsoleDrawing&>(classic);
    ProgramRun run(
        seed, byVirtualTerminal ? static_cast<Display&>(renderer) : static_cast<Display&>(classic));
    ConsoleKeys bytes(session, drawing, run.screen());
    ScreenFrames frames(bytes);
    int status = 0;
    try {
        playToTheEnd(run, bytes, frames);
    } catch (const ConsoleEnded& end) {
        status = end.status;
    }
    bytes.presentLast();
    return status;
}

bool hasArgument(int argc, char** argv, std::string_view wanted) {
    for (int i = 1; i < argc; ++i) {
        if (argv[i] == wanted) {
            return true;
        }
    }
    return false;
}

int play(int argc, char** argv) {
    SystemClock clock;
    const Seed seed{Seed::Kind::kTicks, clock.ticksSinceMidnight()};
    if (ConsoleSession::standardHandlesAreConsole()) {
        const Drawing wanted =
            hasArgument(argc, argv, "--vt") ? Drawing::kVirtualTerminal : Drawing::kClassic;
        try {
            return playInConsole(seed, wanted);
        } catch (const ConsoleRefused&) {
            // Nothing was drawn yet: the same game, from the same seed, on plain streams.
        }
    }
    return playOnStreams(seed);
}

}  // namespace

int main(int argc, char** argv) {
    useBinaryStandardStreams();
    const std::string text = usage(Host::kWindowsConsole);
    if (const std::string_view answer = answerToCommandLine(argc, argv, text); !answer.empty()) {
        writeAll(kStandardOutput, answer, nullptr);
        return 0;
    }

    try {
        return play(argc, argv);
    } catch (...) {
        // Unwound to here, the console is given back before the runtime ends the program.
        throw;
    }
}
