// numenhold-soak: plays the real game, from the title screen on, for a great many turns with
// random answers: the dialogs, answers out of range, fractions, negative and enormous amounts,
// edited and garbled lines, quitting and going back, restarts and whole new program runs. After
// every question (so after every turn) every GameState field must be finite, a turn must come
// back to the events screen, and no run may end in an error report. At the end it prints how
// fast the turns went and the slowest one, in the processor time the game took for it (how long
// the turns took by the wall clock on a busy machine says more about the other programs).
//
//     numenhold-soak [--turns N] [--seed S]
//
// N defaults to 1000000, S to 1. The same seed plays the same games on every machine (the
// "states digest" folds every field after every question). Exit status 0 when every
// check held, 1 with a line on standard error when one failed, 2 for a bad command line.
#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>

#include "console/keys.hpp"
#include "console/screen.hpp"
#include "game/game_state.hpp"
#include "numerics/number_reader.hpp"
#include "numerics/random.hpp"
#include "platform/standard_streams.hpp"
#include "platform/thread_clock.hpp"
#include "play/program_run.hpp"

namespace {

using namespace numenhold;
using SteadyClock = std::chrono::steady_clock;
// A turn is timed in the processor time of the thread that plays it: on a loaded machine the
// time that passes meanwhile is mostly other programs' turns.
using TurnClock = ThreadCpuClock;

struct SoakFailure {
    std::string what;
};

// The soak played as many turns as it was asked to.
struct SoakDone {};

// An answer: the keys typed, and the line they leave once edited.
struct Answer {
    Answer(const char* text) : keys(text), line(text) {}
    Answer(std::string text) : keys(text), line(std::move(text)) {}
    Answer(std::string typed, std::string edited)
        : keys(std::move(typed)), line(std::move(edited)) {}
    std::string keys;
    std::string line;
};

// The questions the soak answers on purpose; every other one gets a random answer.
enum class Question {
    kTitle,
    kEvents,
    kMainMenu,
    kQuit,
    kGameOver,
    kMoveFrom,
    kMoveHowMany,
    kMoveTo,
    kOther
};

Question classify(const Screen& screen) {
    const int promptRow = screen.cursorRow();
    const auto above = [&](int rows) {
        return promptRow > rows ? screen.rowText(promptRow - rows) : std::string();
    };
    const std::string last = above(1);
    if (last == "to quit OR restart.") {
        return Question::kMainMenu;
    }
    if (last == "Input 1 to go back, input 2 to restart, or input 3 to quit.") {
        return Question::kQuit;
    }
    if (last == "Input 1 to restart, or input 2 to quit.") {
        return Question::kGameOver;
    }
    if (last == "6 fire fighter" && above(7) == "(Input 0 to cancel.)") {
        return above(8) == "to change." ? Question::kMoveFrom : Question::kMoveTo;
    }
    if (last == "(Input 0 to cancel.)" && above(2).starts_with("Input how many")) {
        return Question::kMoveHowMany;
    }
    if (screen.rowText(1) == "Numenhold") {
        return Question::kTitle;
    }
    if (screen.rowText(1) == "Events:") {
        return Question::kEvents;
    }
    return Question::kOther;
}

class Soak {
  public:
    Soak(std::uint64_t turns, std::uint64_t seed) : target_(turns), random_(seed) {}

    // The keys of the answer being typed.
    std::optional<std::uint8_t> nextByte() {
        if (keys_.empty()) {
            return std::nullopt;
        }
        const std::uint8_t byte = keys_.front();
        keys_.pop_front();
        return byte;
    }

    void questionAsked(const Screen& screen) {
        ++questions_;
        checkFields();
        const Question question = classify(screen);
        if (turnPending_) {
            finishTurn(screen);
        }
        if (turns_ >= target_) {
            throw SoakDone{};
        }
        type(answerFor(question));
        if (turnPending_) {
            answeredAt_ = TurnClock::now();
        }
    }

    void report(double seconds) const {
        std::printf("turns            %llu\n", static_cast<unsigned long long>(turns_));
        std::printf("games            %llu (the longest %llu turns)\n",
                    static_cast<unsigned long long>(games_),
                    static_cast<unsigned long long>(longestGame_));
        std::printf("program runs     %llu\n", static_cast<unsigned long long>(programRuns_));
        std::printf("questions        %llu\n", static_cast<unsigned long long>(questions_));
        std::printf("states digest    %016llx\n", static_cast<unsigned long long>(digest_));
        std::printf("seconds          %.2f\n", seconds);
        std::printf("turns per second %.0f\n", static_cast<double>(turns_) / seconds);
        std::printf("slowest turn     %.3f ms of processor time (turn %llu)\n",
                    slowest_.count() * 1000.0, static_cast<unsigned long long>(slowestTurn_));
        const GameState& g = slowestBefore_;
        std::printf(
            "  before it      %.7g followers (%.7g civilians, %.7g farmers, %.7g doctors, "
            "%.7g soldiers, %.7g woodcutters, %.7g firefighters), plague %.7g\n",
            double{g.followers}, double{g.civilians}, double{g.farmers}, double{g.doctors},
            double{g.soldiers}, double{g.woodcutters}, double{g.firefighters}, double{g.plague});
        std::printf("turns over 10 ms %llu, over 100 ms %llu\n",
                    static_cast<unsigned long long>(over10ms_),
                    static_cast<unsigned long long>(over100ms_));
    }

