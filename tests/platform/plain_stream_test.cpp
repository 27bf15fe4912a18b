/*
 * Checks, at two levels, the transcript written when the output is a pipe instead of a terminal.
 * The first tests join a console to a string sink in memory, feed it scripted keys and call finish
 * before comparing, because a row begun but not ended is written there. The others start the real
 * game on pipes and compare its whole output or its exit status.
 */
#include "platform/plain_stream.hpp"

#include <gtest/gtest.h>

#include <string>

#include "console/console.hpp"
#include "console/program_end.hpp"
#include "support/child_process.hpp"
#include "support/new_game_screens.hpp"
#include "support/test_console.hpp"

namespace numenhold {
namespace {

// Bytes count as sent only once flush has moved them, so a comparison with sent also fails when
// text is appended and never flushed.
class StringSink : public LineSink {
  public:
    void append(std::string_view bytes) override { pending += bytes; }
    void flush() override {
        sent += pending;
        pending.clear();
    }
    std::string pending;
    std::string sent;
};

// The members refer to one another, so each is declared after what it is built from: stream after
// sink, decoder after bytes.
struct StreamConsole {
    explicit StreamConsole(std::string_view keys) { bytes.append(keys); }
    StringSink sink;
    PlainStream stream{sink};
    Screen screen{stream};
    MemoryBytes bytes;
    KeyDecoder decoder{bytes};
    Console console{screen};
    Extended answer() { return runWithKeys(console.inputNumber(), console.keyWait(), decoder); }
};

TEST(PlainStream, FinishedLinesAnswersAndClearsThenTheUnfinishedReport) {
    StreamConsole s("12\n");
    s.console.clearScreen();
    s.console.printLine("Numenhold");
    s.answer();
    writeErrorReport(s.console, ArithmeticError{11, 7});
    s.stream.finish(s.screen);
    EXPECT_EQ(s.sink.sent, "\f\nNumenhold\n? 12\n\nError 11 at pgm-ctr: 7\n");
}

TEST(PlainStream, LongAnswerBreaksWhereTheScreenBreaksIt) {
    // Two of the 85 digits are erased, leaving 83. The prompt takes 2 of the row's 80 columns, so
    // 78 digits fit beside it and 5 go on the next row.
    StreamConsole s(std::string(85, '9') + "\b\b\n");
    s.console.clearScreen();
    s.answer();
    s.stream.finish(s.screen);
    EXPECT_EQ(s.sink.sent, "\f\n? " + std::string(78, '9') + "\n" + std::string(5, '9') + "\n");
}

TEST(PlainStream, UnansweredPromptIsWrittenAtTheEnd) {
    StreamConsole s("3");
    s.console.clearScreen();
    EXPECT_THROW(s.answer(), InputEnded);
    s.stream.finish(s.screen);
    EXPECT_EQ(s.sink.sent, "\f\n? 3\n");
}

const std::string kStatusScreen = std::string("\f\n") + testing::kFirstStatusAndMenu;

const std::string kUpToEvents =
    "\f\n"
    "Numenhold\n"
    "Version: .73 BETA\n"
    "\n"
    "?\n"
    "\f\n"
    "This is a beta realese it does not include certain fetures including:\n"
    "other gods, convertion of non beleivers, and only partialy includes\n"
    "the magic and beleif systems.\n"
    "later vertions will include: magic items, technology, stratigic battle system,\n"
    "and more.\n"
    "?\n"
    "\f\n"
    "\f\n"
    "Events:\n"
    "Everything is normal.\n"
    "?\n";

TEST(GameOnPipes, QuitGivesTheWholeTranscriptAndStatus0) {
    // LF, CRLF and CR must give the same transcript. A CRLF counted as two Enters would answer the
    // next question too.
    for (const char* keys : {"\n\n\n5\n3\n", "\r\n\r\n\r\n5\r\n3\r\n", "\r\r\r5\r3\r"}) {
        const testing::StreamRun run = testing::runOnPipes(keys);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output, kUpToEvents + kStatusScreen + "? 5\n" +
                                  "Input 1 to go back, input 2 to restart, or input 3 to quit.\n" +
                                  "? 3\n");
    }
}

TEST(GameOnPipes, InputEndingAtAQuestionEndsWithStatus0) {
    const testing::StreamRun empty = testing::runOnPipes("");
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(empty.output, "\f\nNumenhold\nVersion: .73 BETA\n\n?\n");

    const testing::StreamRun halfAnswered = testing::runOnPipes("\n\n\n12");
    EXPECT_EQ(halfAnswered.status, 0);
    EXPECT_EQ(halfAnswered.output, kUpToEvents + kStatusScreen + "? 12\n");
}

TEST(GameOnPipes, OutputClosedEndsQuietlyWithStatus0) {
    int in[2];
    int out[2];
    ASSERT_EQ(pipe(in), 0);
    ASSERT_EQ(pipe(out), 0);
    // This close comes before the fork so that the child inherits no reading end, which would keep
    // the pipe whole.
    close(out[0]);  // nobody reads: the first write breaks the pipe
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        for (int fd : {in[0], in[1], out[1]}) {
            close(fd);
        }
        testing::execGame();
    }
    close(in[0]);
    close(out[1]);
    // The input stays open: the game must not wait for it.
    std::optional<int> status;
    const long long deadline = testing::monotonicMilliseconds() + testing::kPatienceMilliseconds;
    while (!status && testing::monotonicMilliseconds() < deadline) {
        status = testing::reap(pid);
        usleep(5000);
    }
    close(in[1]);
    // A game still running leaves status empty, which fails the check below; it is killed and
    // collected so that it does not outlive the test.
    if (!status) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace numenhold
