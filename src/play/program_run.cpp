/*
 * Holds the game as a suspended task and moves it on one key at a time. A key, or the end of the
 * input, goes to the console's key wait; the game then runs until it asks again or finishes, and
 * settle records which. The screen's changes pass through the tracker, whose question count tells
 * settle that a new question has come. Starting from a checkpoint puts the data back first and
 * then enters the same path.
 */
#include "play/program_run.hpp"

#include <stdexcept>
#include <string>

namespace numenhold {
namespace {

Generator seededGenerator(Seed seed) {
    Generator generator;
    if (seed.kind == Seed::Kind::kState) {
        generator.setState(seed.value);
        return generator;
    }
    // Only ticks have a limit; a state seed has already returned above with its value unchecked.
    if (seed.value > kLastTick) {
        throw std::invalid_argument("the ticks since midnight are 0 to " +
                                    std::to_string(kLastTick));
    }
    FixedClock clock(seed.value);
    seedRandom(generator, clock);
    return generator;
}

}  // namespace

ProgramRun::ProgramRun(Seed seed) : ProgramRun(seed, noDisplay_) {}

ProgramRun::ProgramRun(Seed seed, Display& display) : ProgramRun(seed, display, GameState{}) {}

// place_ keeps its default here, so the program begins with a new game. The start waits for the
// body, when each member the task refers to exists.
ProgramRun::ProgramRun(Seed seed, Display& display, const GameState& world)
    : tracker_(display, 0),
      screen_(tracker_),
      console_(screen_),
      state_(world),
      generator_(seededGenerator(seed)),
      decoder_(burst_),
      program_(runProgram(state_, console_, generator_, place_)) {
    program_.start();
    settle();
}

ProgramRun::ProgramRun(const RunCheckpoint& checkpoint)
    : tracker_(noDisplay_, checkpoint.questions),
      screen_(tracker_),
      console_(screen_),
      state_(checkpoint.state),
      generator_(checkpoint.generatorState),
      decoder_(burst_),
      place_{TurnQuestion::kNone, checkpoint.question},
      questionsSeen_(checkpoint.questions),
      lost_(checkpoint.lost),
      turns_(checkpoint.turns),
      program_(runProgram(state_, console_, generator_, place_)) {
    // Screen and typed answer go back before the start, because a question taken up does not print
    // its screen again.
    screen_.restore(checkpoint.screen);
    console_.takeUpAnswer(checkpoint.typedAnswer);
    // lastSeen_ is set by hand below, since noteQuestion skips a count it already knows. Without
    // it, a run taken up at the main menu would not count the turn that its answer leads to.
    program_.start();
    // The question taken up was seen already, by the run the checkpoint was taken from.
    lastSeen_ = console_.question();
    settle();
}

std::optional<RunCheckpoint> ProgramRun::checkpoint() const {
    if (ended() || place_.waiting == TurnQuestion::kNone) {
        return std::nullopt;
    }
    return RunCheckpoint{place_.waiting,
                         state_,
                         generator_.state(),
                         screen_.contents(),
                         console_.typedAnswer(),
                         questions(),
                         turns_,
                         lost_};
}

void ProgramRun::feed(Key key) {
    deliver(key);
}

void ProgramRun::feed(std::string_view bytes) {
    burst_.set(bytes);
    while (!ended() && feedKeyFrom(burst_)) {
    }
    // burst_ must not keep a view of the caller's bytes after the call.
    burst_.set({});
}

// True means a key was read, even if the run had ended and deliver dropped it; a loop over this
// needs its own ended() test.
bool ProgramRun::feedKeyFrom(ByteSource& bytes) {
    const std::optional<Key> key = nextKey(bytes);
    if (key) {
        feed(*key);
    }
    return key.has_value();
}

std::optional<Key> ProgramRun::nextKey(ByteSource& bytes) {
    decoder_.readFrom(bytes);
    return decoder_.nextKey();
}

void ProgramRun::endInput() {
    deliver(std::nullopt);
}

void ProgramRun::deliver(std::optional<Key> key) {
    if (ended()) {
        return;
    }
    console_.keyWait().deliver(key);
    settle();
}

// Once the program's task is finished, its result is how the run ended; an exception from the
// front end's display passes on to the caller.
void ProgramRun::settle() {
    // If an exception ended the task, result() throws it here and end_ stays empty.
    if (ended()) {
        end_ = program_.result();
        return;
    }
    noteQuestion();
}

void ProgramRun::noteQuestion() {
    if (tracker_.questions() == questionsSeen_) {
        return;
    }
    questionsSeen_ = tracker_.questions();
    const QuestionId asked = console_.question();
    if (asked == QuestionId::kTitle) {
        lost_ = false;
        turns_ = 0;
    } else if (asked == QuestionId::kGameOver) {
        // The turn count below needs the menu directly before the events: introduction then events
        // leaves 0, menu then events makes 1, and events shown again add nothing.
        lost_ = true;
    } else if (asked == QuestionId::kEvents && lastSeen_ == QuestionId::kMainMenu) {
        ++turns_;
    }
    lastSeen_ = asked;
}

void ProgramRun::Tracker::cellChanged(const Screen& screen, int row, int column) {
    changed |= RowSet{1} << (row - 1);
    next_.cellChanged(screen, row, column);
}

void ProgramRun::Tracker::windowScrolled(const Screen& screen) {
    // A scroll marks rows 1 to kWindowRows only, while a clear marks the whole screen.
    changed |= (RowSet{1} << kWindowRows) - 1;
    next_.windowScrolled(screen);
}

void ProgramRun::Tracker::screenCleared(const Screen& screen) {
    changed = kAllRows;
    next_.screenCleared(screen);
}

void ProgramRun::Tracker::lineFinished(const Screen& screen, int row) {
    next_.lineFinished(screen, row);
}

void ProgramRun::Tracker::questionAsked(const Screen& screen) {
    ++questions_;
    next_.questionAsked(screen);
}

void playToTheEnd(ProgramRun& run, ByteSource& bytes, FrontEnd& frontEnd) {
    frontEnd.draw(run);
    while (!run.ended()) {
        // The front end is asked first, so that no byte is read, or waited for, once it wants no
        // more keys.
        if (!frontEnd.takesMoreKeys(run) || !run.feedKeyFrom(bytes)) {
            run.endInput();
        }
        frontEnd.draw(run);
    }
}

}  // namespace numenhold
