// The program entry: seeds the generator once from the time of day, then plays on the terminal
// when standard input and standard output are one, and on plain streams otherwise. It ignores
// its command line and the environment.
#include <unistd.h>

#include <csignal>

#include "console/console.hpp"
#include "console/keys.hpp"
#include "console/screen.hpp"
#include "game/game_state.hpp"
#include "numerics/random.hpp"
#include "platform/plain_stream.hpp"
#include "platform/system_clock.hpp"
#include "platform/terminal.hpp"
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
    KeyDecoder keys(bytes, KeyDecoder::LineFeed::kCharacter);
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
    KeyDecoder keys(bytes, KeyDecoder::LineFeed::kEnter);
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

}  // namespace

int main() {
    // A closed pipe shows as a failed write, which ends the run quietly.
    std::signal(SIGPIPE, SIG_IGN);

    Generator generator;
    SystemClock clock;
    seedRandom(generator, clock);
    if (TerminalSession::standardStreamsAreTerminals()) {
        return playOnTerminal(generator);
    }
    return playOnStreams(generator);
}
