// A whole program run through the replay engine: the first four bytes are the generator state,
// the rest are the keys, and the run stops after 2,000 questions. Whatever is typed, the run
// ends (a turn that never finished would show as a libFuzzer timeout), it never ends in an error
// report, and every screen it shows is 25 rows of at most 80 cells with the cursor on the screen.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/screen.hpp"
#include "replay.hpp"

namespace {

using namespace numenhold;

constexpr int kQuestionLimit = 2000;

void require(bool holds) {
    if (!holds) {
        std::abort();
    }
}

// "=== input N R C", "=== end R C" or "=== eof R C": the cursor at row R, column C, or R 24 and
// C 0 in the line-full state.
void requireHeader(std::string_view header, bool last) {
    require(header.substr(0, 4) == "=== ");
    header.remove_prefix(4);
    const std::string_view kind = header.substr(0, header.find(' '));
    require(last ? (kind == "end" || kind == "eof") : kind == "input");
    const std::size_t columnAt = header.rfind(' ');
    const std::size_t rowAt = header.rfind(' ', columnAt - 1);
    const int row = std::atoi(std::string(header.substr(rowAt + 1, columnAt - rowAt - 1)).c_str());
    const int column = std::atoi(std::string(header.substr(columnAt + 1)).c_str());
    require((row >= 1 && row <= kScreenRows && column >= 1 && column <= kScreenColumns) ||
            (row == kWindowRows && column == 0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint32_t state = 0;
    std::size_t at = 0;
    for (; at < 4 && at < size; ++at) {
        state |= static_cast<std::uint32_t>(data[at]) << (8 * at);
    }
    // A colon typed into an answer only ends the number like any other character; keeping it
    // out means nothing echoed can look like the text of an error report.
    std::string keys(reinterpret_cast<const char*>(data) + at, size - at);
    for (char& key : keys) {
        if (key == ':') {
            key = ';';
        }
    }

    const ReplayRun run =
        replayRun(Seed{Seed::Kind::kState, state}, keys, ReplayOptions{kQuestionLimit});
    require(run.end != Ending::kErrorReport);
    const std::string report = std::string("Error") + " at pgm-ctr:";
    require(run.output.find(report) == std::string::npos);

    std::string_view rest = run.output;
    int blocks = 0;
    while (!rest.empty()) {
        const std::size_t headerEnd = rest.find('\n');
        require(headerEnd != std::string_view::npos);
        const std::string_view header = rest.substr(0, headerEnd);
        rest.remove_prefix(headerEnd + 1);
        for (int row = 1; row <= kScreenRows; ++row) {
            const std::size_t rowEnd = rest.find('\n');
            require(rowEnd != std::string_view::npos &&
                    rowEnd <= static_cast<std::size_t>(kScreenColumns));
            rest.remove_prefix(rowEnd + 1);
        }
        requireHeader(header, rest.empty());
        ++blocks;
    }
    // Every question once, the one past the limit included, and the last block.
    require(blocks >= 1 && blocks <= kQuestionLimit + 2);
    return 0;
}