    // A program run begins, in the world the last one left (a new game resets it only after
    // the introduction): until follow() that is the world the soak checks.
    void programRunStarting() { ++programRuns_; }
    void follow(const GameState& world) { live_ = &world; }
    const GameState& world() const { return live_ != nullptr ? *live_ : left_; }
    void programRunEnded(const GameState& world) {
        left_ = world;
        live_ = nullptr;
    }

  private:
    void checkFields() {
        int index = 0;
        GameState fields = world();
        forEachField(fields, [&](float& field) {
            if (!std::isfinite(field)) {
                throw SoakFailure{"field " + std::to_string(index) + " is " +
                                  std::to_string(field) + " after turn " + std::to_string(turns_)};
            }
            digest_ = (digest_ ^ bitCast<std::uint32_t>(field)) * 0x100000001b3u;
            ++index;
        });
    }

    void finishTurn(const Screen& screen) {
        turnPending_ = false;
        if (screen.rowText(1) != "Events:") {
            throw SoakFailure{"turn " + std::to_string(turns_ + 1) +
                              " did not come back to the events screen"};
        }
        ++turns_;
        ++gameTurns_;
        longestGame_ = std::max(longestGame_, gameTurns_);
        const std::chrono::duration<double> took = TurnClock::now() - answeredAt_;
        over10ms_ += took.count() > 0.01 ? 1 : 0;
        over100ms_ += took.count() > 0.1 ? 1 : 0;
        if (took > slowest_) {
            slowest_ = took;
            slowestTurn_ = turns_;
            slowestBefore_ = before_;
        }
    }

    Answer answerFor(Question question) {
        switch (question) {
            case Question::kTitle:
                ++games_;
                gameTurns_ = 0;
                // Some games are restarted on purpose, so that no single game lasts forever.
                gameLength_ = 1 + upTo(2999);
                restartWanted_ = false;
                // A careful game keeps its people fed and lasts; a wild one tries everything.
                careful_ = chance(0.5);
                return chance(0.9) ? "" : oddAnswer();
            case Question::kEvents:
                return chance(0.95) ? "" : oddAnswer();
            case Question::kMainMenu:
                return mainMenuAnswer();
            case Question::kQuit:
                if (restartWanted_) {
                    return "2";
                }
                if (chance(0.7)) {
                    return "1";  // and back to the game
                }
                if (chance(0.3)) {
                    return chance(0.5) ? "2" : "3";
                }
                return oddAnswer();
            case Question::kGameOver:
                if (chance(0.85)) {
                    return "1";
                }
                return chance(0.3) ? "2" : oddAnswer();
            case Question::kMoveFrom:
                return careful_ && chance(0.9) ? "1" : oddAnswer();
            case Question::kMoveHowMany:
                if (careful_ && chance(0.9)) {
                    return planMove();
                }
                return oddAnswer();
            case Question::kMoveTo:
                if (careful_ && chance(0.9)) {
                    return plannedTarget_;
                }
                return oddAnswer();
            case Question::kOther:
                return oddAnswer();
        }
        return "";
    }

    Answer mainMenuAnswer() {
        if (gameTurns_ >= gameLength_) {
            restartWanted_ = true;
            return "5";
        }
        Answer answer = "1";
        if (careful_) {
            if (needsMove() && chance(0.9)) {
                answer = "2";
            } else if (chance(0.05)) {
                answer = oddAnswer();
            }
        } else if (chance(0.4)) {
            answer = oddAnswer();
        }
        // The dispatch of the turn cycle: with followers left, every answer but 2 to 6 is a turn.
        const float choice = store(readNumber(answer.line));
        if (world().followers > 0 && choice != 2 && choice != 3 && choice != 4 && choice != 5 &&
            choice != 6) {
            turnPending_ = true;
            before_ = world();
        }
        return answer;
    }

