#include "platform/terminal.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

namespace numenhold {
namespace {

constexpr int kEscapeWaitMilliseconds = 50;

// How long the terminal has, once the run ends, to take the last frame and the give-back and to
// let them drain. A terminal that takes nothing more (a frozen window, a reader that stopped
// reading) would otherwise keep the game from ever ending, even on SIGTERM or SIGHUP.
constexpr unsigned kEndingSeconds = 2;

// Signals that end the run: the handler records the first one and the key loop unwinds.
constexpr std::array kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
// Faults (and aborts): the handler gives the terminal back and lets the signal do what it
// would have done.
constexpr std::array kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS};
// Signals that do not end the run but change the terminal under the game.
constexpr std::array kTerminalSignals = {SIGTSTP, SIGCONT, SIGWINCH};

constexpr std::size_t kHandledCount =
    kEndingSignals.size() + kCrashSignals.size() + kTerminalSignals.size();

// What the signal handlers share with the game. A handler cannot be handed a context, so this is
// the program's one piece of static state: filled in by the session before it installs any
// handler, read by the handlers, and emptied again when the session ends.
struct SignalShared {
    volatile std::sig_atomic_t endingSignal = 0;
    // Counts ending signals, so that a write can tell a new one from one already acted on.
    volatile std::sig_atomic_t endingCount = 0;
    volatile std::sig_atomic_t suspendWanted = 0;
    volatile std::sig_atomic_t continued = 0;
    volatile std::sig_atomic_t resized = 0;
    // Raw mode is on and the modes below must be put back.
    volatile std::sig_atomic_t taken = 0;
    // The run is ending and its clock is running; once the time is up, no write waits.
    volatile std::sig_atomic_t endingClock = 0;
    volatile std::sig_atomic_t endingTimeUp = 0;
    struct sigaction previousAlarm {};
    int input = -1;
    int output = -1;
    termios found{};
    // The self-pipe: a handler writes a byte so that a poll about to start does not sleep
    // through the signal.
    int wakeRead = -1;
    int wakeWrite = -1;
    std::array<int, kHandledCount> handled{};
    std::array<struct sigaction, kHandledCount> previous{};
    std::size_t installed = 0;
    // An alternate stack for the crash handler, so that it still runs when the fault is a stack
    // overflow.
    std::array<char, 64 * 1024> crashStack{};
};

SignalShared shared;

void wake() {
    const int savedErrno = errno;
    const char byte = 0;
    // A full pipe already holds a wake-up.
    if (write(shared.wakeWrite, &byte, 1) < 0) {
    }
    errno = savedErrno;
}

void onEndingSignal(int signo) {
    if (shared.endingSignal == 0) {
        shared.endingSignal = signo;
    }
    shared.endingCount = shared.endingCount + 1;
    wake();
}

void onTerminalSignal(int signo) {
    if (signo == SIGTSTP) {
        shared.suspendWanted = 1;
    } else if (signo == SIGCONT) {
        shared.continued = 1;
    } else {
        shared.resized = 1;
    }
    wake();
}

// Once the time is up, the alarm comes again every second, so that a write or drain that
// started after the first one is cut short as well.
void onEndingTimeUp(int) {
    shared.endingTimeUp = 1;
    alarm(1);
}

// Starts the clock of the run's end; async-signal-safe, for the crash handler too. The alarm's
// signal interrupts a write or a drain that the terminal never lets finish.
void startEndingClock() {
    if (shared.endingClock) {
        return;
    }
    shared.endingClock = 1;
    struct sigaction action {};
    action.sa_handler = onEndingTimeUp;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: the blocked call must return
    sigaction(SIGALRM, &action, &shared.previousAlarm);
    alarm(kEndingSeconds);
}

void stopEndingClock() {
    if (!shared.endingClock) {
        return;
    }
    alarm(0);
    sigaction(SIGALRM, &shared.previousAlarm, nullptr);
    shared.endingClock = 0;
}

// Gives the terminal back with async-signal-safe calls only, so that the crash handler can use
// it too. At the end of the run (`ending`) the terminal has the ending clock's time to take it.
// SIGTTOU is blocked meanwhile: a game in the background would otherwise be stopped by changing the
// modes (or by writing, with tostop set) and never get to exit. TCSADRAIN lets the last frame out
// first and keeps what was typed ahead (TCSAFLUSH would throw it away).
void giveBackTerminal(bool ending) {
    if (!shared.taken) {
        return;
    }
    shared.taken = 0;
    if (ending) {
        startEndingClock();
    }
    sigset_t ttou;
    sigset_t before;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    sigprocmask(SIG_BLOCK, &ttou, &before);

    const std::string_view bytes = TerminalRenderer::kGiveBack;
    const std::sig_atomic_t endings = shared.endingCount;
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t written = write(shared.output, bytes.data() + done, bytes.size() - done);
        if (written > 0) {
            done += static_cast<std::size_t>(written);
        } else if (written < 0 && errno == EINTR && shared.endingCount == endings &&
                   !shared.endingTimeUp) {
            continue;
        } else {
            break;  // gone, time is up, or a further Ctrl+C while the terminal takes nothing
        }
    }
    // A signal may interrupt the wait for the output to drain (a terminal that takes nothing,
    // a second Ctrl+C, the ending clock): the modes are then put back at once. What was written
    // is already processed, so nothing of it changes.
    const int when = shared.endingTimeUp ? TCSANOW : TCSADRAIN;
    if (tcsetattr(shared.input, when, &shared.found) != 0 && errno == EINTR) {
        tcsetattr(shared.input, TCSANOW, &shared.found);
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

void onCrash(int signo) {
    giveBackTerminal(true);
    stopEndingClock();
    // The signal is blocked while its handler runs: raised again, it waits until this handler
    // returns and then meets the disposition it had before the game (a fault that was not
    // raised simply happens again on return).
    for (std::size_t i = 0; i < shared.installed; ++i) {
        if (shared.handled[i] == signo) {
            sigaction(signo, &shared.previous[i], nullptr);
        }
    }
    raise(signo);
}

void install(int signo, void (*handler)(int), bool keepIgnored, int flags) {
    struct sigaction previous {};
    sigaction(signo, nullptr, &previous);
    // A signal the game was started with ignored (SIGINT and SIGQUIT of a background job,
    // SIGHUP under nohup) stays ignored.
    if (keepIgnored && previous.sa_handler == SIG_IGN) {
        return;
    }
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a signal must interrupt a blocked poll or write so the loop can act on it.
    action.sa_flags = flags;
    sigaction(signo, &action, nullptr);
    shared.handled[shared.installed] = signo;
    shared.previous[shared.installed] = previous;
    ++shared.installed;
}

void drainWakePipe() {
    char bytes[64];
    while (read(shared.wakeRead, bytes, sizeof bytes) > 0) {
    }
}

void makeWakePipe() {
    int fds[2];
    if (pipe(fds) != 0) {
        return;  // the loop still wakes on EINTR; only a signal between two checks may wait
    }
    for (int fd : fds) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    shared.wakeRead = fds[0];
    shared.wakeWrite = fds[1];
}

long long millisecondsNow() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

}  // namespace

bool TerminalSession::standardStreamsAreTerminals() {
    return isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1;
}

TerminalSession::TerminalSession(int input, int output) : input_(input), output_(output) {
    shared.endingSignal = 0;
    shared.endingCount = 0;
    shared.suspendWanted = 0;
    shared.continued = 0;
    shared.resized = 0;
    shared.taken = 0;
    shared.endingClock = 0;
    shared.endingTimeUp = 0;
    shared.installed = 0;
    shared.input = input;
    shared.output = output;
    tcgetattr(input, &shared.found);
    makeWakePipe();

    stack_t alternate{};
    alternate.ss_sp = shared.crashStack.data();
    alternate.ss_size = shared.crashStack.size();
    sigaltstack(&alternate, nullptr);

    for (int signo : kEndingSignals) {
        install(signo, onEndingSignal, true, 0);
    }
    for (int signo : kCrashSignals) {
        install(signo, onCrash, true, SA_ONSTACK);
    }
    // Without job control (SIGTSTP ignored) there is nobody to continue a stopped game.
    install(SIGTSTP, onTerminalSignal, true, 0);
    install(SIGCONT, onTerminalSignal, false, 0);
    install(SIGWINCH, onTerminalSignal, false, 0);
    take();
}

TerminalSession::~TerminalSession() {
    giveBack();
    stopEndingClock();
    for (std::size_t i = shared.installed; i-- > 0;) {
        sigaction(shared.handled[i], &shared.previous[i], nullptr);
    }
    shared.installed = 0;
    stack_t disable{};
    disable.ss_flags = SS_DISABLE;
    sigaltstack(&disable, nullptr);
    for (int fd : {shared.wakeRead, shared.wakeWrite}) {
        if (fd >= 0) {
            close(fd);
        }
    }
    shared.wakeRead = shared.wakeWrite = -1;
}

TerminalRenderer::Size TerminalSession::size() const {
    winsize size{};
    if (ioctl(output_, TIOCGWINSZ, &size) != 0) {
        return {0, 0};
    }
    return {size.ws_row, size.ws_col};
}

WriteResult TerminalSession::write(std::string_view bytes) const {
    const std::sig_atomic_t endings = shared.endingCount;
    return writeAll(output_, bytes, [endings] { return shared.endingCount != endings; });
}

WriteResult TerminalSession::writeLast(std::string_view bytes) const {
    sigset_t ttou;
    sigset_t before;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    sigprocmask(SIG_BLOCK, &ttou, &before);
    startEndingClock();
    const std::sig_atomic_t endings = shared.endingCount;
    const WriteResult result = writeAll(
        output_, bytes, [endings] { return shared.endingCount != endings || shared.endingTimeUp; });
    sigprocmask(SIG_SETMASK, &before, nullptr);
    return result;
}

void TerminalSession::take() {
    termios raw = shared.found;
    // Input: bytes as typed. No CR-to-LF or LF-to-CR mapping and no dropping of CR, so that
    // Enter arrives as CR and Ctrl+J as LF, as the key decoder expects; no stripping to seven
    // bits; no XON/XOFF flow control, so that Ctrl+S and Ctrl+Q are keys like the others instead
    // of freezing the screen. Break and parity handling belong to the line: left as found.
    raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | ISTRIP | IXON);
    // Output: no processing. The renderer writes nothing a processing step would change, and
    // this way no setting of the user's can change what it writes.
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    // Local: no line editing and no echo (the game edits and echoes the line itself), no
    // extended processing, so that Ctrl+V and Ctrl+O reach the game. ISIG is left as found
    // (normally on): Ctrl+C, Ctrl+\ and Ctrl+Z stay signals.
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
    // Control and line settings (speed, character size) are the line's own: left as found.
    // Reads wait for one byte, however long it takes; the Escape wait uses poll instead.
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;

