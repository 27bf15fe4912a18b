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
    for (int row = 1; row <= kRows; ++row) {
        out += screen.rowText(row);
        out += '\n';
    }
}

}  // namespace

ReplayRun replayRun(ReplaySeed seed, std::string_view keys, ReplayOptions options) {
    std::string out;
    ProgramRun run(seed);
    MemoryBytes bytes(keys);
    KeyDecoder decoder(bytes);
    // A key answers at most one question, and the game suspends at the next one the moment it
    // is asked: the screen after each key that brought a new question is that question's block.
    std::uint64_t shown = 0;
    const auto showNewQuestion = [&] {
        if (run.questions() > shown) {
            shown = run.questions();
            appendBlock(out, run.screen(), "input " + std::to_string(shown));
        }
    };
    const auto limitPassed = [&] {
        return options.questionLimit > 0 &&
               run.questions() > static_cast<std::uint64_t>(options.questionLimit);
    };
    showNewQuestion();
    while (!run.ended()) {
        const std::optional<Key> key = limitPassed() ? std::nullopt : decoder.nextKey();
        if (key) {
            run.feed(*key);
        } else {
            run.endInput();
        }
        showNewQuestion();
    }
    const RunEnd end = *run.end();
    appendBlock(out, run.screen(), end == RunEnd::kInputEnded ? "eof" : "end");
    return {std::move(out), end};
}

std::string replay(ReplaySeed seed, std::string_view keys, ReplayOptions options) {
    return replayRun(seed, keys, options).output;
}

}  // namespace numenhold
