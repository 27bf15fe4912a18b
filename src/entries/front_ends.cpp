/*
 * Runs a game over plain input and output streams, turns failed input into an exit status, and
 * builds the help text. playOnStreams holds an input failure back until the output is finished,
 * then leaves message and status to reportInputFailed; closed output just ends the run. usage
 * returns its text and writes nothing itself.
 */
#include "entries/front_ends.hpp"

#include <optional>

#include "platform/plain_stream.hpp"
#include "platform/standard_streams.hpp"

namespace numenhold {

int playOnStreams(Seed seed) {
    DescriptorSink sink(kStandardOutput);
    PlainStream stream(sink);
    StreamBytes bytes(kStandardInput, kStandardOutput);
    // What was written is sent before the next read, which may wait for someone who wants to
    // see it.
    DrawingFrontEnd sendLines([&sink](const ProgramRun&) { sink.flush(); });
    // Declared outside both try blocks, so the failure outlives the run and is still reported if
    // finishing the output throws OutputClosed.
    std::optional<InputFailed> failed;
    try {
        ProgramRun run(seed, stream);
        // The inner try lets a failed read go on to finish below; OutputClosed passes through it
        // and skips finish, as there is no reader left.
        try {
            playToTheEnd(run, bytes, sendLines);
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

int reportInputFailed(const InputFailed& failed, std::string_view lineEnd) {
    // With the terminal gone no message is written; the status alone tells the caller.
    if (failed.terminalGone()) {
        return kHangUpStatus;
    }
    // lineEnd goes in front of the message, so a caller whose cursor stands inside a line can have
    // it ended first.
    writeAll(kStandardError, std::string(lineEnd) + failed.line(), nullptr);
    return kInputFailedStatus;
}

std::string usage(Host host) {
    const bool console = host == Host::kWindowsConsole;
    std::string text = console ? "Usage: numenhold [--help | --version | --vt]\n"
                               : "Usage: numenhold [--help | --version]\n";
    text += "\n";
    if (console) {
        text +=
            "Numenhold is a turn-based strategy game for a text console: you rule a small\n"
            "people as their god and answer every question with a number and Enter.\n"
            "Backspace or Left arrow erases the last character, Escape the whole answer;\n"
            "Ctrl+C ends the game. When standard input or output is not a console, keys are\n"
            "read from standard input and screens written as lines.\n";
    } else {
        text +=
            "Numenhold is a turn-based strategy game for a text terminal: you rule a small\n"
            "people as their god and answer every question with a number and Enter.\n"
            "Backspace or Left arrow erases the last character, Escape the whole answer;\n"
            "Ctrl+C ends the game and Ctrl+Z suspends it. When standard input or output is\n"
            "not a terminal, keys are read from standard input and screens written as lines.\n";
    }
    text +=
        "\n"
        "  --help     print this and exit\n"
        "  --version  print the version and exit\n";
    // The option is listed only for the host whose first usage line names it.
    if (console) {
        text +=
            "  --vt       draw with the console's virtual terminal sequences (Windows 10 or\n"
            "             later) instead of the classic console calls\n";
    }
    text += "\n";
    text += console ? "README.txt beside numenhold.exe tells more.\n"
                    : "The manual: man numenhold\n"
                      "Before installing, from the source folder: man -l doc/numenhold.6\n";
    return text;
}

}  // namespace numenhold