    shared.taken = 1;
    // In the background this stops the game (SIGTTOU) until it is brought to the foreground.
    while (tcsetattr(input_, TCSADRAIN, &raw) != 0 && errno == EINTR) {
        if (shared.endingSignal != 0) {
            break;
        }
    }
}

void TerminalSession::giveBack() {
    giveBackTerminal(true);
}

void TerminalSession::suspend() {
    giveBackTerminal(false);
    struct sigaction stop {};
    struct sigaction mine {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGTSTP, &stop, &mine);
    // Stops here until continued. A game whose process group has no shell to continue it (an
    // orphaned group) is not stopped at all and goes on at once.
    raise(SIGTSTP);
    sigaction(SIGTSTP, &mine, nullptr);
    shared.continued = 0;
    take();
}

TerminalKeys::TerminalKeys(TerminalSession& terminal, TerminalRenderer& renderer,
                           const Screen& screen)
    : terminal_(terminal), renderer_(renderer), screen_(screen) {
    renderer_.setSize(terminal_.size());
    renderer_.repaintAll();
}

std::optional<std::uint8_t> TerminalKeys::readByte() {
    return waitForByte(-1);
}

std::optional<std::uint8_t> TerminalKeys::readFollowingByte() {
    return waitForByte(kEscapeWaitMilliseconds);
}

