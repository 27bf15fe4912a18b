// One program run as an object driven by keys: every front end (the terminal, the plain stream,
// the Windows console, the page, the replay tool, the soak, the library) holds one, hands it its
// bytes, which the run's own decoder turns into keys, and shows its screen after each feed. Between
// two keys the game is simply suspended at its question, so nothing ever blocks inside the game and
// any number of runs can live side by side.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "console/console.hpp"
#include "console/keys.hpp"
#include "console/screen.hpp"
#include "console/task.hpp"
#include "game/game_state.hpp"
#include "numerics/random.hpp"
#include "play/turn_cycle.hpp"

namespace numenhold {

// Where the generator starts: its state itself, or the seeding from a clock that has counted
// so many whole ticks since midnight (0 to kTicksPerDay - 1).
struct Seed {
    enum class Kind { kState, kTicks };
    Kind kind;
    std::uint32_t value;
};

// Everything a run holds while it waits at the events screen's or the main menu's question:
// enough to make a run that goes on exactly as this one would from there. A run cannot simply
// be copied, since its tasks are suspended coroutines; at these two questions their place is
// known (TurnPlace), and the rest is data.
struct RunCheckpoint {
    TurnQuestion question;
    GameState state;
    std::uint32_t generatorState;
    ScreenContents screen;
    std::string typedAnswer;
    std::uint64_t questions;
    // What the run keeps of the questions seen before: the game's turns and whether it is lost.
    std::uint64_t turns;
    bool lost;
};

// Rows of the screen as bits: row r is bit r - 1.
using RowSet = std::uint32_t;
inline constexpr RowSet kAllRows = (RowSet{1} << kScreenRows) - 1;

class ProgramRun {
  public:
    // Seeds the generator and runs the program up to its first question. Throws
    // std::invalid_argument for ticks beyond the day, as the library does. `display` follows every
    // change of the screen (for the front ends that draw as the game writes); an exception it
    // throws abandons the run and leaves the call that was running the game (this constructor, feed
    // or endInput).
    explicit ProgramRun(Seed seed);
    ProgramRun(Seed seed, Display& display);
    // The same with the world as a program run that came before left it: the first game resets
    // it only once its introduction is answered (the soak plays run after run this way).
    ProgramRun(Seed seed, Display& display, const GameState& world);
    // A run taken up where another waited, at the checkpoint's question (with no display, for
    // the library's copies): it goes on as that one would have.
    explicit ProgramRun(const RunCheckpoint& checkpoint);
    // The game's tasks refer to the run's own console and state: a run stays where it is.
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // One key for the question that waits; the game then runs on to its next question or to
    // its end. Nothing happens once the run has ended. Every key of every front end reaches the
    // game here.
    void feed(Key key);
    // Bytes decoded into keys as a terminal's burst of input: a key sequence still open at the
    // end of the bytes ends there (a lone Escape is the Escape key), and a CR at the end with
    // an LF at the start of the next bytes is one Enter. Keys after the run's end are dropped.
    void feed(std::string_view bytes);
    // The next key the run's decoder reads from `bytes` (which may wait for it), fed; false,
    // with nothing fed, at the end of the bytes.
    bool feedKeyFrom(ByteSource& bytes);
    // The next key the run's decoder reads from `bytes`, for a front end that looks at each key
    // before it feeds it (the library records them); the decoder goes on from it at the next.
    std::optional<Key> nextKey(ByteSource& bytes);
    // Whether the last byte decoded was a CR: what the decoder carries to the next bytes, and
    // what a run that goes on as this one must start with.
    bool afterCarriageReturn() const { return decoder_.afterCarriageReturn(); }
    void setAfterCarriageReturn(bool after) { decoder_.setAfterCarriageReturn(after); }
    // The keys have run out: the run ends as after a quit (Ending::kInputEnded).
    void endInput();

    bool ended() const { return program_.done(); }
    // How the run ended; nothing while it runs, or when a display's exception abandoned it.
    std::optional<Ending> end() const { return end_; }

