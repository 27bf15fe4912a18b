// The terminal session and its key source in this process, on a pseudo-terminal that is not the
// controlling terminal: a hang-up shows only in the reads, and a crash can be watched from here.
#include "platform/posix/terminal.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <optional>
#include <string>

#include "support/child_process.hpp"
#include "support/pty_headers.hpp"

namespace numenhold {
namespace {

struct Pty {
    Pty() {
        winsize size{};
        size.ws_row = 24;
        size.ws_col = 80;
        opened = openpty(&master, &slave, nullptr, nullptr, &size) == 0;
        tcgetattr(slave, &before);
    }
    ~Pty() {
        for (int fd : {master, slave}) {
            if (fd >= 0) {
                close(fd);
            }
        }
    }
    std::string output() const {
        std::string bytes;
        char buffer[4096];
        pollfd entry{master, POLLIN, 0};
        while (poll(&entry, 1, 0) > 0 && (entry.revents & POLLIN) != 0) {
            const ssize_t got = read(master, buffer, sizeof buffer);
            if (got <= 0) {
                break;
            }
            bytes.append(buffer, static_cast<std::size_t>(got));
        }
        return bytes;
    }

    bool opened = false;
    int master = -1;
    int slave = -1;
    termios before{};
};

TEST(TerminalSession, RawWhileHeldAndAReadAfterHangUpEndsLikeSIGHUP) {
    Pty pty;
    ASSERT_TRUE(pty.opened);
    {
        TerminalSession session(pty.slave, pty.slave);
        termios raw{};
        tcgetattr(pty.slave, &raw);
        EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | IEXTEN), 0u);
        EXPECT_EQ(raw.c_lflag & ISIG, pty.before.c_lflag & ISIG);
        EXPECT_EQ(raw.c_iflag & (ICRNL | IXON), 0u);
        EXPECT_EQ(raw.c_cc[VMIN], 1);
        EXPECT_EQ(raw.c_cc[VTIME], 0);

        TerminalRenderer renderer;
        Screen screen(renderer);
        TerminalKeys keys(session, renderer, screen);
        // The Escape wait: a byte that is there is part of the sequence, none is the Escape key.
        ASSERT_EQ(write(pty.master, "[", 1), 1);
        EXPECT_EQ(keys.readFollowingByte(), std::uint8_t{'['});
        EXPECT_EQ(keys.readFollowingByte(), std::nullopt);

        close(pty.master);
        pty.master = -1;
        try {
            keys.readByte();
            ADD_FAILURE() << "read on a hung-up terminal returned";
        } catch (const TerminalEnded& end) {
            EXPECT_EQ(end.status, 129);
        }
    }
}

