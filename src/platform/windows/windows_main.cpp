// The program entry on Windows: seeds the generator once from the time of day, then plays in the
// console when standard input and standard output are one, and on plain streams otherwise.
#include <cstdio>
#include <string_view>

#include "console/console.hpp"
#include "console/keys.hpp"
#include "console/screen.hpp"
#include "game/game_state.hpp"
#include "numerics/random.hpp"
#include "platform/command_line.hpp"
#include "platform/descriptor_io.hpp"
#include "platform/plain_stream.hpp"
#include "platform/standard_streams.hpp"
#include "platform/system_clock.hpp"
#include "play/turn_cycle.hpp"

namespace {

using namespace numenhold;

constexpr int kStandardInput = 0;
constexpr int kStandardOutput = 1;

int playOnStreams(Generator& generator) {
    DescriptorSink sink(kStandardOutput);
    PlainStream stream(sink);
    Screen screen(stream);
    StreamBytes bytes(kStandardInput, sink, kStandardOutput);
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
    "Usage: numenhold [--help | --version | --vt]\n"
    "\n"
    "Numenhold is a turn-based strategy game for a text console: you rule a small\n"
    "people as their god and answer every question with a number and Enter.\n"
    "Backspace or Left arrow erases the last character, Escape the whole answer;\n"
    "Ctrl+C ends the game. When standard input or output is not a console, keys are\n"
    "read from standard input and screens written as lines.\n"
    "\n"
    "  --help     print this and exit\n"
    "  --version  print the version and exit\n"
    "  --vt       draw with the console's virtual terminal sequences (Windows 10 or\n"
    "             later) instead of the classic console calls\n"
    "\n"
    "README.txt beside numenhold.exe tells more.\n";

}  // namespace

int main(int argc, char** argv) {
    useBinaryStandardStreams();
    if (const std::string_view answer = answerToCommandLine(argc, argv, kUsage); !answer.empty()) {
        writeAll(kStandardOutput, answer, nullptr);
        return 0;
    }

    Generator generator;
    SystemClock clock;
    seedRandom(generator, clock);
    return playOnStreams(generator);
}