    const Screen& screen() const { return screen_; }
    const GameState& state() const { return state_; }
    // The questions asked so far, the one waiting included.
    std::uint64_t questions() const { return tracker_.questions(); }
    // The question that waits (its name: nothing of the screen changes with it); the last one
    // asked once the run has ended.
    QuestionId question() const { return console_.question(); }
    // The people are gone: "Game Over you lose" was shown, and no new game started since (an
    // answer that quits leaves it so).
    bool lost() const { return lost_; }
    // Turns played in the game since its introduction: the events screens that followed a main
    // menu's answer.
    std::uint64_t turns() const { return turns_; }
    // The generator's state: a run seeded with it goes on with the same random draws.
    std::uint32_t generatorState() const { return generator_.state(); }
    // The answer typed so far at the question that waits.
    const std::string& typedAnswer() const { return console_.typedAnswer(); }
    // The rows changed since the last call (or since the start), then forgets them.
    RowSet takeChangedRows() { return std::exchange(tracker_.changed, 0); }
    // The run as it waits now, when it waits at the events screen's or the main menu's
    // question; nothing anywhere else, and after the end.
    std::optional<RunCheckpoint> checkpoint() const;

  private:
    // Counts the questions and notes the rows that changed, for every front end, and passes
    // each change on to the front end's own display.
    class Tracker : public Display {
      public:
        Tracker(Display& next, std::uint64_t questions) : next_(next), questions_(questions) {}
        void cellChanged(const Screen& screen, int row, int column) override;
        void windowScrolled(const Screen& screen) override;
        void screenCleared(const Screen& screen) override;
        void lineFinished(const Screen& screen, int row) override;
        void questionAsked(const Screen& screen) override;
        std::uint64_t questions() const { return questions_; }
        RowSet changed = kAllRows;

      private:
        Display& next_;
        std::uint64_t questions_ = 0;
    };

    void deliver(std::optional<Key> key);
    void settle();
    void noteQuestion();

    NullDisplay noDisplay_;
    Tracker tracker_;
    Screen screen_;
    Console console_;
    GameState state_;
    Generator generator_;
    BurstBytes burst_;  // the bytes of one feed, for the key decoder
    // The run's one decoder, whatever bytes its front end hands it: a sequence or a CR LF pair
    // that goes on from one feed into the next is decoded as the one key it is.
    KeyDecoder decoder_;
    std::optional<Ending> end_;
    TurnPlace place_;
    // What noteQuestion has seen: every question waits for at least one key, so each one is
    // seen after the key (or the start) that led to it.
    std::uint64_t questionsSeen_ = 0;
    QuestionId lastSeen_ = QuestionId::kUnnamed;
    bool lost_ = false;
    std::uint64_t turns_ = 0;
    // Last, so that it goes first: its frames refer to everything above.
    Task<Ending> program_;
};

// What a front end does around the drive loop.
class FrontEnd {
  public:
    virtual ~FrontEnd() = default;
    // After the start and after every key: the screen as the run left it is shown (a frame on
    // the terminal, the lines sent on a stream, a block in the replay's output). Nothing for a
    // front end that only follows the screen's changes (the soak).
    virtual void draw(const ProgramRun&) {}
    // Before every key: false ends the input here, as if the bytes had run out (the replay
    // tool's limit of questions).
    virtual bool takesMoreKeys(const ProgramRun&) { return true; }
};

// A front end that draws by a call of its own, after every key.
class DrawingFrontEnd : public FrontEnd {
  public:
    explicit DrawingFrontEnd(std::function<void(const ProgramRun&)> draw)
        : draw_(std::move(draw)) {}
    void draw(const ProgramRun& run) override { draw_(run); }

  private:
    std::function<void(const ProgramRun&)> draw_;
};

// The one drive loop of the front ends whose bytes come as they are read (a terminal, a
// console, a pipe, a script in memory): the run's decoder takes each key from `bytes`, the run
// answers it and the front end draws what it did, until the run ends; at the end of the bytes
// the input ends (Ending::kInputEnded, unless the game was done).
void playToTheEnd(ProgramRun& run, ByteSource& bytes, FrontEnd& frontEnd);

}  // namespace numenhold
