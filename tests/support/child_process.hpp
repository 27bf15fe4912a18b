// Runs the real game binary as a child process for the tests of its adapters: on pipes, or on a
// pseudo-terminal. Every wait is bounded; a child still alive at the end is killed.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/pty_headers.hpp"
#include "support/terminal_emulator.hpp"

namespace numenhold::testing {

inline constexpr const char* kGameBinary = NUMENHOLD_BINARY;
// Generous: the bounds only keep a broken build from hanging the test run.
inline constexpr int kPatienceMilliseconds = 10000;

inline long long monotonicMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

// An exit status, or 1000 + the signal that killed the child, or nothing while it runs.
inline std::optional<int> reap(pid_t pid) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done != pid) {
        return std::nullopt;
    }
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    return 1000 + WTERMSIG(status);
}

// Replaces the child with the game, given the arguments. No core file is written if the game
// ends by a signal that would leave one.
inline void execGame(const std::vector<std::string>& arguments = {}) {
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    std::vector<char*> argv{const_cast<char*>(kGameBinary)};
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    execv(kGameBinary, argv.data());
    _exit(127);
}

// A write to a pipe that fails with EPIPE when its reader has gone, instead of ending the test
// program with SIGPIPE: the signal is held back for the write, and taken if it came.
inline ssize_t writeWithoutSigpipe(int fd, const void* bytes, std::size_t size) {
    sigset_t pipeSignal;
    sigset_t before;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
    const ssize_t put = write(fd, bytes, size);
    const int error = errno;
    if (put < 0 && error == EPIPE) {
        const timespec now{0, 0};
        sigtimedwait(&pipeSignal, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    errno = error;
    return put;
}

struct StreamRun {
    std::string output;
    std::optional<int> status;  // nothing: it did not end in time
};

// The game with the bytes on its standard input (then end of input) and standard output
// collected from a pipe.
inline StreamRun runOnPipes(std::string_view input,
                            const std::vector<std::string>& arguments = {}) {
    int in[2];
    int out[2];
    if (pipe(in) != 0 || pipe(out) != 0) {
        return {};
    }
    // The whole input is in the pipe, and its end, before the game starts: a game that ends
    // without reading it (--help) cannot break the pipe under a write, whose SIGPIPE would end
    // the test program. The pipe is made to hold it all.
    if (input.size() > static_cast<std::size_t>(fcntl(in[1], F_GETPIPE_SZ)) &&
        fcntl(in[1], F_SETPIPE_SZ, static_cast<int>(input.size())) < 0) {
        ADD_FAILURE() << "an input of " << input.size() << " bytes does not fit in a pipe";
        return {};
    }
    if (write(in[1], input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
        return {};
    }
    close(in[1]);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        for (int fd : {in[0], out[0], out[1]}) {
            close(fd);
        }
        execGame(arguments);
    }
    close(in[0]);
    close(out[1]);

    StreamRun run;
    const long long deadline = monotonicMilliseconds() + kPatienceMilliseconds;
    for (;;) {
        pollfd entry{out[0], POLLIN, 0};
        const long long left = deadline - monotonicMilliseconds();
        if (left <= 0 || poll(&entry, 1, static_cast<int>(left)) <= 0) {
            break;
        }
        char buffer[4096];
        const ssize_t got = read(out[0], buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        run.output.append(buffer, static_cast<std::size_t>(got));
    }
    close(out[0]);
    while (!run.status && monotonicMilliseconds() < deadline) {
        run.status = reap(pid);
        if (!run.status) {
            usleep(5000);
        }
    }
    if (!run.status) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    return run;
}

// How the game on a pseudo-terminal is started.
struct PtyStart {
    int rows = 24;
    int columns = 80;
    // Typed before the game starts: the terminal driver, still in its line mode, turns each CR
    // into LF and echoes them.
    std::string typedAhead;
    // Signals the game is started with ignored.
    std::vector<int> ignored;
    // Signals the game is started with blocked: sent to it, they wait.
    std::vector<int> blocked;
    // The game runs in a process group of its own, in the foreground of the pty, under a parent
    // in the pty's session that only waits for it, as under a shell with job control: Ctrl+Z
    // really stops it (a group without such a parent is never stopped by it). The test sees the
    // parent end as the game did.
    bool jobControl = false;
    // What runs in the child in place of the game program (a game played in this program, with
    // a generator state of the test's choosing); it must not return.
    std::function<void()> play;
};

// The game program, or what the start puts in its place.
[[noreturn]] inline void startGame(const PtyStart& start) {
    if (start.play) {
        start.play();
        _exit(127);
    }
    execGame();
    _exit(127);
}

// Replaces the child, the session leader of the pty, with a parent that runs the game in a
// foreground process group of its own, sends the game's pid through `report`, and ends as the
// game ends.
[[noreturn]] inline void runGameUnderJobControl(int report, const PtyStart& start) {
    const pid_t game = fork();
    if (game == 0) {
        close(report);
        setpgid(0, 0);
        // Taking the foreground from the background would stop the game before it started.
        sigset_t ttou;
        sigset_t before;
        sigemptyset(&ttou);
        sigaddset(&ttou, SIGTTOU);
        sigprocmask(SIG_BLOCK, &ttou, &before);
        tcsetpgrp(STDIN_FILENO, getpgrp());
        sigprocmask(SIG_SETMASK, &before, nullptr);
        startGame(start);
    }
    setpgid(game, game);
    if (write(report, &game, sizeof game) != static_cast<ssize_t>(sizeof game)) {
        _exit(125);
    }
    close(report);
    int status = 0;
    while (waitpid(game, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) {
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        signal(WTERMSIG(status), SIG_DFL);
        sigset_t all;
        sigemptyset(&all);
        sigprocmask(SIG_SETMASK, &all, nullptr);
        kill(getpid(), WTERMSIG(status));
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 124);
}

// The game on a pseudo-terminal, with a terminal emulator following everything it writes.
class PtyGame {
  public:
    PtyGame(int rows = 24, int columns = 80)
        : PtyGame(PtyStart{rows, columns, {}, {}, {}, false, {}}) {}

    explicit PtyGame(const PtyStart& start) : screen_(start.rows, start.columns) {
        winsize size{};
        size.ws_row = static_cast<unsigned short>(start.rows);
        size.ws_col = static_cast<unsigned short>(start.columns);
        if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
            return;
        }
        tcgetattr(slave_, &before_);
        send(start.typedAhead);
        int report[2] = {-1, -1};
        if (start.jobControl && pipe(report) != 0) {
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            close(master_);
            for (int signo : start.ignored) {
                signal(signo, SIG_IGN);
            }
            sigset_t blocked;
            sigemptyset(&blocked);
            for (int signo : start.blocked) {
                sigaddset(&blocked, signo);
            }
            sigprocmask(SIG_BLOCK, &blocked, nullptr);
            // The pty becomes the controlling terminal, so its keys raise signals.
            if (login_tty(slave_) != 0) {
                _exit(126);
            }
            if (start.jobControl) {
                close(report[0]);
                runGameUnderJobControl(report[1], start);
            }
            startGame(start);
        }
        gamePid_ = pid_;
        if (start.jobControl) {
            close(report[1]);
            if (read(report[0], &gamePid_, sizeof gamePid_) !=
                static_cast<ssize_t>(sizeof gamePid_)) {
                gamePid_ = -1;
            }
            close(report[0]);
        }
        // The test keeps its own end of the slave open: the modes can be read after the game
        // has gone, and its exit does not hang up the pty.
    }

    ~PtyGame() {
        if (pid_ > 0 && !status_) {
            if (gamePid_ > 0 && gamePid_ != pid_) {
                kill(gamePid_, SIGKILL);
            }
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        closeMaster();
        if (slave_ >= 0) {
            close(slave_);
        }
    }

    bool started() const { return pid_ > 0 && gamePid_ > 0; }
    // The game's own process (under job control, not the parent's).
    pid_t pid() const { return gamePid_; }
    // The game is stopped (Ctrl+Z, SIGSTOP), as its parent would see it.
    bool stopped() const {
        char path[64];
        std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(gamePid_));
        FILE* file = std::fopen(path, "r");
        if (file == nullptr) {
            return false;
        }
        char state = 0;
        // pid (command) state ...: the command ends at the last parenthesis.
        char line[512] = {};
        const bool read = std::fgets(line, sizeof line, file) != nullptr;
        std::fclose(file);
        const char* end = read ? std::strrchr(line, ')') : nullptr;
        if (end != nullptr && end[1] == ' ') {
            state = end[2];
        }
        return state == 'T';
    }
    const termios& modesBefore() const { return before_; }
    termios modesNow() const {
        termios now{};
        tcgetattr(master_, &now);
        return now;
    }

    void send(std::string_view bytes) const {
        if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
            ADD_FAILURE() << "could not type";
        }
    }

    // Reads the game's output until the condition holds; false when it does not in time.
    bool waitUntil(const std::function<bool()>& condition) {
        const long long deadline = monotonicMilliseconds() + kPatienceMilliseconds;
        while (!condition()) {
            const long long left = deadline - monotonicMilliseconds();
            if (left <= 0 || !readSome(static_cast<int>(left))) {
                return condition();
            }
        }
        return true;
    }
    bool waitFor(std::string_view text) {
        return waitUntil([&] { return screen_.shows(text); });
    }
    // Reads whatever the game writes for so long.
    void readFor(int milliseconds) {
        const long long deadline = monotonicMilliseconds() + milliseconds;
        for (long long left = milliseconds; left > 0; left = deadline - monotonicMilliseconds()) {
            readSome(static_cast<int>(left));
        }
    }

    // Reads the output until the game has exited, and returns its status (see reap). Without
    // `reading` the output is left unread, as by a terminal that takes nothing more.
    std::optional<int> waitForExit(bool reading = true) {
        const long long deadline = monotonicMilliseconds() + kPatienceMilliseconds;
        while (!status_ && monotonicMilliseconds() < deadline) {
            status_ = reap(pid_);
            if (!status_ && (!reading || !readSome(10))) {
                usleep(5000);
            }
        }
        while (reading && readSome(0)) {
        }
        return status_;
    }

    // Bytes typed that the game has not read yet.
    int unreadKeys() const {
        int count = 0;
        return ioctl(slave_, FIONREAD, &count) == 0 ? count : -1;
    }

    // Everything written since the last mark.
    std::size_t mark() const { return output_.size(); }
    std::string since(std::size_t mark) const { return output_.substr(mark); }

    void resize(int rows, int columns) {
        winsize size{};
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_col = static_cast<unsigned short>(columns);
        screen_.resize(rows, columns);
        ioctl(master_, TIOCSWINSZ, &size);  // the kernel sends SIGWINCH to the game
    }

    void closeMaster() {
        if (master_ >= 0) {
            close(master_);
            master_ = -1;
        }
    }
    void closeSlave() {
        if (slave_ >= 0) {
            close(slave_);
            slave_ = -1;
        }
    }

    const TerminalEmulator& screen() const { return screen_; }

  private:
    bool readSome(int timeoutMilliseconds) {
        if (master_ < 0) {
            return false;
        }
        pollfd entry{master_, POLLIN, 0};
        if (poll(&entry, 1, timeoutMilliseconds) <= 0 || (entry.revents & POLLIN) == 0) {
            return false;
        }
        char buffer[4096];
        const ssize_t got = read(master_, buffer, sizeof buffer);
        if (got <= 0) {
            return false;
        }
        output_.append(buffer, static_cast<std::size_t>(got));
        screen_.feed(std::string_view(buffer, static_cast<std::size_t>(got)));
        return true;
    }

    int master_ = -1;
    int slave_ = -1;
    pid_t pid_ = -1;
    pid_t gamePid_ = -1;
    termios before_{};
    std::optional<int> status_;
    std::string output_;
    TerminalEmulator screen_;
};

inline bool sameModes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && cfgetispeed(&a) == cfgetispeed(&b) &&
           cfgetospeed(&a) == cfgetospeed(&b) &&
           std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc));
}

}  // namespace numenhold::testing
