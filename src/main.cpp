// The program entry: seeds the generator once from the time of day, then plays on the terminal
// when standard input and standard output are one, and on plain streams otherwise. It ignores
// the environment, and its command line but for --help and --version.
#include <unistd.h>

#include <csignal>
#include <string_view>

#include "console/console.hpp"
#include "console/keys.hpp"
#include "console/screen.hpp"
#include "game/game_state.hpp"
#include "numerics/random.hpp"
#include "platform/command_line.hpp"
#include "platform/descriptor_io.hpp"
#include "platform/plain_stream.hpp"
#include "platform/posix/terminal.hpp"
#include "platform/system_clock.hpp"
#include "platform/terminal_renderer.hpp"
#include "play/turn_cycle.hpp"

namespace {

using namespace numenhold;

int playOnTerminal(Generator& generator) {
    // Holds the terminal for the whole run; its destruction gives it back, on every way out.
    TerminalSession terminal(STDIN_FILENO, STDOUT_FILENO);
    TerminalRenderer renderer;
    Screen screen(renderer);
    TerminalKeys bytes(terminal, renderer, screen);
    KeyDecoder keys(bytes);
    Console console(screen, keys);
    GameState state;
    int status = 0;
    try {
        runProgram(state, console, generator);
    } catch (const TerminalEnded& end) {
        status = end.status;
    }
    bytes.presentLast();
    return status;
}

int playOnStreams(Generator& generator) {
    DescriptorSink sink(STDOUT_FILENO);
    PlainStream stream(sink);
    Screen screen(stream);
    StreamBytes bytes(STDIN_FILENO, sink, STDOUT_FILENO);
    KeyDecoder keys(bytes);
    Console console(screen, keys);
    GameState state;
    try {
        runProgram(state, console, generator);
        stream.finish(screen);
    } catch (const OutputClosed&) {
        // Nobody reads any more: the run ends quietly, as after a quit.
    }
    return 0;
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
    "The manual: man numenhold\n";

}  // namespace

int main(int argc, char** argv) {
    // A closed pipe shows as a failed write, which ends the run quietly.
    std::signal(SIGPIPE, SIG_IGN);

    if (const std::string_view answer = answerToCommandLine(argc, argv, kUsage); !answer.empty()) {
        writeAll(STDOUT_FILENO, answer, nullptr);
        return 0;
    }

    Generator generator;
    SystemClock clock;
    seedRandom(generator, clock);
    if (TerminalSession::standardStreamsAreTerminals()) {
        return playOnTerminal(generator);
    }
    return playOnStreams(generator);
}