// A read that fails with anything but EIO (here the input turned into a directory under the game)
// is a broken input, not a terminal that is gone.
TEST(TerminalSession, AReadErrorThatIsNotAHangUpIsABrokenInput) {
    Pty pty;
    ASSERT_TRUE(pty.opened);
    const int input = dup(pty.slave);
    const int directory = open(".", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(input, 0);
    ASSERT_GE(directory, 0);
    {
        TerminalSession session(input, pty.slave);
        TerminalRenderer renderer;
        Screen screen(renderer);
        TerminalKeys keys(session, renderer, screen);
        ASSERT_EQ(dup2(directory, input), input);
        try {
            keys.readByte();
            ADD_FAILURE() << "a read that failed returned";
        } catch (const InputFailed& failed) {
            EXPECT_EQ(failed.error, EISDIR);
            EXPECT_FALSE(failed.terminalGone());
        } catch (const TerminalEnded& end) {
            ADD_FAILURE() << "taken for a hang-up, status " << end.status;
        }
        ASSERT_EQ(dup2(pty.slave, input), input);
    }
    termios after{};
    tcgetattr(pty.slave, &after);
    EXPECT_TRUE(testing::sameModes(after, pty.before));
    close(directory);
    close(input);
}

TEST(TerminalSession, GivesTheModesBackOnceAndKeepsTypedAhead) {
    Pty pty;
    ASSERT_TRUE(pty.opened);
    {
        TerminalSession session(pty.slave, pty.slave);
        ASSERT_EQ(write(pty.master, "ls\r", 3), 3);  // typed while the game still runs
        pollfd typed{pty.slave, POLLIN, 0};
        ASSERT_EQ(poll(&typed, 1, testing::kPatienceMilliseconds), 1);
        session.giveBack();
    }
    termios after{};
    tcgetattr(pty.slave, &after);
    EXPECT_TRUE(testing::sameModes(after, pty.before));
    pollfd kept{pty.slave, POLLIN, 0};
    ASSERT_EQ(poll(&kept, 1, testing::kPatienceMilliseconds), 1) << "type-ahead thrown away";
    char typed[8] = {};
    EXPECT_EQ(read(pty.slave, typed, sizeof typed), 3);
    EXPECT_EQ(std::string(typed, 2), "ls");
    // The give-back is written once, not again by the destructor.
    const std::string bytes = pty.output();
    EXPECT_EQ(bytes.find(TerminalRenderer::kGiveBack), bytes.rfind(TerminalRenderer::kGiveBack));
    EXPECT_NE(bytes.find(TerminalRenderer::kGiveBack), std::string::npos);
}

// A long turn: the game computes and reads no key, yet an ending signal ends it at once, from
// its handler. The child shows an answer begun, as a game that took the answer and began the
// turn, and then never comes back to its keys.
struct LongTurnEnding {
    const char* name;
    int signal;
    int status;  // as testing::reap gives it
};

class EndingInALongTurn : public ::testing::TestWithParam<LongTurnEnding> {};

TEST_P(EndingInALongTurn, EndsAtOnceWithTheTerminalBackOnAFreshLine) {
    const LongTurnEnding ending = GetParam();
    Pty pty;
    ASSERT_TRUE(pty.opened);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        TerminalSession session(pty.slave, pty.slave);
        TerminalRenderer renderer;
        Screen screen(renderer);
        TerminalKeys keys(session, renderer, screen);
        screen.printText("The turn begins.");
        screen.endLine();
        screen.writeText("? 1");
        keys.readFollowingByte();  // draws the screen, then waits 50 ms for a key
        if (write(ready[1], "r", 1) != 1) {
            _exit(98);
        }
        volatile unsigned long long steps = 0;
        for (;;) {
            steps = steps + 1;
        }
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    kill(pid, ending.signal);

    std::optional<int> status;
    const long long deadline = testing::monotonicMilliseconds() + testing::kPatienceMilliseconds;
    while (!status && testing::monotonicMilliseconds() < deadline) {
        status = testing::reap(pid);
        usleep(2000);
    }
    if (!status) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    EXPECT_EQ(status, ending.status);
    termios after{};
    tcgetattr(pty.slave, &after);
    EXPECT_TRUE(testing::sameModes(after, pty.before));
    testing::TerminalEmulator terminal(24, 80);
    terminal.feed(pty.output());
    EXPECT_EQ(terminal.rowText(1), "The turn begins.");
    EXPECT_EQ(terminal.rowText(2), "? 1");
    EXPECT_EQ(terminal.cursorRow(), 3);
    EXPECT_EQ(terminal.cursorColumn(), 1);
    EXPECT_TRUE(terminal.autowrap());
    EXPECT_TRUE(terminal.cursorVisible());
    EXPECT_TRUE(terminal.problems().empty()) << terminal.problems().front();
}

INSTANTIATE_TEST_SUITE_P(Endings, EndingInALongTurn,
                         ::testing::Values(LongTurnEnding{"SIGINT", SIGINT, 130},
                                           LongTurnEnding{"SIGQUIT", SIGQUIT, 131},
                                           LongTurnEnding{"SIGTERM", SIGTERM, 143},
                                           LongTurnEnding{"SIGHUP", SIGHUP, 129},
                                           LongTurnEnding{"SIGUSR1", SIGUSR1, 1000 + SIGUSR1},
                                           LongTurnEnding{"SIGXCPU", SIGXCPU, 1000 + SIGXCPU},
                                           LongTurnEnding{"SIGRTMAX", SIGRTMAX, 1000 + SIGRTMAX},
                                           LongTurnEnding{"Signal32", 32, 1000 + 32}),
                         [](const auto& param) { return std::string(param.param.name); });

// Ctrl+Z in the middle of a long turn: the game stops at once with the terminal given back, not
// when the turn ends, and takes the terminal again when it is continued. (Its process group is
// its own, with this test as the parent in another, so that the stop is not skipped.)
TEST(TerminalSession, CtrlZInALongTurnStopsAtOnceAndContinuingTakesTheTerminalAgain) {
    Pty pty;
    ASSERT_TRUE(pty.opened);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        signal(SIGTSTP, SIG_DFL);
        TerminalSession session(pty.slave, pty.slave);
        TerminalRenderer renderer;
        Screen screen(renderer);
        TerminalKeys keys(session, renderer, screen);
        screen.printText("The turn begins.");
        keys.readFollowingByte();
        if (write(ready[1], "r", 1) != 1) {
            _exit(98);
        }
        volatile unsigned long long steps = 0;
        for (;;) {
            steps = steps + 1;
        }
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    pty.output();
    kill(pid, SIGTSTP);

    const auto waitUntil = [](const auto& condition) {
        const long long deadline =
            testing::monotonicMilliseconds() + testing::kPatienceMilliseconds;
        while (!condition() && testing::monotonicMilliseconds() < deadline) {
            usleep(2000);
        }
        return condition();
    };
    int status = 0;
    bool seenStopped = false;  // a stop is reported once
    const bool stopped = waitUntil([&] {
        seenStopped = seenStopped ||
                      (waitpid(pid, &status, WNOHANG | WUNTRACED) == pid && WIFSTOPPED(status));
        return seenStopped;
    });
    if (stopped) {
        termios whileStopped{};
        tcgetattr(pty.slave, &whileStopped);
        EXPECT_TRUE(testing::sameModes(whileStopped, pty.before));
        EXPECT_NE(pty.output().find(TerminalRenderer::kGiveBack), std::string::npos);
        kill(pid, SIGCONT);
        EXPECT_TRUE(waitUntil([&] {
            termios now{};
            tcgetattr(pty.slave, &now);
            return (now.c_lflag & ICANON) == 0;
        })) << "not taken again";
    }
    kill(pid, SIGTERM);
    std::optional<int> end;
    waitUntil([&] {
        if (!end) {
            end = testing::reap(pid);
        }
        return end.has_value();
    });
    if (!end) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    EXPECT_TRUE(stopped) << "not stopped in the turn";
    EXPECT_EQ(end, 143);
    termios after{};
    tcgetattr(pty.slave, &after);
    EXPECT_TRUE(testing::sameModes(after, pty.before));
}

// A crash gives the terminal back from its handler and then dies of its own signal.
class CrashInTerminal : public ::testing::TestWithParam<int> {};

TEST_P(CrashInTerminal, GivesTheTerminalBackThenDiesOfTheSignal) {
    const int crash = GetParam();
    Pty pty;
    ASSERT_TRUE(pty.opened);
    const pid_t pid = fork();
    if (pid == 0) {
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        TerminalSession session(pty.slave, pty.slave);
        if (crash == SIGSEGV) {
            void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            *static_cast<volatile int*>(page) = 1;
        } else {
            std::abort();
        }
        _exit(99);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's handler, next in line, ends the process in its own way.
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 99);
#else
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), crash);
#endif
    termios after{};
    tcgetattr(pty.slave, &after);
    EXPECT_TRUE(testing::sameModes(after, pty.before));
    EXPECT_NE(pty.output().find(TerminalRenderer::kGiveBack), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Crashes, CrashInTerminal, ::testing::Values(SIGSEGV, SIGABRT));

}  // namespace
}  // namespace numenhold
