#include "platform/posix/terminal.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#if defined(__linux__)
#include <sys/syscall.h>
#endif
#include <sys/select.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace numenhold {
namespace {

constexpr int kEscapeWaitMilliseconds = 50;

// How long the terminal has, once the run ends, to take the last frame and the give-back and to
// let them drain. A terminal that takes nothing more (a frozen window, a reader that stopped
// reading) would otherwise keep the game from ever ending, even on SIGTERM or SIGHUP.
constexpr unsigned kEndingSeconds = 2;

// CAN: ends an escape sequence the terminal is in the middle of. A signal can cut a write short
// anywhere, and what the handler writes next must not be taken as the rest of a sequence.
constexpr std::string_view kCancelSequence = "\x18";

// Signals that end the run with 128 + their number as the exit status.
constexpr std::array kStatusSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
// Every other signal whose default action ends a program (faults and aborts among them): the
// terminal is given back, and the signal then does what it would have done. The real-time
// signals are added when the session starts (their numbers are known only then).
constexpr std::array kOtherEndingSignals = {
    SIGILL,    SIGTRAP, SIGABRT,   SIGBUS,  SIGFPE,  SIGSEGV, SIGUSR1, SIGUSR2,
    SIGPIPE,   SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGIO
    SIGIO,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGEMT
    SIGEMT,
#endif
};

// The real-time signals below SIGRTMIN, which the C library keeps for its threads (cancellation,
// set-ID calls) and whose installation its sigaction refuses. The kernel delivers them all the
// same, and by default they end the program. A game of one thread never uses them, so while no
// handler of the library's is in place the ending handler is put there with the kernel's own
// call. The kernel's record of an action differs from machine to machine (only its first field,
// the handler, is everywhere the same except on MIPS), so it is only ever read and copied whole.
#if defined(__linux__) && defined(SYS_rt_sigaction) && !defined(__mips__)
#define NUMENHOLD_KERNEL_ACTIONS 1
constexpr int kKernelFirstRealTime = 32;
constexpr std::size_t kKernelSignalSetBytes = (_NSIG - 1) / 8;
struct KernelAction {
    alignas(16) std::array<unsigned char, 64> bytes{};
};
constexpr std::size_t kMostReserved = 8;
#else
#define NUMENHOLD_KERNEL_ACTIONS 0
#endif

constexpr std::size_t kMostHandled = 128;
// Room for a whole repaint: 24 rows of 80 characters, each after its cursor position.
constexpr std::size_t kRepaintCapacity = 4096;

// What the signal handlers share with the game. A handler cannot be handed a context, so this is
// the program's one piece of static state: filled in by the session before it installs any
// handler, read by the handlers, and emptied again when the session ends.
struct SignalShared {
    volatile std::sig_atomic_t suspendWanted = 0;
    volatile std::sig_atomic_t continued = 0;
    volatile std::sig_atomic_t resized = 0;
    // Raw mode is on, or may be: the modes below must be put back. Cleared only once they are,
    // so that an ending signal in the middle of a give-back does it all again itself.
    volatile std::sig_atomic_t taken = 0;
    // Bytes are on their way to the terminal; a signal may stop them inside a sequence.
    volatile std::sig_atomic_t writing = 0;
    // A handler is ending the run.
    volatile std::sig_atomic_t ending = 0;
    // The game is between two waits for keys (in a turn, say) and leaves the terminal alone.
    volatile std::sig_atomic_t inTurn = 0;
    // Ctrl+Z has given the terminal back and the game has not taken it again: stopping, stopped
    // or just continued.
    volatile std::sig_atomic_t suspended = 0;
    // The run is ending and its clock is running; once the time is up, no write waits.
    volatile std::sig_atomic_t endingClock = 0;
    volatile std::sig_atomic_t endingTimeUp = 0;
    // What the terminal shows once the game's last frame is written, and the size it was drawn
    // for: after an end by signal the cursor goes to the line below it. Kept twice: the game
    // fills the one not in use and then switches, so that a handler always finds a whole one.
    std::array<TerminalRenderer::Picture, 2> picture{};
    std::array<TerminalRenderer::Size, 2> pictureSize{};
    volatile std::sig_atomic_t pictureInUse = 0;
    volatile std::sig_atomic_t pictured = 0;
    // The terminal shows that picture exactly: no frame is on its way to it, and no stop came
    // since (a resize shows in `resized` and in the terminal's size). Otherwise an ending signal
    // draws the picture whole before the fresh line.
    volatile std::sig_atomic_t screenKnown = 1;
    struct sigaction previousAlarm {};
    int input = -1;
    int output = -1;
    termios found{};
    // The self-pipe: a handler writes a byte so that a select about to start does not sleep
    // through the signal.
    int wakeRead = -1;
    int wakeWrite = -1;
    std::array<int, kMostHandled> handled{};
    std::array<struct sigaction, kMostHandled> previous{};
    std::size_t installed = 0;
#if NUMENHOLD_KERNEL_ACTIONS
    std::array<int, kMostReserved> reserved{};
    std::array<KernelAction, kMostReserved> reservedPrevious{};
    std::size_t reservedInstalled = 0;
#endif
    // An alternate stack for the handlers, so that they still run when the fault is a stack
    // overflow.
    std::array<char, 64 * 1024> handlerStack{};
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

void suspendHere();

void onTerminalSignal(int signo) {
    if (signo == SIGTSTP && shared.inTurn) {
        // The game is computing and does nothing with the terminal: it can stop right here.
        // The turn goes on once continued, and its end repaints the screen.
        const int savedErrno = errno;
        suspendHere();
        shared.continued = 1;
        errno = savedErrno;
        return;
    }
    if (signo == SIGTSTP) {
        shared.suspendWanted = 1;
    } else if (signo == SIGCONT) {
        shared.continued = 1;
    } else {
        shared.resized = 1;
    }
    wake();
}

void onEndingSignal(int signo);

// A SIGALRM that some process sent (kill, sigqueue, a parent's pending one) rather than the
// kernel's timer. No other process can make a signal look like the timer's.
bool sentByAProcess(const siginfo_t& info) {
    return info.si_code == SI_USER || info.si_code == SI_QUEUE
#ifdef SI_TKILL
           || info.si_code == SI_TKILL
#endif
        ;
}

// The ending clock's own alarm means the time is up, and it then comes again every second, so
// that a write or drain that started after the first one is cut short as well. A SIGALRM sent by
// someone is not the clock's: it is the ending signal it always is (unless the game was started
// with it ignored), also while the run ends by a quit.
void onEndingClock(int signo, siginfo_t* info, void*) {
    if (info != nullptr && sentByAProcess(*info)) {
        if (shared.previousAlarm.sa_handler == onEndingSignal) {
            onEndingSignal(signo);
        }
        return;
    }
    shared.endingTimeUp = 1;
    alarm(1);
}

// Starts the clock of the run's end; async-signal-safe, for the handlers too. The alarm's
// signal interrupts a write or a drain that the terminal never lets finish. SIGALRM is
// unblocked, since the run may be ending because of a SIGALRM, whose handler has it blocked,
// and it is not held back while its own handler runs (SA_NODEFER), since a sent one ends the run
// from there and the clock must still be able to cut that end short.
void startEndingClock() {
    if (shared.endingClock) {
        return;
    }
    struct sigaction action {};
    action.sa_sigaction = onEndingClock;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_NODEFER;  // no SA_RESTART: the blocked call must return
    sigaction(SIGALRM, &action, &shared.previousAlarm);
    alarm(kEndingSeconds);
    shared.endingClock = 1;
    // Last: a SIGALRM that waited here (blocked by whoever started the game) comes at once.
    sigset_t alarmOnly;
    sigemptyset(&alarmOnly);
    sigaddset(&alarmOnly, SIGALRM);
    sigprocmask(SIG_UNBLOCK, &alarmOnly, nullptr);
}

void stopEndingClock() {
    if (!shared.endingClock) {
        return;
    }
    alarm(0);
    sigaction(SIGALRM, &shared.previousAlarm, nullptr);
    shared.endingClock = 0;
}

// Waits until the terminal takes bytes again, for at most `milliseconds`. A terminal is waited
// on with select, never with poll: some systems (macOS) do not support poll on a terminal.
void waitUntilWritable(int fd, int milliseconds) {
    fd_set writable;
    FD_ZERO(&writable);
    FD_SET(fd, &writable);
    timeval timeout{milliseconds / 1000, (milliseconds % 1000) * 1000};
    select(fd + 1, nullptr, &writable, nullptr, &timeout);
}

// Writes the bytes whole, unless the terminal is gone or the ending clock's time is up (after
// which nothing more is tried: every write would wait for a terminal that takes nothing).
void writeWhileTimeLasts(std::string_view bytes) {
    shared.writing = 1;
    for (std::size_t done = 0; done < bytes.size() && !shared.endingTimeUp;) {
        const ssize_t written = write(shared.output, bytes.data() + done, bytes.size() - done);
        if (written > 0) {
            done += static_cast<std::size_t>(written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Someone left the terminal non-blocking; the ending clock still bounds the wait.
            waitUntilWritable(shared.output, 100);
        } else {
            break;
        }
    }
    shared.writing = 0;
}

enum class Farewell { kCursorKept, kFreshLine };

// The terminal's size now, or the picture's where it does not tell.
TerminalRenderer::Size terminalSizeOr(TerminalRenderer::Size drawn) {
    winsize size{};
    if (ioctl(shared.output, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
        return drawn;
    }
    return {size.ws_row, size.ws_col};
}

// A resize or a continue that the kernel holds back while an ending signal is acted on: the
// kernel delivers the ending signal first when both come together (the lower number first), and
// its handler blocks every other, so the flags above do not show it yet. The terminal may then
// show anything, even at the size the picture was drawn for (a storm of resizes that ended
// where it began, whose smaller sizes scrolled and cut the screen).
bool screenChangeHeldBack() {
    sigset_t held;
    if (sigpending(&held) != 0) {
        return false;
    }
    return sigismember(&held, SIGWINCH) == 1 || sigismember(&held, SIGCONT) == 1;
}

// The cursor to the start of the line below the last row of the game's screen. With `repair`
// the screen is first drawn whole, at the terminal's size now, wherever the terminal may show
// anything else: a frame cut short (some of the old screen and some of the new, or nothing but
// an erase), a resize or a stop since the last frame.
void writeFreshLine(bool repair) {
    const bool cut = shared.writing;
    if (cut) {
        writeWhileTimeLasts(kCancelSequence);
    }
    if (!shared.pictured) {
        return;
    }
    const int inUse = shared.pictureInUse;
    const TerminalRenderer::Picture& picture = shared.picture[inUse];
    const TerminalRenderer::Size drawn = shared.pictureSize[inUse];
    const TerminalRenderer::Size now = terminalSizeOr(drawn);
    std::array<char, kRepaintCapacity> bytes;
    if (repair &&
        (cut || !shared.screenKnown || shared.resized || shared.continued ||
         screenChangeHeldBack() || now.rows != drawn.rows || now.columns != drawn.columns)) {
        writeWhileTimeLasts({bytes.data(), TerminalRenderer::repaintInto(picture, now, bytes)});
    }
    writeWhileTimeLasts({bytes.data(), TerminalRenderer::freshLineInto(picture, now, bytes)});
}

void blockTerminalStops(sigset_t& before) {
    sigset_t ttou;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    sigprocmask(SIG_BLOCK, &ttou, &before);
}

// Gives the terminal back with async-signal-safe calls only, so that the signal handlers can use
// it too. At the end of the run (`ending`) the terminal has the ending clock's time to take it.
// SIGTTOU is blocked meanwhile: a game in the background would otherwise be stopped by changing the
// modes (or by writing, with tostop set) and never get to exit. TCSADRAIN lets the last frame out
// first and keeps what was typed ahead (TCSAFLUSH would throw it away).
void giveBackTerminal(Farewell farewell, bool ending) {
    if (!shared.taken) {
        return;
    }
    if (ending) {
        startEndingClock();
    }
    sigset_t before;
    blockTerminalStops(before);

    if (farewell == Farewell::kFreshLine) {
        writeFreshLine(true);
    }
    writeWhileTimeLasts(TerminalRenderer::kGiveBack);
    // A signal may interrupt the wait for the output to drain (a terminal that takes nothing,
    // the ending clock): the modes are then put back at once. What was written is already
    // processed, so nothing of it changes.
    const int when = shared.endingTimeUp ? TCSANOW : TCSADRAIN;
    if (tcsetattr(shared.input, when, &shared.found) != 0 && errno == EINTR) {
        tcsetattr(shared.input, TCSANOW, &shared.found);
    }
    shared.taken = 0;
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

// Ctrl+Z gave the terminal back, and an ending signal came before the game stopped (or while it
// was stopped, with nobody taking the terminal meanwhile): the game's screen is still there and
// only the fresh line is missing. Once the shell has taken the terminal (the game is no longer
// its foreground) the screen is the shell's, and nothing is written.
void freshLineWhileSuspended() {
    if (!shared.suspended || tcgetpgrp(shared.output) != getpgrp()) {
        return;
    }
    startEndingClock();
    sigset_t before;
    blockTerminalStops(before);
    writeFreshLine(false);
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

#if NUMENHOLD_KERNEL_ACTIONS
bool kernelSigaction(int signo, const KernelAction* action, KernelAction* previous) {
    return syscall(SYS_rt_sigaction, signo, action, previous, kKernelSignalSetBytes) == 0;
}

using Handler = void (*)(int);

Handler handlerOf(const KernelAction& action) {
    Handler handler = nullptr;
    std::memcpy(&handler, action.bytes.data(), sizeof handler);
    return handler;
}
#endif

// Puts back what a signal did before the game, so that raised again it does just that.
void restoreDisposition(int signo) {
    for (std::size_t i = 0; i < shared.installed; ++i) {
        if (shared.handled[i] == signo) {
            sigaction(signo, &shared.previous[i], nullptr);
        }
    }
#if NUMENHOLD_KERNEL_ACTIONS
    for (std::size_t i = 0; i < shared.reservedInstalled; ++i) {
        if (shared.reserved[i] == signo) {
            kernelSigaction(signo, &shared.reservedPrevious[i], nullptr);
        }
    }
#endif
}

// raise() refuses the signals the C library keeps for itself; kill() sends any, and with one
// thread it is the same.
void raiseAgain(int signo) {
    if (raise(signo) != 0) {
        kill(getpid(), signo);
    }
}

// Ends the program from a handler that may have interrupted anything, malloc among it. On Linux
// by the kernel's call itself: a sanitizer's _exit, and the stack bookkeeping it puts before
// every call that does not return, allocate, and would wait forever for the lock the
// interrupted malloc holds.
void exitFromHandler(int status) {
#if defined(__linux__) && defined(SYS_exit_group)
    syscall(SYS_exit_group, status);
#endif
    _exit(status);
}

bool endsWithItsStatus(int signo) {
    for (int status : kStatusSignals) {
        if (status == signo) {
            return true;
        }
    }
    return false;
}

// Every ending signal ends the run here, at once, wherever the game is (in the middle of a turn,
// of a frame, of a give-back): the terminal back, the cursor on a fresh line, and then the end.
void onEndingSignal(int signo) {
    // A SIGALRM that comes while another signal is ending the run: that end goes on.
    if (shared.ending) {
        return;
    }
    shared.ending = 1;
    const int savedErrno = errno;
    if (shared.taken) {
        giveBackTerminal(Farewell::kFreshLine, true);
    } else {
        freshLineWhileSuspended();
    }
    if (endsWithItsStatus(signo)) {
        exitFromHandler(128 + signo);
    }
    stopEndingClock();
    // The signal is blocked while its handler runs: raised again, it waits until this handler
    // returns and then meets the disposition it had before the game (a fault that was not
    // raised simply happens again on return).
    restoreDisposition(signo);
    raiseAgain(signo);
    errno = savedErrno;
}

// Installs `handler` for the signal unless it is handled already. With `keepIgnored`, a signal
// the game was started with ignored (SIGINT and SIGQUIT of a background job, SIGHUP under nohup)
// stays ignored.
void install(int signo, void (*handler)(int), bool keepIgnored, const sigset_t& mask, int flags) {
    for (std::size_t i = 0; i < shared.installed; ++i) {
        if (shared.handled[i] == signo) {
            return;
        }
    }
    if (shared.installed == kMostHandled) {
        return;
    }
    struct sigaction previous {};
    if (sigaction(signo, nullptr, &previous) != 0) {
        return;  // not a signal this system has
    }
    if (keepIgnored && previous.sa_handler == SIG_IGN) {
        return;
    }
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_mask = mask;
    // No SA_RESTART: a signal must interrupt a blocked select or write so the loop can act on it.
    action.sa_flags = flags;
    if (sigaction(signo, &action, nullptr) != 0) {
        return;
    }
    shared.handled[shared.installed] = signo;
    shared.previous[shared.installed] = previous;
    ++shared.installed;
}

// The ending handler, as the kernel holds it for the first ending signal it was installed for,
// copied to each reserved signal that nobody handles or ignores (a handler of the C library's
// own stays).
void installForReservedSignals() {
#if NUMENHOLD_KERNEL_ACTIONS
    KernelAction ending;
    if (shared.installed == 0 || !kernelSigaction(shared.handled[0], nullptr, &ending) ||
        handlerOf(ending) != onEndingSignal) {
        return;
    }
    for (int signo = kKernelFirstRealTime;
         signo < SIGRTMIN && shared.reservedInstalled < kMostReserved; ++signo) {
        KernelAction previous;
        if (!kernelSigaction(signo, nullptr, &previous) || handlerOf(previous) != SIG_DFL ||
            !kernelSigaction(signo, &ending, nullptr)) {
            continue;
        }
        shared.reserved[shared.reservedInstalled] = signo;
        shared.reservedPrevious[shared.reservedInstalled] = previous;
        ++shared.reservedInstalled;
    }
#endif
}

void uninstallReservedSignals() {
#if NUMENHOLD_KERNEL_ACTIONS
    for (std::size_t i = shared.reservedInstalled; i-- > 0;) {
        kernelSigaction(shared.reserved[i], &shared.reservedPrevious[i], nullptr);
    }
    shared.reservedInstalled = 0;
#endif
}

void installEndingHandlers() {
    // While one ending signal is acted on, every other waits, except the ending clock's alarm.
    sigset_t allButAlarm;
    sigfillset(&allButAlarm);
    sigdelset(&allButAlarm, SIGALRM);
    const int flags = SA_ONSTACK;
    for (int signo : kStatusSignals) {
        install(signo, onEndingSignal, true, allButAlarm, flags);
    }
    for (int signo : kOtherEndingSignals) {
        install(signo, onEndingSignal, true, allButAlarm, flags);
    }
#if defined(SIGRTMIN) && defined(SIGRTMAX)  // macOS has no real-time signals
    for (int signo = SIGRTMIN; signo <= SIGRTMAX; ++signo) {
        install(signo, onEndingSignal, true, allButAlarm, flags);
    }
#endif
    installForReservedSignals();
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

// Raw mode (again, after the game was continued); async-signal-safe.
void takeTerminal() {
    termios raw = shared.found;
    // Input: bytes as typed. No CR-to-LF or LF-to-CR mapping and no dropping of CR (the key
    // decoder takes CR, LF and a CR LF pair each as one Enter); no stripping to seven bits; no
    // XON/XOFF flow control, so that Ctrl+S and Ctrl+Q are keys like the others instead of freezing
    // the screen. Break and parity handling belong to the line: left as found.
    raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | ISTRIP | IXON);
    // Output: no processing. The renderer writes nothing a processing step would change, and
    // this way no setting of the user's can change what it writes.
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    // Local: no line editing and no echo (the game edits and echoes the line itself), no
    // extended processing, so that Ctrl+V and Ctrl+O reach the game. ISIG is left as found
    // (normally on): Ctrl+C, Ctrl+\ and Ctrl+Z stay signals.
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
    // Control and line settings (speed, character size) are the line's own: left as found.
    // Reads wait for one byte, however long it takes; the Escape wait uses select instead.
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;

    shared.taken = 1;
    // In the background this stops the game (SIGTTOU) until it is brought to the foreground.
    while (tcsetattr(shared.input, TCSADRAIN, &raw) != 0 && errno == EINTR) {
    }
}

// Ctrl+Z: gives the terminal back, stops until continued and takes the terminal again;
// async-signal-safe, since in the middle of a turn it is done from the signal's handler.
void suspendHere() {
    // Whatever runs meanwhile may draw on the terminal.
    shared.screenKnown = 0;
    shared.suspended = 1;
    giveBackTerminal(Farewell::kCursorKept, false);
    struct sigaction stop {};
    struct sigaction mine {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGTSTP, &stop, &mine);
    // In its own handler SIGTSTP is blocked, and raised it would only wait.
    sigset_t stopOnly;
    sigset_t before;
    sigemptyset(&stopOnly);
    sigaddset(&stopOnly, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stopOnly, &before);
    // Stops here until continued. A game whose process group has no shell to continue it (an
    // orphaned group) is not stopped at all and goes on at once.
    raise(SIGTSTP);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    sigaction(SIGTSTP, &mine, nullptr);
    takeTerminal();
    shared.suspended = 0;
}

}  // namespace

bool TerminalSession::standardStreamsAreTerminals() {
    return isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1;
}

TerminalSession::TerminalSession(int input, int output) : input_(input), output_(output) {
    shared.suspendWanted = 0;
    shared.continued = 0;
    shared.resized = 0;
    shared.taken = 0;
    shared.writing = 0;
    shared.ending = 0;
    shared.suspended = 0;
    shared.inTurn = 0;
    shared.endingClock = 0;
    shared.endingTimeUp = 0;
    shared.pictured = 0;
    shared.pictureInUse = 0;
    shared.screenKnown = 1;
    shared.installed = 0;
#if NUMENHOLD_KERNEL_ACTIONS
    shared.reservedInstalled = 0;
#endif
    shared.input = input;
    shared.output = output;
    tcgetattr(input, &shared.found);
    makeWakePipe();

    stack_t alternate{};
    alternate.ss_sp = shared.handlerStack.data();
    alternate.ss_size = shared.handlerStack.size();
    sigaltstack(&alternate, nullptr);

    installEndingHandlers();
    sigset_t none;
    sigemptyset(&none);
    // Without job control (SIGTSTP ignored) there is nobody to continue a stopped game.
    install(SIGTSTP, onTerminalSignal, true, none, 0);
    install(SIGCONT, onTerminalSignal, false, none, 0);
    install(SIGWINCH, onTerminalSignal, false, none, 0);
    take();
}

TerminalSession::~TerminalSession() {
    giveBack();
    stopEndingClock();
    uninstallReservedSignals();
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
    shared.writing = 1;
    const WriteResult result = writeAll(output_, bytes, nullptr);
    shared.writing = 0;
    return result;
}

WriteResult TerminalSession::writeLast(std::string_view bytes) const {
    sigset_t before;
    blockTerminalStops(before);
    startEndingClock();
    shared.writing = 1;
    const WriteResult result = writeAll(output_, bytes, [] { return shared.endingTimeUp != 0; });
    shared.writing = 0;
    sigprocmask(SIG_SETMASK, &before, nullptr);
    return result;
}

void TerminalSession::take() {
    takeTerminal();
}

void TerminalSession::giveBack() {
    giveBackTerminal(Farewell::kCursorKept, true);
}

void TerminalSession::showing(const TerminalRenderer::Picture& picture,
                              TerminalRenderer::Size size) {
    // First: until the switch a handler repairs the terminal to the picture before, which is
    // all it shows while none of the frame has gone out.
    shared.screenKnown = 0;
    const int spare = 1 - shared.pictureInUse;
    shared.picture[spare] = picture;
    shared.pictureSize[spare] = size;
    // The picture is in place before a handler can see the switch.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    shared.pictureInUse = spare;
    shared.pictured = 1;
}

void TerminalSession::shown() {
    shared.screenKnown = 1;
}

void TerminalSession::forgetScreen() {
    shared.screenKnown = 0;
}

void TerminalSession::suspend() {
    suspendHere();
    shared.continued = 0;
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

void TerminalKeys::drawFrame() {
    shared.inTurn = 0;
    answerSignals();
}

void TerminalKeys::presentLast() {
    shared.inTurn = 0;
    if (writeFrame(true) != WriteResult::kWritten) {
        renderer_.repaintAll();
    }
}

WriteResult TerminalKeys::writeFrame(bool last) {
    if (renderer_.upToDate(screen_)) {
        return WriteResult::kWritten;
    }
    const std::string frame = renderer_.frame(screen_);
    if (frame.empty()) {
        return WriteResult::kWritten;
    }
    // While the frame is on its way the terminal shows some of each screen.
    terminal_.showing(TerminalRenderer::pictureOf(screen_), renderer_.size());
    const WriteResult result = last ? terminal_.writeLast(frame) : terminal_.write(frame);
    if (result == WriteResult::kWritten) {
        terminal_.shown();
    }
    return result;
}

void TerminalKeys::present() {
    switch (writeFrame(false)) {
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

// A frame cut short by a signal, or a repaint a signal asked for, is drawn again until the
// terminal shows the screen.
void TerminalKeys::answerSignals() {
    actOnSignals();
    present();
    actOnSignals();
}

void TerminalKeys::actOnSignals() {
    // From here until the repaint is written an ending signal repairs the screen itself.
    if (shared.suspendWanted || shared.continued || shared.resized) {
        terminal_.forgetScreen();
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
}

namespace {

// A terminal that is gone (EIO, a hang-up) ends the run like SIGHUP; any other error is a broken
// input.
[[noreturn]] void failUnlessHungUp(int error) {
    if (InputFailed{error}.terminalGone()) {
        throw TerminalEnded{kHangUpStatus};
    }
    throw InputFailed{error};
}

}  // namespace

// One byte at a time, however many are waiting: what the game has not read when it ends (keys
// typed ahead of the shell's prompt) stays in the terminal for whatever reads it next.
std::optional<std::uint8_t> TerminalKeys::readWaitingByte() {
    std::uint8_t byte = 0;
    const ssize_t got = ::read(terminal_.input(), &byte, 1);
    if (got == 1) {
        --knownWaiting_;
        return byte;
    }
    knownWaiting_ = 0;
    if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
        return std::nullopt;
    }
    // With VMIN 1 a read returns nothing only when the terminal hung up.
    failUnlessHungUp(got == 0 ? EIO : errno);
}

std::optional<std::uint8_t> TerminalKeys::waitForByte(int timeoutMilliseconds) {
    shared.inTurn = 0;
    const std::optional<std::uint8_t> byte = waitHere(timeoutMilliseconds);
    shared.inTurn = 1;
    // A Ctrl+Z that came just before is taken now, not after the turn the key may begin.
    if (shared.suspendWanted) {
        shared.suspendWanted = 0;
        suspendHere();
        shared.continued = 1;
    }
    return byte;
}

std::optional<std::uint8_t> TerminalKeys::waitHere(int timeoutMilliseconds) {
    const long long deadline = millisecondsNow() + timeoutMilliseconds;
    for (;;) {
        // The screen does not change while the game waits: only what the signals ask is drawn.
        answerSignals();
        // Bytes known to be there (a paste) are read without a wait for each.
        if (knownWaiting_ > 0) {
            if (const std::optional<std::uint8_t> byte = readWaitingByte()) {
                return byte;
            }
            continue;
        }

        int wait = -1;
        if (timeoutMilliseconds >= 0) {
            const long long left = deadline - millisecondsNow();
            wait = left > 0 ? static_cast<int>(left) : 0;
        }
        fd_set ready;
        FD_ZERO(&ready);
        FD_SET(terminal_.input(), &ready);
        if (shared.wakeRead >= 0) {
            FD_SET(shared.wakeRead, &ready);
        }
        timeval timeout{wait / 1000, (wait % 1000) * 1000};
        const int highest = std::max(terminal_.input(), shared.wakeRead);
        const int found =
            select(highest + 1, &ready, nullptr, nullptr, wait >= 0 ? &timeout : nullptr);
        if (found < 0) {
            if (errno == EINTR) {
                continue;
            }
            failUnlessHungUp(errno);
        }
        if (found == 0) {
            return std::nullopt;
        }
        if (shared.wakeRead >= 0 && FD_ISSET(shared.wakeRead, &ready)) {
            drainWakePipe();
            continue;
        }
        // Readable: a byte, or (a terminal that hung up) the end or an error.
        knownWaiting_ = std::max<std::size_t>(bytesWaiting(terminal_.input()), 1);
        if (const std::optional<std::uint8_t> byte = readWaitingByte()) {
            return byte;
        }
    }
}

}  // namespace numenhold
