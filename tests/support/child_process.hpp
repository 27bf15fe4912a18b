// Runs the real game binary as a child process for the tests of its adapters: on pipes, or on a
// pseudo-terminal. Every wait is bounded; a child still alive at the end is killed.
#pragma once

#include <fcntl.h>
#include <poll.h>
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
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        for (int fd : {in[0], in[1], out[0], out[1]}) {
            close(fd);
        }
        execGame(arguments);
    }
    close(in[0]);
    close(out[1]);
    // Small inputs fit in the pipe: write them all, then end the input.
    if (write(in[1], input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
        return {};
    }
    close(in[1]);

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
};

// The game on a pseudo-terminal, with a terminal emulator following everything it writes.
class PtyGame {
  public:
    PtyGame(int rows = 24, int columns = 80) : PtyGame(PtyStart{rows, columns, {}, {}}) {}

    explicit PtyGame(const PtyStart& start) : screen_(start.rows, start.columns) {
        winsize size{};
        size.ws_row = static_cast<unsigned short>(start.rows);
        size.ws_col = static_cast<unsigned short>(start.columns);
        if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
            return;
        }
        tcgetattr(slave_, &before_);
        send(start.typedAhead);
        pid_ = fork();
        if (pid_ == 0) {
            close(master_);
            for (int signo : start.ignored) {
                signal(signo, SIG_IGN);
            }
            // The pty becomes the controlling terminal, so its keys raise signals.
            if (login_tty(slave_) != 0) {
                _exit(126);
            }
            execGame();
        }
        // The test keeps its own end of the slave open: the modes can be read after the game
        // has gone, and its exit does not hang up the pty.
    }

    ~PtyGame() {
        if (pid_ > 0 && !status_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        closeMaster();
        if (slave_ >= 0) {
            close(slave_);
        }
    }

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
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