    // A careful player keeps shares of the people in the useful occupations (a field feeds
    // three, but droughts come often; raiders, fires and monsters come as often) and doctors
    // against the plague. The most wanted occupation, with how many it lacks.
    std::pair<const char*, double> mostWanted() const {
        const double followers = world().followers;
        const std::pair<const char*, double> lacking[] = {
            {"2", 0.4 * followers - double{world().farmers}},
            {"3", std::min(99.0, 0.2 * followers) - double{world().doctors}},
            {"4", 0.2 * followers - double{world().soldiers}},
            {"6", 0.1 * followers - double{world().firefighters}},
            {"5", 0.05 * followers - double{world().woodcutters}},
        };
        return *std::max_element(std::begin(lacking), std::end(lacking),
                                 [](const auto& a, const auto& b) { return a.second < b.second; });
    }
    bool needsMove() const { return world().civilians >= 1 && mostWanted().second >= 1; }

    // How many civilians to move, and where to: the answer to come at the target question.
    Answer planMove() {
        const auto [target, lacks] = mostWanted();
        plannedTarget_ = target;
        return wholeText(std::min<double>(world().civilians, lacks));
    }

    // Anything a player could type: small whole numbers above all, since they choose the
    // dialogs' branches, but also what no dialog expects.
    Answer oddAnswer() {
        const std::uint64_t kind = upTo(99);
        if (kind < 35) {
            return std::to_string(upTo(7));
        }
        // One draw a statement: the order of the operands of + is not fixed.
        if (kind < 45) {
            const std::string whole = std::to_string(upTo(7));
            return whole + (chance(0.5) ? ".5" : ".25");
        }
        if (kind < 53) {
            std::string negative("-");
            negative += std::to_string(upTo(1000));
            negative += chance(0.3) ? ".5" : "";
            return negative;
        }
        if (kind < 65) {
            // A share of what there is, so that moves and builds often go through.
            const float of = chance(0.5) ? world().followers : world().wood;
            const double share = unit();
            return wholeText(std::floor(static_cast<double>(of) * share / (chance(0.5) ? 1 : 25)));
        }
        if (kind < 72) {
            // From 1000 to just under 10^12, each power of ten as likely (whole numbers only:
            // a library's pow may differ in the last bit from machine to machine).
            std::uint64_t power = 1000;
            for (std::uint64_t times = upTo(8); times > 0; --times) {
                power *= 10;
            }
            return std::to_string(power + upTo(9 * power - 1));
        }
        if (kind < 80) {
            static constexpr const char* kExtremes[] = {
                "1E40", "-1E40",        "1E99",     "-1E99", "1E4933", "-1E4933",  "1E-50",
                "-0",   "3.4028236E38", "16777217", "1E30",  "-1E30",  "0.000001", "9D9"};
            return kExtremes[upTo(std::size(kExtremes) - 1)];
        }
        if (kind < 88) {
            static constexpr const char* kGarbled[] = {
                "",  "abc", "&HFFFF", "&O777", "1,5", "2d3", "  4",    "+6", ".",
                "-", "1e",  "\x01",   "\t2",   "4x",  "&B",  "&H8000", "E5", "6 6"};
            return kGarbled[upTo(std::size(kGarbled) - 1)];
        }
        if (kind < 96) {
            return editedAnswer();
        }
        return std::to_string(-1e6 + 2e6 * unit());
    }

    // A line typed with corrections: Backspace, Left arrow, Escape and keys with no character.
    Answer editedAnswer() {
        struct Edit {
            const char* keys;
            std::string_view line;  // what is left of them
        };
        static constexpr Edit kEdits[] = {
            {"99\x7f\x7f", ""},
            {"12\b", "1"},
            {"777\x1b", ""},
            {"5\x1b[D", ""},
            {"3\x1bOD", ""},
            {"\x1b[A", std::string_view("\0", 1)},
            {"\x1b[15~", std::string_view("\0", 1)},
            {"8\x1b[1D", std::string_view("8\0", 2)},
        };
        const Edit& edit = kEdits[upTo(std::size(kEdits) - 1)];
        const std::string digit = std::to_string(upTo(7));
        return Answer(edit.keys + digit, std::string(edit.line) + digit);
    }

    void type(const Answer& typed) {
        const std::string& answer = typed.keys;
        // Appended: the LF of a CR LF Enter may still wait, and belongs to the answer before.
        keys_.insert(keys_.end(), answer.begin(), answer.end());
        // Enter as LF, CR or CR LF; but a lone LF straight after a CR would make a CR LF pair
        // with it, one Enter for two answers.
        static constexpr const char* kEnters[] = {"\r", "\r\n", "\n"};
        const bool pairsUp = answer.empty() && lastEnter_ == kEnters[0];
        lastEnter_ = kEnters[upTo(pairsUp ? 1 : 2)];
        for (const char* enter = lastEnter_; *enter != '\0'; ++enter) {
            keys_.push_back(static_cast<std::uint8_t>(*enter));
        }
    }

