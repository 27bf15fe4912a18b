// The real game on a pseudo-terminal: the terminal must come back exactly as it was on every way
// out, and the screen must be drawn incrementally.
#include <gtest/gtest.h>

#include <string>

#include "platform/terminal_renderer.hpp"
#include "support/child_process.hpp"

namespace numenhold {
namespace {

using testing::PtyGame;

// Title, introduction and events each wait for an answer; then the status and the menu.
void playToTheMenu(PtyGame& game) {
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.waitFor("Version: .73 BETA"));
    game.send("\r");
    ASSERT_TRUE(game.waitFor("and more."));
    game.send("\r");
    ASSERT_TRUE(game.waitFor("Everything is normal."));
    game.send("\r");
    ASSERT_TRUE(game.waitFor("to quit OR restart."));
}

void expectTerminalGivenBack(const PtyGame& game) {
    EXPECT_TRUE(testing::sameModes(game.modesNow(), game.modesBefore()));
    EXPECT_TRUE(game.screen().autowrap());
    EXPECT_TRUE(game.screen().cursorVisible());
    EXPECT_TRUE(game.screen().problems().empty()) << game.screen().problems().front();
}

TEST(GameOnTerminal, QuitGivesTheTerminalBackWithTheScreenAndCursorKept) {
    PtyGame game;
    playToTheMenu(game);
    game.send("5\r");
    ASSERT_TRUE(game.waitFor("or input 3 to quit."));
    game.send("3\r");
    EXPECT_EQ(game.waitForExit(), 0);
    expectTerminalGivenBack(game);
    // The quit writes nothing: the question and its answer stay, the cursor below them (the
    // answer's line end scrolled the window).
    EXPECT_EQ(game.screen().rowText(21), "? 5");
    EXPECT_EQ(game.screen().rowText(22),
              "Input 1 to go back, input 2 to restart, or input 3 to quit.");
    EXPECT_EQ(game.screen().rowText(23), "? 3");
    EXPECT_EQ(game.screen().rowText(24), "");
    EXPECT_EQ(game.screen().cursorRow(), 24);
    EXPECT_EQ(game.screen().cursorColumn(), 1);
}

// A signal that ends the game, sent with kill or made by the terminal of a typed key, and the
// status the game then ends with.
struct EndingSignal {
    const char* name;
    int signal;       // sent with kill, or 0
    const char* key;  // typed, when signal is 0
    int status;       // as testing::reap gives it: an exit status, or 1000 + a deadly signal
};

// The four with their own exit status, and one of each other kind of ending signal (a few of the
// real-time ones, and 32 and 33, which the C library keeps for itself): each gives the terminal
// back, the answer begun left on the screen and the cursor at the start of the line below it.
class EndingBySignal : public ::testing::TestWithParam<EndingSignal> {};

TEST_P(EndingBySignal, GivesTheTerminalBackOnAFreshLineAndEndsAsTheSignalWould) {
    const EndingSignal ending = GetParam();
    PtyGame game;
    playToTheMenu(game);
    game.send("12");  // half an answer: it stays on the screen
    ASSERT_TRUE(game.waitFor("? 12"));
    if (ending.signal != 0) {
        kill(game.pid(), ending.signal);
    } else {
        game.send(ending.key);
    }
    EXPECT_EQ(game.waitForExit(), ending.status);
    expectTerminalGivenBack(game);
    EXPECT_EQ(game.screen().rowText(21), "to quit OR restart.");
    EXPECT_EQ(game.screen().rowText(22), "? 12");
    EXPECT_EQ(game.screen().cursorRow(), 23);
    EXPECT_EQ(game.screen().cursorColumn(), 1);
}

EndingSignal deadly(const char* name, int signal) {
    return {name, signal, "", 1000 + signal};
}

INSTANTIATE_TEST_SUITE_P(
    Endings, EndingBySignal,
    ::testing::Values(
        EndingSignal{"SIGINT", SIGINT, "", 130}, EndingSignal{"SIGTERM", SIGTERM, "", 143},
        EndingSignal{"SIGHUP", SIGHUP, "", 129}, EndingSignal{"SIGQUIT", SIGQUIT, "", 131},
        EndingSignal{"CtrlC", 0, "\x03", 130}, EndingSignal{"CtrlBackslash", 0, "\x1c", 131},
        deadly("SIGUSR1", SIGUSR1), deadly("SIGUSR2", SIGUSR2), deadly("SIGALRM", SIGALRM),
        deadly("SIGVTALRM", SIGVTALRM), deadly("SIGPROF", SIGPROF), deadly("SIGXCPU", SIGXCPU),
        deadly("SIGXFSZ", SIGXFSZ), deadly("SIGPWR", SIGPWR), deadly("SIGSTKFLT", SIGSTKFLT),
        deadly("SIGIO", SIGIO), deadly("SIGTRAP", SIGTRAP), deadly("SIGSYS", SIGSYS),
        deadly("SIGABRT", SIGABRT), deadly("SIGILL", SIGILL), deadly("SIGPIPE", SIGPIPE),
        deadly("Signal32", 32), deadly("Signal33", 33), deadly("SIGRTMIN", SIGRTMIN),
        deadly("SIGRTMIN_5", SIGRTMIN + 5), deadly("SIGRTMAX", SIGRTMAX)),
    [](const auto& param) { return std::string(param.param.name); });

// The fresh line after the terminal's last row is one scrolled in.
TEST(GameOnTerminal, EndBySignalOnASmallTerminalScrollsInAFreshLine) {
    // 21 rows: the menu's last line is the terminal's last, its prompt below is not shown.
    PtyGame game(21, 80);
    playToTheMenu(game);
    ASSERT_EQ(game.screen().rowText(21), "to quit OR restart.");
    const std::string rowAbove = game.screen().rowText(20);
    game.send("\x03");
    EXPECT_EQ(game.waitForExit(), 130);
    expectTerminalGivenBack(game);
    EXPECT_EQ(game.screen().rowText(19), rowAbove);
    EXPECT_EQ(game.screen().rowText(20), "to quit OR restart.");
    EXPECT_EQ(game.screen().rowText(21), "");
    EXPECT_EQ(game.screen().cursorRow(), 21);
    EXPECT_EQ(game.screen().cursorColumn(), 1);
}

// SIGUSR1, SIGTERM, SIGPIPE and a real-time signal ignored by whoever started the game: none of
// them ends it.
TEST(GameOnTerminal, SignalsIgnoredAtTheStartStayIgnored) {
    testing::PtyStart start;
    start.ignored = {SIGUSR1, SIGTERM, SIGPIPE, SIGRTMIN + 2};
    PtyGame game(start);
    playToTheMenu(game);
    for (int signo : start.ignored) {
        kill(game.pid(), signo);
    }
    game.send("5\r");
    ASSERT_TRUE(game.waitFor("or input 3 to quit."));
    game.send("3\r");
    EXPECT_EQ(game.waitForExit(), 0);
    expectTerminalGivenBack(game);
}

// The end of the run has a clock of its own (the terminal gets two seconds to take the last
// frame and the give-back), which must not take a SIGALRM someone sent for its time being up.
// Here one waits, blocked by whoever started the game, until the quit unblocks it: it is an ending
// signal like any other, the terminal given back whole before the game dies of it.
TEST(GameOnTerminal, ASentAlarmAtTheEndIsAnEndingSignalNotTheEndsClock) {
    testing::PtyStart start;
    start.blocked = {SIGALRM};
    PtyGame game(start);
    playToTheMenu(game);
    kill(game.pid(), SIGALRM);
    game.send("5\r");
    ASSERT_TRUE(game.waitFor("or input 3 to quit."));
    game.send("3\r");
    EXPECT_EQ(game.waitForExit(), 1000 + SIGALRM);
    expectTerminalGivenBack(game);
    EXPECT_EQ(game.screen().rowText(23), "? 3");
    EXPECT_EQ(game.screen().cursorRow(), 24);
    EXPECT_EQ(game.screen().cursorColumn(), 1);
}

// Keys typed before the game took the terminal reach it with each CR turned into LF: they are
// Enters all the same, and the game plays through them to the quit.
TEST(GameOnTerminal, EntersTypedBeforeTheGameStartsAreAllAnswered) {
    testing::PtyStart start;
    start.typedAhead = "\r\r\r5\r3\r";
    PtyGame game(start);
    ASSERT_TRUE(game.started());
    EXPECT_EQ(game.waitForExit(), 0);
    EXPECT_TRUE(testing::sameModes(game.modesNow(), game.modesBefore()));
    EXPECT_EQ(game.screen().rowText(22),
              "Input 1 to go back, input 2 to restart, or input 3 to quit.");
    EXPECT_EQ(game.screen().rowText(23), "? 3");
}

TEST(GameOnTerminal, EchoWritesOnlyTheKeyAndALoneEscapeClearsTheAnswer) {
    PtyGame game;
    playToTheMenu(game);
    std::size_t mark = game.mark();
    game.send("7");
    ASSERT_TRUE(game.waitFor("? 7"));
    EXPECT_EQ(game.since(mark), "7");

    mark = game.mark();
    game.send("\x7f");
    ASSERT_TRUE(game.waitUntil([&] { return game.screen().rowText(22) == "?"; }));
    EXPECT_LE(game.since(mark).size(), 8u);

    game.send("123");
    ASSERT_TRUE(game.waitFor("? 123"));
    game.send("\x1b");  // nothing follows: after the wait it is the Escape key
    ASSERT_TRUE(game.waitUntil([&] { return game.screen().rowText(22) == "?"; }));
    EXPECT_EQ(game.screen().cursorColumn(), 3);
}

TEST(GameOnTerminal, ResizeRepaintsTheWholeScreenAndASmallTerminalShowsWhatFits) {
    PtyGame game;
    playToTheMenu(game);
    const std::string full = game.screen().text();

    std::size_t mark = game.mark();
    game.resize(10, 40);
    testing::TerminalEmulator small(10, 40);
    ASSERT_TRUE(game.waitUntil([&] {
        small = testing::TerminalEmulator(10, 40);
        small.feed(game.since(mark));
        return small.rowText(10) == "You have 375 feilds.";
    }));
    EXPECT_EQ(small.rowText(1), "You have 350 civilians.");
    EXPECT_TRUE(small.problems().empty());

    mark = game.mark();
    game.resize(30, 100);
    testing::TerminalEmulator large(30, 100);
    ASSERT_TRUE(game.waitUntil([&] {
        large = testing::TerminalEmulator(30, 100);
        large.feed(game.since(mark));
        return large.shows("to quit OR restart.");
    }));
    // Drawn from nothing: everything the game showed before, nothing more.
    EXPECT_EQ(large.text(), full + std::string(6, '\n'));

    game.send("5\r3\r");
    EXPECT_EQ(game.waitForExit(), 0);
    expectTerminalGivenBack(game);
}

TEST(GameOnTerminal, SuspendGivesTheTerminalBackAndContinuingRepaintsEverything) {
    PtyGame game;
    playToTheMenu(game);
    const std::string full = game.screen().text();

    // The pty's process group has no shell to continue it, so the stop after Ctrl+Z is skipped
    // and the game takes the terminal again at once.
    std::size_t mark = game.mark();
    game.send("\x1a");
    ASSERT_TRUE(game.waitUntil([&] {
        const std::string bytes = game.since(mark);
        const std::size_t back = bytes.find("\x1b[?7h\x1b[?25h");
        return back != std::string::npos && bytes.find("\x1b[2J", back) != std::string::npos &&
               game.screen().shows("to quit OR restart.");
    }));
    EXPECT_EQ(game.screen().text(), full);

    // Stopped and continued from outside.
    kill(game.pid(), SIGSTOP);
    int status = 0;
    ASSERT_EQ(waitpid(game.pid(), &status, WUNTRACED), game.pid());
    ASSERT_TRUE(WIFSTOPPED(status));
    mark = game.mark();
    kill(game.pid(), SIGCONT);
    testing::TerminalEmulator repainted(24, 80);
    ASSERT_TRUE(game.waitUntil([&] {
        repainted = testing::TerminalEmulator(24, 80);
        repainted.feed(game.since(mark));
        return repainted.shows("to quit OR restart.");
    }));
    EXPECT_EQ(repainted.text(), full);

    game.send("5\r3\r");
    EXPECT_EQ(game.waitForExit(), 0);
    expectTerminalGivenBack(game);
}

// Ctrl+Z, and an ending signal after the game gave the terminal back but before it took it again
// (sent while it is stopped here, so that it comes in that gap every time): the terminal is
// already back, and the game still ends with the cursor on a fresh line below its screen, since
// nobody else has drawn on it.
TEST(GameOnTerminal, AnEndingSignalAfterCtrlZStillLeavesAFreshLine) {
    testing::PtyStart start;
    start.jobControl = true;
    PtyGame game(start);
    playToTheMenu(game);
    game.send("12");
    ASSERT_TRUE(game.waitFor("? 12"));
    const std::size_t mark = game.mark();
    game.send("\x1a");
    ASSERT_TRUE(game.waitUntil(
        [&] { return game.since(mark).find(TerminalRenderer::kGiveBack) != std::string::npos; }));
    const long long deadline = testing::monotonicMilliseconds() + testing::kPatienceMilliseconds;
    while (!game.stopped() && testing::monotonicMilliseconds() < deadline) {
        usleep(1000);
    }
    ASSERT_TRUE(game.stopped());
    kill(game.pid(), SIGTERM);
    kill(game.pid(), SIGCONT);
    EXPECT_EQ(game.waitForExit(), 143);
    expectTerminalGivenBack(game);
    EXPECT_EQ(game.screen().rowText(22), "? 12");
    EXPECT_EQ(game.screen().cursorRow(), 23);
    EXPECT_EQ(game.screen().cursorColumn(), 1);
}

TEST(GameOnTerminal, ClosingTheTerminalEndsTheGameLikeAHangUp) {
    PtyGame game;
    playToTheMenu(game);
    game.closeSlave();
    game.closeMaster();
    EXPECT_EQ(game.waitForExit(), 129);
}

}  // namespace
}  // namespace numenhold
