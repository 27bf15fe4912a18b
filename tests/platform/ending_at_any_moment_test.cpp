// An ending signal at a random moment: in the middle of a frame (the terminal slow to take it),
// of a turn, of a storm of resizes, around Ctrl+Z and the continue. Whenever it lands the game
// must end with the signal's status, the modes given back, and the terminal showing one of the
// game's screens whole, at the terminal's size, with the cursor at the start of the line below
// its last written row.
//
// The game is played in the child with a generator state of the test's choosing, so that every
// screen it can show is known: the screen after each of the keys typed ahead, as the same run
// fed the same keys here shows it. Each moment has five shards of fifty runs, so that the
// thousand runs spread over the test run's processes.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "entries/terminal_front_end.hpp"
#include "platform/terminal_renderer.hpp"
#include "play/program_run.hpp"
#include "support/child_process.hpp"

namespace numenhold {
namespace {

using testing::PtyGame;
using Picture = TerminalRenderer::Picture;

constexpr Seed kSeed{Seed::Kind::kState, 20270104};
constexpr int kRunsPerShard = 50;
constexpr int kShards = 5;

// The title, the introduction and the first events screen, then turn after turn: through lost
// games and restarts the game never ends by itself.
std::string keysTypedAhead() {
    std::string keys = "\r\r\r";
    for (int turn = 0; turn < 150; ++turn) {
        keys += "1\r\r";
    }
    return keys;
}

// The game as the program plays it on its terminal, with the test's generator state.
[[noreturn]] void playHere() {
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    _exit(playOnTerminal(kSeed, STDIN_FILENO, STDOUT_FILENO));
}

// Every screen the game shows while it reads the keys: before the first and after each.
std::vector<Picture> screensShown(const std::string& keys) {
    ProgramRun run(kSeed);
    std::set<Picture> seen;
    std::vector<Picture> screens;
    const auto note = [&] {
        const Picture picture = TerminalRenderer::pictureOf(run.screen());
        if (seen.insert(picture).second) {
            screens.push_back(picture);
        }
    };
    note();
    for (const char key : keys) {
        run.feed(std::string_view(&key, 1));
        note();
    }
    return screens;
}

std::string trimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// The terminal shows `picture` at its size with the cursor on the fresh line below it (scrolled
// in below the terminal's last row).
bool showsWithFreshLine(const testing::TerminalEmulator& terminal, int rows, int columns,
                        const Picture& picture) {
    const int shownRows = std::min(rows, kWindowRows);
    const auto width = static_cast<std::size_t>(std::min(columns, kScreenColumns));
    int lowest = 0;
    for (int row = shownRows; row > 0 && lowest == 0; --row) {
        if (!trimmed(std::string(picture[row - 1].data(), width)).empty()) {
            lowest = row;
        }
    }
    const bool scrolled = lowest == rows;
    for (int row = 1; row <= rows; ++row) {
        const int from = scrolled ? row + 1 : row;
        const std::string wanted =
            from <= shownRows ? trimmed(std::string(picture[from - 1].data(), width)) : "";
        if (terminal.rowText(row) != wanted) {
            return false;
        }
    }
    return terminal.cursorRow() == (scrolled ? rows : lowest + 1) && terminal.cursorColumn() == 1;
}

struct EndingSignal {
    int signal;
    int status;  // as testing::reap gives it
};

const std::array kEndingSignals = {
    EndingSignal{SIGTERM, 143},
    EndingSignal{SIGINT, 130},
    EndingSignal{SIGHUP, 129},
    EndingSignal{SIGQUIT, 131},
    EndingSignal{SIGUSR1, 1000 + SIGUSR1},
    EndingSignal{SIGPIPE, 1000 + SIGPIPE},
    EndingSignal{SIGRTMIN + 3, 1000 + SIGRTMIN + 3},
#if !defined(__SANITIZE_ADDRESS__)  // the sanitizer ends a program its own way on a fault
    EndingSignal{SIGBUS, 1000 + SIGBUS},
#endif
};

enum class Moment { kFrame, kTurn, kResize, kSuspend };

struct Size {
    int rows;
    int columns;
};

// Sizes a resize storm goes through: smaller and larger than the screen, a row or a column
// short of it.
const std::array kSizes = {Size{24, 80}, Size{10, 40}, Size{30, 100}, Size{23, 80},
                           Size{24, 79}, Size{5, 20},  Size{25, 80}};

// The keys and every screen they show, worked out once for all the runs.
const std::string& keysTypedAheadOnce() {
    static const std::string keys = keysTypedAhead();
    return keys;
}

const std::vector<Picture>& screensShownOnce() {
    static const std::vector<Picture> screens = screensShown(keysTypedAheadOnce());
    return screens;
}

class EndingAtAnyMoment : public ::testing::TestWithParam<std::tuple<Moment, int>> {
  protected:
    void runOnce(Moment moment, std::mt19937& random);
};

int anyUpTo(std::mt19937& random, int most) {
    return std::uniform_int_distribution<int>(0, most)(random);
}

void EndingAtAnyMoment::runOnce(Moment moment, std::mt19937& random) {
    const EndingSignal ending = kEndingSignals[static_cast<std::size_t>(
        anyUpTo(random, static_cast<int>(kEndingSignals.size()) - 1))];
    testing::PtyStart start;
    start.jobControl = moment == Moment::kSuspend;
    start.play = playHere;
    PtyGame game(start);
    // What was done, for the message of a failure.
    std::string done = "signal " + std::to_string(ending.signal);
    if (!game.started() || !game.waitFor("Version: .73 BETA")) {
        ADD_FAILURE() << "the game did not start";
        return;
    }
    Size size{24, 80};
    game.send(keysTypedAheadOnce());
    // Once the game has read the first key, the terminal has taken in all of them with its echo
    // off: none of them can be echoed after the terminal is given back, in the middle of the
    // screen.
    if (!game.waitUntil([&] { return !game.screen().shows("Version: .73 BETA"); })) {
        ADD_FAILURE() << "the keys were not read";
        return;
    }
    switch (moment) {
        case Moment::kFrame: {
            // Nothing is read meanwhile: the terminal soon takes no more, and the game waits in
            // the middle of a frame.
            const int wait = anyUpTo(random, 30000);
            done += ", sent after " + std::to_string(wait) + " us unread";
            usleep(static_cast<useconds_t>(wait));
            break;
        }
        case Moment::kTurn: {
            const int wait = anyUpTo(random, 40);
            done += ", sent after " + std::to_string(wait) + " ms read";
            game.readFor(wait);
            break;
        }
        case Moment::kResize: {
            const int resizes = 1 + anyUpTo(random, 6);
            for (int i = 0; i < resizes; ++i) {
                size = kSizes[static_cast<std::size_t>(
                    anyUpTo(random, static_cast<int>(kSizes.size()) - 1))];
                game.resize(size.rows, size.columns);
                const int wait = anyUpTo(random, 8);
                done += ", " + std::to_string(size.rows) + "x" + std::to_string(size.columns) +
                        " for " + std::to_string(wait) + " ms";
                game.readFor(wait);
            }
            break;
        }
        case Moment::kSuspend: {
            game.readFor(anyUpTo(random, 15));
            kill(game.pid(), SIGTSTP);
            const int when = anyUpTo(random, 2);
            if (when == 0) {
                const int wait = anyUpTo(random, 2);
                done += ", sent " + std::to_string(wait) + " ms after Ctrl+Z";
                game.readFor(wait);
                break;
            }
            const long long deadline =
                testing::monotonicMilliseconds() + testing::kPatienceMilliseconds;
            while (!game.stopped() && testing::monotonicMilliseconds() < deadline) {
                game.readFor(1);
            }
            if (when == 1) {
                done += ", sent while stopped";
                break;
            }
            kill(game.pid(), SIGCONT);
            const int wait = anyUpTo(random, 6);
            done += ", sent " + std::to_string(wait) + " ms after the continue";
            game.readFor(wait);
            break;
        }
    }
    kill(game.pid(), ending.signal);
    if (moment == Moment::kSuspend) {
        kill(game.pid(), SIGCONT);
    }

    EXPECT_EQ(game.waitForExit(), ending.status) << done;
    EXPECT_TRUE(testing::sameModes(game.modesNow(), game.modesBefore())) << done;
    const testing::TerminalEmulator& terminal = game.screen();
    EXPECT_TRUE(terminal.autowrap()) << done;
    EXPECT_TRUE(terminal.cursorVisible()) << done;
    EXPECT_TRUE(terminal.problems().empty()) << terminal.problems().front() << "; " << done;
    const bool shown = std::any_of(
        screensShownOnce().begin(), screensShownOnce().end(),
        [&](const Picture& p) { return showsWithFreshLine(terminal, size.rows, size.columns, p); });
    EXPECT_TRUE(shown) << "not one of the game's screens with the cursor below it (" << done
                       << "), the cursor at row " << terminal.cursorRow() << ", column "
                       << terminal.cursorColumn() << ":\n"
                       << terminal.text();
}

TEST_P(EndingAtAnyMoment, LeavesAWholeScreenAndTheCursorOnTheLineBelowIt) {
    const auto [moment, shard] = GetParam();
    std::mt19937 random(static_cast<std::uint32_t>(static_cast<int>(moment) * 100 + shard));
    for (int run = 0; run < kRunsPerShard && !HasFailure(); ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        runOnce(moment, random);
    }
}

std::string nameOf(const ::testing::TestParamInfo<std::tuple<Moment, int>>& info) {
    const char* const names[] = {"InAFrame", "InTurns", "InResizes", "AroundCtrlZ"};
    return std::string(names[static_cast<int>(std::get<0>(info.param))]) + "_" +
           std::to_string(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Moments, EndingAtAnyMoment,
                         ::testing::Combine(::testing::Values(Moment::kFrame, Moment::kTurn,
                                                              Moment::kResize, Moment::kSuspend),
                                            ::testing::Range(0, kShards)),
                         nameOf);

}  // namespace
}  // namespace numenhold