void TerminalKeys::presentLast() {
    if (terminal_.writeLast(renderer_.frame(screen_)) != WriteResult::kWritten) {
        renderer_.repaintAll();
    }
}

void TerminalKeys::present() {
    switch (terminal_.write(renderer_.frame(screen_))) {
        case WriteResult::kWritten:
            return;
        case WriteResult::kAbandoned:
            // Part of the frame is on the terminal: the next one draws everything.
            renderer_.repaintAll();
            return;
        case WriteResult::kFailed:
            throw TerminalEnded{kHangUpStatus};
    }
}

void TerminalKeys::actOnSignals() {
    if (shared.endingSignal != 0) {
        throw TerminalEnded{128 + shared.endingSignal};
    }
    bool repaint = false;
    if (shared.suspendWanted) {
        shared.suspendWanted = 0;
        terminal_.suspend();
        repaint = true;
    }
    if (shared.continued) {
        // Stopped by someone else (SIGSTOP): whatever ran meanwhile may have changed the modes
        // and drawn over the screen.
        shared.continued = 0;
        terminal_.take();
        repaint = true;
    }
    if (shared.resized) {
        shared.resized = 0;
        repaint = true;
    }
    if (repaint) {
        renderer_.setSize(terminal_.size());
        renderer_.repaintAll();
    }
    if (shared.endingSignal != 0) {
        throw TerminalEnded{128 + shared.endingSignal};
    }
}

std::optional<std::uint8_t> TerminalKeys::waitForByte(int timeoutMilliseconds) {
    const long long deadline = millisecondsNow() + timeoutMilliseconds;
    for (;;) {
        actOnSignals();
        present();
        actOnSignals();

        int wait = -1;
        if (timeoutMilliseconds >= 0) {
            const long long left = deadline - millisecondsNow();
            wait = left > 0 ? static_cast<int>(left) : 0;
        }
        std::array<pollfd, 2> waitOn = {
            pollfd{terminal_.input(), POLLIN, 0},
            pollfd{shared.wakeRead, POLLIN, 0},
        };
        const int ready = poll(waitOn.data(), shared.wakeRead >= 0 ? 2 : 1, wait);
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw TerminalEnded{kHangUpStatus};
        }
        if (ready == 0) {
            return std::nullopt;
        }
        if (waitOn[1].revents != 0) {
            drainWakePipe();
            continue;
        }
        if ((waitOn[0].revents & POLLIN) != 0) {
            std::uint8_t byte = 0;
            const ssize_t got = ::read(terminal_.input(), &byte, 1);
            if (got == 1) {
                return byte;
            }
            if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
                continue;
            }
            // With VMIN 1 a read returns nothing only when the terminal hung up.
            throw TerminalEnded{kHangUpStatus};
        }
        // POLLHUP, POLLERR or POLLNVAL without input: the terminal is gone.
        throw TerminalEnded{kHangUpStatus};
    }
}

}  // namespace numenhold