    static std::string wholeText(double value) {
        char text[64];
        std::snprintf(text, sizeof text, "%.0f", std::floor(value));
        return text;
    }

    // The draws, from the generator alone: the standard distributions may differ from one
    // library to another (and do between 32- and 64-bit builds), and the same seed must play
    // the same games on every machine.
    bool chance(double p) { return unit() < p; }
    double unit() { return static_cast<double>(random_() >> 11) * 0x1p-53; }
    std::uint64_t upTo(std::uint64_t most) { return random_() % (most + 1); }

    std::uint64_t target_;
    std::mt19937_64 random_;
    const GameState* live_ = nullptr;
    GameState left_;
    std::deque<std::uint8_t> keys_;
    const char* lastEnter_ = nullptr;

    std::uint64_t turns_ = 0;
    std::uint64_t games_ = 0;
    std::uint64_t programRuns_ = 0;
    std::uint64_t questions_ = 0;
    // Every field after every question, folded together (FNV-1a): the same on every machine.
    std::uint64_t digest_ = 0xcbf29ce484222325u;
    std::uint64_t gameTurns_ = 0;
    std::uint64_t longestGame_ = 0;
    std::uint64_t gameLength_ = 0;
    bool restartWanted_ = false;
    bool careful_ = false;
    std::string plannedTarget_ = "2";

    bool turnPending_ = false;
    GameState before_;
    TurnClock::time_point answeredAt_;
    std::chrono::duration<double> slowest_{0};
    std::uint64_t slowestTurn_ = 0;
    GameState slowestBefore_;
    std::uint64_t over10ms_ = 0;
    std::uint64_t over100ms_ = 0;
};

class SoakDisplay : public NullDisplay {
  public:
    explicit SoakDisplay(Soak& soak) : soak_(soak) {}
    void questionAsked(const Screen& screen) override { soak_.questionAsked(screen); }

  private:
    Soak& soak_;
};

class SoakBytes : public ByteSource {
  public:
    explicit SoakBytes(Soak& soak) : soak_(soak) {}
    std::optional<std::uint8_t> readByte() override { return soak_.nextByte(); }
    std::optional<std::uint8_t> readFollowingByte() override { return soak_.nextByte(); }

  private:
    Soak& soak_;
};

bool parseCount(const char* text, std::uint64_t& value) {
    char* end = nullptr;
    const unsigned long long parsed = std::strtoull(text, &end, 10);
    if (end == text || *end != '\0' || text[0] == '-') {
        return false;
    }
    value = parsed;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    numenhold::useBinaryStandardStreams();
    std::uint64_t turns = 1'000'000;
    std::uint64_t seed = 1;
    for (int i = 1; i < argc; i += 2) {
        const std::string_view option = argv[i];
        const bool known = option == "--turns" || option == "--seed";
        if (!known || i + 1 >= argc ||
            !parseCount(argv[i + 1], option == "--turns" ? turns : seed)) {
            std::fputs("usage: numenhold-soak [--turns N] [--seed S]\n", stderr);
            return 2;
        }
    }

    Soak soak(turns, seed);
    SoakDisplay display(soak);
    SoakBytes bytes(soak);
    FrontEnd followsTheScreen;  // the display follows every question
    // A CR LF Enter may end one program run with its CR and begin the next with its LF.
    bool afterCarriageReturn = false;
    std::uint32_t generatorState = static_cast<std::uint32_t>(seed * 2654435761u);

    const SteadyClock::time_point start = SteadyClock::now();
    try {
        for (;;) {
            soak.programRunStarting();
            ProgramRun run({Seed::Kind::kState, generatorState}, display, soak.world());
            soak.follow(run.state());
            run.setAfterCarriageReturn(afterCarriageReturn);
            playToTheEnd(run, bytes, followsTheScreen);
            afterCarriageReturn = run.afterCarriageReturn();
            soak.programRunEnded(run.state());
            // The next program run goes on with the generator where this one left it.
            generatorState = run.generatorState();
            switch (*run.end()) {
                case Ending::kQuit:
                    continue;
                case Ending::kErrorReport:
                    throw SoakFailure{"the run ended in an error report: " +
                                      run.screen().rowText(run.screen().cursorRow())};
                case Ending::kInputEnded:
                    throw SoakFailure{"the game read past the end of an answer"};
            }
        }
    } catch (const SoakDone&) {
    } catch (const SoakFailure& failure) {
        std::fprintf(stderr, "numenhold-soak: %s\n", failure.what.c_str());
        return 1;
    }
    const std::chrono::duration<double> took = SteadyClock::now() - start;
    soak.report(took.count());
    return 0;
}
