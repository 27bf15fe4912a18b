#include "replay.hpp"

#include <utility>

#include "console/console.hpp"
#include "console/keys.hpp"
#include "console/screen.hpp"
#include "game/game_state.hpp"
#include "numerics/random.hpp"
#include "play/turn_cycle.hpp"

namespace numenhold {
namespace {

void appendBlock(std::string& out, const Screen& screen, const std::string& header) {
    out += "=== " + header + " " + std::to_string(screen.cursorRow()) + " " +
           std::to_string(screen.cursorColumn()) + "\n";
    for (int row = 1; row <= kRows; ++row) {
        out += screen.rowText(row);
        out += '\n';
    }
}

class ReplayDump : public NullDisplay {
  public:
    explicit ReplayDump(std::string& out) : out_(out) {}
    void questionAsked(const Screen& screen) override {
        ++questions_;
        appendBlock(out_, screen, "input " + std::to_string(questions_));
    }
    int questions() const { return questions_; }

  private:
    std::string& out_;
    int questions_ = 0;
};

// Ends the keys once the question limit is passed.
class LimitedKeys : public KeySource {
  public:
    LimitedKeys(KeySource& keys, const ReplayDump& dump, int limit)
        : keys_(keys), dump_(dump), limit_(limit) {}
    std::optional<Key> nextKey() override {
        if (limit_ > 0 && dump_.questions() > limit_) {
            return std::nullopt;
        }
        return keys_.nextKey();
    }

  private:
    KeySource& keys_;
    const ReplayDump& dump_;
    int limit_;
};

}  // namespace

ReplayRun replayRun(ReplaySeed seed, std::string_view keys, ReplayOptions options) {
    Generator generator;
    if (seed.kind == ReplaySeed::Kind::kTicks) {
        FixedClock clock(seed.value);
        seedRandom(generator, clock);
    } else {
        generator.setState(seed.value);
    }

    std::string out;
    ReplayDump dump(out);
    Screen screen(dump);
    MemoryBytes bytes(keys);
    KeyDecoder decoder(bytes);
    LimitedKeys limited(decoder, dump, options.questionLimit);
    Console console(screen, limited);
    GameState state;
    const RunEnd end = runProgram(state, console, generator);
    appendBlock(out, screen, end == RunEnd::kInputEnded ? "eof" : "end");
    return {std::move(out), end};
}

std::string replay(ReplaySeed seed, std::string_view keys, ReplayOptions options) {
    return replayRun(seed, keys, options).output;
}

}  // namespace numenhold
