// The real game in surroundings that misbehave: an output that goes away or cannot be written,
// an input that never ends, holds a line of a megabyte, every byte there is, or stops inside an
// escape sequence. Whatever happens the game ends by itself, quietly (nothing on standard error),
// with status 0, and writes nothing but printable lines; only an input that cannot be read at all
// is named on standard error, with status 1.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "support/child_process.hpp"
#include "support/pty_headers.hpp"

namespace numenhold {
namespace {

using testing::monotonicMilliseconds;

// Long enough for a megabyte read one byte at a time under the sanitizers.
constexpr int kPatience = 60000;

// The game run with the given descriptors as its standard input and output (-1: closed) and
// standard error collected, and with the file-size limit given (`ulimit -f`).
class Surroundings {
  public:
    Surroundings(int input, int output, rlim_t fileSizeLimit = RLIM_INFINITY) {
        int err[2];
        if (pipe(err) != 0) {
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            // Out of the way first, so that placing one cannot close another.
            const int in = input < 0 ? -1 : fcntl(input, F_DUPFD, 100);
            const int out = output < 0 ? -1 : fcntl(output, F_DUPFD, 100);
            const int error = fcntl(err[1], F_DUPFD, 100);
            place(in, STDIN_FILENO);
            place(out, STDOUT_FILENO);
            place(error, STDERR_FILENO);
            // Nothing else of the test's: a pipe end left open here would keep the game's own
            // input from ever ending.
            for (int fd = 3; fd < 1024; ++fd) {
                close(fd);
            }
            const rlimit fileSize{fileSizeLimit, fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &fileSize);
            testing::execGame();
        }
        close(err[1]);
        errors_ = err[0];
        fcntl(errors_, F_SETFL, O_NONBLOCK);
    }
    ~Surroundings() {
        if (pid_ > 0 && !status_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (errors_ >= 0) {
            close(errors_);
        }
    }

    // The exit status (see testing::reap), or nothing when the game is still running.
    std::optional<int> waitForExit(int patience = testing::kPatienceMilliseconds) {
        const long long deadline = monotonicMilliseconds() + patience;
        while (!status_ && monotonicMilliseconds() < deadline) {
            status_ = testing::reap(pid_);
            collectErrors();
            if (!status_) {
                usleep(2000);
            }
        }
        collectErrors();
        return status_;
    }
    const std::string& errors() const { return errorText_; }

  private:
    static void place(int fd, int target) {
        if (fd < 0) {
            close(target);
        } else {
            dup2(fd, target);
        }
    }
    void collectErrors() {
        char buffer[512];
        ssize_t got = 0;
        while ((got = read(errors_, buffer, sizeof buffer)) > 0) {
            errorText_.append(buffer, static_cast<std::size_t>(got));
        }
    }

    pid_t pid_ = -1;
    int errors_ = -1;
    std::optional<int> status_;
    std::string errorText_;
};

// A pipe whose ends close themselves.
struct Pipe {
    Pipe() {
        if (pipe(fds) != 0) {
            fds[0] = fds[1] = -1;
        }
    }
    ~Pipe() {
        closeEnd(0);
        closeEnd(1);
    }
    void closeEnd(int end) {
        if (fds[end] >= 0) {
            close(fds[end]);
            fds[end] = -1;
        }
    }
    int reading() const { return fds[0]; }
    int writing() const { return fds[1]; }
    int fds[2];
};

// Feeds the input and collects the output at the same time, so that neither pipe can fill up
// and stall the other; then ends the input.
struct StreamResult {
    std::string output;
    std::optional<int> status;
    std::string errors;
};

StreamResult playOnPipes(std::string_view input) {
    Pipe in;
    Pipe out;
    Surroundings game(in.reading(), out.writing());
    in.closeEnd(0);
    out.closeEnd(1);
    fcntl(in.writing(), F_SETFL, O_NONBLOCK);

    StreamResult result;
    const long long deadline = monotonicMilliseconds() + kPatience;
    bool outputOpen = true;
    while (outputOpen && monotonicMilliseconds() < deadline) {
        pollfd entries[2] = {{out.reading(), POLLIN, 0}, {in.writing(), POLLOUT, 0}};
        const bool feeding = in.writing() >= 0;
        if (poll(entries, feeding ? 2 : 1, 100) < 0) {
            continue;
        }
        if (entries[0].revents != 0) {
            char buffer[4096];
            const ssize_t got = read(out.reading(), buffer, sizeof buffer);
            if (got > 0) {
                result.output.append(buffer, static_cast<std::size_t>(got));
            } else {
                outputOpen = false;
            }
        }
        if (feeding && entries[1].revents != 0) {
            const ssize_t put =
                testing::writeWithoutSigpipe(in.writing(), input.data(), input.size());
            if (put > 0) {
                input.remove_prefix(static_cast<std::size_t>(put));
            }
            if (put < 0 && errno != EAGAIN) {
                input = {};  // the game stopped reading: it has ended
            }
            if (input.empty()) {
                in.closeEnd(1);
            }
        }
    }
    result.status = game.waitForExit();
    result.errors = game.errors();
    return result;
}

// Only what a plain stream may hold: printable characters, line ends and form feeds, and no
// line longer than the screen.
void expectPlainLines(const std::string& output) {
    std::size_t lineLength = 0;
    for (const char c : output) {
        if (c == '\n') {
            lineLength = 0;
            continue;
        }
        ASSERT_TRUE(c == '\f' || (c >= 32 && c <= 126)) << "byte " << static_cast<int>(c);
        ASSERT_LE(++lineLength, 80u);
    }
}

const std::string kToTheMenu = "\n\n\n";

TEST(HostileSurroundings, AMegabyteLineKeepsItsFirst255CharactersAndTheGameGoesOn) {
    const StreamResult run =
        playOnPipes(kToTheMenu + std::string(1 << 20, '7') + "\n" + "\n" + "5\n3\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
    expectPlainLines(run.output);
    // The answer fills 255 cells after the prompt, then the turn it asked for is played.
    const std::string answer = "? " + std::string(78, '7') + "\n" + std::string(80, '7') + "\n" +
                               std::string(80, '7') + "\n" + std::string(17, '7') + "\n";
    EXPECT_NE(run.output.find("to quit OR restart.\n" + answer + "\f\nEvents:"), std::string::npos);
    EXPECT_TRUE(run.output.ends_with("? 3\n"));
}

TEST(HostileSurroundings, EveryByteAsInputEndsQuietlyInPlainLines) {
    std::string everyByte;
    for (int byte = 0; byte < 256; ++byte) {
        everyByte += static_cast<char>(byte);
    }
    // Every byte in one go, each on an answer of its own, and then every byte once more after
    // some digits, so that both the menus and the dialogs they lead to see them.
    std::string eachAlone;
    for (int byte = 0; byte < 256; ++byte) {
        eachAlone += std::string(1, static_cast<char>(byte)) + "\n";
    }
    for (const std::string& keys :
         {kToTheMenu + everyByte, kToTheMenu + eachAlone, kToTheMenu + "2" + everyByte + "3\n"}) {
        const StreamResult run = playOnPipes(keys);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.errors, "");
        expectPlainLines(run.output);
    }
}

TEST(HostileSurroundings, InputEndingInsideAnEscapeSequenceEndsTheRunAtTheQuestion) {
    struct Case {
        const char* cut;
        const char* shown;
    };
    // A lone Escape is the Escape key, which clears the answer; what was read of a sequence is
    // a key with no character, a blank after the 12.
    for (const Case& input : {Case{"\x1b", "?"}, Case{"\x1b[", "? 12"}, Case{"\x1b[1;", "? 12"},
                              Case{"\x1bO", "? 12"}, Case{"\x1b[15", "? 12"}}) {
        const StreamResult run = playOnPipes(kToTheMenu + "12" + input.cut);
        EXPECT_EQ(run.status, 0) << input.cut + 1;
        EXPECT_EQ(run.errors, "");
        EXPECT_TRUE(run.output.ends_with("to quit OR restart.\n" + std::string(input.shown) + "\n"))
            << input.cut + 1;
    }
}

TEST(HostileSurroundings, ClosedOrFailingStandardOutputEndsQuietly) {
    const int devFull = open("/dev/full", O_WRONLY);
    const int devNull = open("/dev/null", O_RDONLY);
    ASSERT_GE(devFull, 0);
    ASSERT_GE(devNull, 0);
    struct Case {
        const char* name;
        int input;
        int output;
    };
    for (const Case& surroundings :
         {Case{"output closed", devNull, -1}, Case{"output always full", devNull, devFull}}) {
        Surroundings game(surroundings.input, surroundings.output);
        EXPECT_EQ(game.waitForExit(), 0) << surroundings.name;
        EXPECT_EQ(game.errors(), "") << surroundings.name;
    }
    close(devFull);
    close(devNull);
}

// An input that cannot be read is not the end of a script: `numenhold < .`, `numenhold 0>file`
// and a closed standard input each name their error in one line and exit with status 1, the
// title shown as far as the game got.
TEST(HostileSurroundings, AnInputThatCannotBeReadIsReportedWithStatus1) {
    char path[] = "/tmp/numenhold-write-only-XXXXXX";
    const int file = mkstemp(path);
    ASSERT_GE(file, 0);
    const int writeOnly = open(path, O_WRONLY);
    close(file);
    unlink(path);
    ASSERT_GE(writeOnly, 0);
    const int directory = open(".", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(directory, 0);
    struct Case {
        const char* name;
        int input;
        int error;
    };
    for (const Case& input :
         {Case{"a directory", directory, EISDIR}, Case{"opened for writing", writeOnly, EBADF},
          Case{"closed", -1, EBADF}}) {
        Pipe out;
        Surroundings game(input.input, out.writing());
        out.closeEnd(1);
        std::string output;
        char buffer[4096];
        ssize_t got = 0;
        while ((got = read(out.reading(), buffer, sizeof buffer)) > 0) {
            output.append(buffer, static_cast<std::size_t>(got));
        }
        EXPECT_EQ(game.waitForExit(), 1) << input.name;
        EXPECT_EQ(game.errors(), std::string("numenhold: cannot read standard input: ") +
                                     std::strerror(input.error) + "\n")
            << input.name;
        EXPECT_NE(output.find("Version: .73 BETA\n"), std::string::npos) << input.name;
        expectPlainLines(output);
    }
    close(directory);
    close(writeOnly);
}

// `ulimit -f`: the output file reaches its size limit in the middle of the game, which then ends
// quietly as after a full disk, the file holding everything up to the limit.
TEST(HostileSurroundings, AFileSizeLimitOnTheOutputEndsQuietly) {
    char path[] = "/tmp/numenhold-file-size-XXXXXX";
    const int file = mkstemp(path);
    ASSERT_GE(file, 0);
    unlink(path);
    constexpr rlim_t kLimit = 4096;
    std::string keys = kToTheMenu;
    for (int turn = 0; turn < 100; ++turn) {
        keys += "1\n\n";  // far more screens than the limit holds
    }
    Pipe in;
    Surroundings game(in.reading(), file, kLimit);
    in.closeEnd(0);
    ASSERT_EQ(write(in.writing(), keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    in.closeEnd(1);
    EXPECT_EQ(game.waitForExit(), 0);
    EXPECT_EQ(game.errors(), "");
    struct stat written {};
    ASSERT_EQ(fstat(file, &written), 0);
    EXPECT_EQ(written.st_size, static_cast<off_t>(kLimit));
    close(file);
}

// `numenhold | head -1`: the reader of the output leaves after one line while the game waits
// for keys, from a terminal that nobody types on or from an input that never ends.
TEST(HostileSurroundings, OutputReaderLeavingWhileTheGameWaitsEndsItQuietly) {
    int master = -1;
    int slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    const int endless = open("/dev/zero", O_RDONLY);
    ASSERT_GE(endless, 0);
    for (const int input : {slave, endless}) {
        Pipe out;
        Surroundings game(input, out.writing());
        out.closeEnd(1);
        pollfd entry{out.reading(), POLLIN, 0};
        ASSERT_EQ(poll(&entry, 1, kPatience), 1);
        char first = 0;
        ASSERT_EQ(read(out.reading(), &first, 1), 1);
        out.closeEnd(0);
        EXPECT_EQ(game.waitForExit(), 0) << (input == slave ? "terminal" : "endless input");
        EXPECT_EQ(game.errors(), "");
    }
    close(endless);
    close(master);
    close(slave);
}

// On a terminal: every byte that is not a signal key, typed into an answer, is echoed as a
// shown character, and the game goes on; a sequence cut short by a pause is a key with no
// character.
TEST(HostileSurroundings, EveryKeyOnATerminalEchoesAsAShownCharacter) {
    testing::PtyGame game;
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.waitFor("Version: .73 BETA"));
    game.send("\r\r\r");
    ASSERT_TRUE(game.waitFor("to quit OR restart."));

    std::string typed;
    for (int byte = 0; byte < 256; ++byte) {
        // The two Enters, Escape and the two Backspaces edit; Ctrl+C, Ctrl+Z and Ctrl+\ are
        // signals.
        const bool special = byte == 13 || byte == 10 || byte == 27 || byte == 8 || byte == 127 ||
                             byte == 3 || byte == 26 || byte == 28;
        if (!special) {
            typed += static_cast<char>(byte);
        }
    }
    game.send(typed);
    // The prompt and the 248 characters as shown fill three rows from row 22 and then scroll the
    // window up by one for the last 10 (and the rows drop their trailing blanks).
    std::string shown = "? ";
    for (const char c : typed) {
        const auto code = static_cast<unsigned char>(c);
        shown += code == 0 ? ' ' : (code < 32 || code > 126 ? '?' : c);
    }
    ASSERT_TRUE(game.waitUntil([&] {
        return game.screen().rowText(21).starts_with("?  ") && game.screen().cursorRow() == 24 &&
               game.screen().cursorColumn() == 11;
    }));
    for (int row = 21; row <= 24; ++row) {
        std::string expected = shown.substr(static_cast<std::size_t>(row - 21) * 80, 80);
        expected.erase(expected.find_last_not_of(' ') + 1);
        EXPECT_EQ(game.screen().rowText(row), expected) << "row " << row;
    }
    game.send("\x1b");  // a lone Escape clears the answer
    ASSERT_TRUE(game.waitUntil([&] { return game.screen().rowText(21) == "?"; }));

    game.send("12\x1b[");
    usleep(200000);  // the rest of the sequence never comes
    game.send("4");
    ASSERT_TRUE(game.waitFor("? 12 4"));
    game.send("\r");  // 12: a turn
    ASSERT_TRUE(game.waitFor("Events:"));
    game.send("\r5\r3\r");
    EXPECT_EQ(game.waitForExit(), 0);
    EXPECT_TRUE(testing::sameModes(game.modesNow(), game.modesBefore()));
    EXPECT_TRUE(game.screen().problems().empty()) << game.screen().problems().front();
}

// A terminal that takes no more output (a frozen window, a reader that stopped): the game
// waits in the middle of a frame, yet an ending signal still ends it, the modes given back.
// (A typed Ctrl+C is not among them: the terminal throws its pending output away itself.)
class StuckTerminal : public ::testing::TestWithParam<int> {};

TEST_P(StuckTerminal, AnEndingSignalStillEndsTheGame) {
    const int signal = GetParam();
    testing::PtyGame game;
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.waitFor("Version: .73 BETA"));
    game.send("\r\r\r");
    ASSERT_TRUE(game.waitFor("to quit OR restart."));
    // From here on nothing is read: a few turns fill what the terminal holds, and the game is
    // left waiting to write with keys still unread.
    for (int turn = 0; turn < 300; ++turn) {
        game.send("1\r\r");
    }
    usleep(500000);
    ASSERT_GT(game.unreadKeys(), 0);

    kill(game.pid(), signal);
    EXPECT_EQ(game.waitForExit(false), 128 + signal);
    EXPECT_TRUE(testing::sameModes(game.modesNow(), game.modesBefore()));
}

INSTANTIATE_TEST_SUITE_P(Endings, StuckTerminal, ::testing::Values(SIGTERM, SIGHUP),
                         [](const auto& param) {
                             return std::string("SIG") + sigabbrev_np(param.param);
                         });

}  // namespace
}  // namespace numenhold
