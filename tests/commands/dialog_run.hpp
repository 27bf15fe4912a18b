// Helpers for the dialog tests: a dialog run on a hand-made state with scripted answers, the
// whole state as a list for comparing, what a dialog changes as fields and their values, and
// the part of a transcript the screen still shows.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "game/game_state.hpp"
#include "support/test_console.hpp"

namespace numenhold::testing {

// Runs the dialog and checks that it asked for every scripted answer; asking for one more
// runs out of keys and fails the test with InputEnded.
template <typename Dialog>
void runDialog(Dialog dialog, GameState& g, TestConsole& t) {
    t.run(dialog(g, t.console));
    EXPECT_FALSE(t.bytes.readByte().has_value()) << "the dialog left scripted answers unasked";
}

inline std::vector<float> fieldsOf(GameState g) {
    std::vector<float> values;
    forEachField(g, [&](float value) { values.push_back(value); });
    return values;
}

// What a dialog leaves of the counts it changes: up to two fields, each with its value.
struct Changes {
    float GameState::*first = nullptr;
    float firstValue = 0;
    float GameState::*second = nullptr;
    float secondValue = 0;

    void applyTo(GameState& g) const {
        if (first != nullptr) {
            g.*first = firstValue;
        }
        if (second != nullptr) {
            g.*second = secondValue;
        }
    }
};

inline const Changes kNothingChanged;

inline Changes leaves(float GameState::*first, float firstValue, float GameState::*second = nullptr,
                      float secondValue = 0) {
    return {first, firstValue, second, secondValue};
}

// What the screen shows of a transcript of finished lines written from the top of an empty
// screen: at most the last 23, since the cursor's own line is the 24th.
inline std::string visibleTail(const std::string& transcript) {
    constexpr std::size_t kShown = 23;
    std::vector<std::size_t> lineStarts;
    for (std::size_t at = 0; at < transcript.size();) {
        lineStarts.push_back(at);
        const std::size_t end = transcript.find('\n', at);
        at = end == std::string::npos ? transcript.size() : end + 1;
    }
    if (lineStarts.size() <= kShown) {
        return transcript;
    }
    return transcript.substr(lineStarts[lineStarts.size() - kShown]);
}

}  // namespace numenhold::testing
