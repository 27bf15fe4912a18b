#include "replay.hpp"

#include <utility>

#include "console/keys.hpp"
#include "console/screen.hpp"
#include "play/program_run.hpp"

namespace numenhold {
namespace {

void appendBlock(std::string& out, const Screen& screen, const std::string& header) {
    out += "=== " + header + " " + std::to_string(screen.cursorRow()) + " " +
           std::to_string(screen.cursorColumn()) + "\n";
    for (int row = 1; row <= kScreenRows; ++row) {
        out += screen.rowText(row);
        out += '\n';
    }
}

// A key answers at most one question, and the game suspends at the next one the moment it is
// asked: the screen after each key that brought a new question is that question's block.
class ReplayBlocks : public FrontEnd {
  public:
    ReplayBlocks(std::string& out, ReplayOptions options) : out_(out), options_(options) {}

    void draw(const ProgramRun& run) override {
        if (run.questions() > shown_) {
            shown_ = run.questions();
            appendBlock(out_, run.screen(), "input " + std::to_string(shown_));
        }
    }

    bool takesMoreKeys(const ProgramRun& run) override {
        return options_.questionLimit <= 0 ||
               run.questions() <= static_cast<std::uint64_t>(options_.questionLimit);
    }

  private:
    std::string& out_;
    ReplayOptions options_;
    std::uint64_t shown_ = 0;
};

}  // namespace

ReplayRun replayRun(Seed seed, std::string_view keys, ReplayOptions options) {
    std::string out;
    ProgramRun run(seed);
    MemoryBytes bytes(keys);
    ReplayBlocks blocks(out, options);
    playToTheEnd(run, bytes, blocks);
    const Ending end = *run.end();
    appendBlock(out, run.screen(), end == Ending::kInputEnded ? "eof" : "end");
    return {std::move(out), end};
}

std::string replay(Seed seed, std::string_view keys, ReplayOptions options) {
    return replayRun(seed, keys, options).output;
}

}  // namespace numenhold
