// Helpers for the dialog tests: a dialog run on a hand-made state with scripted answers, the
// whole state as a list for comparing, and the part of a transcript the screen still shows.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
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

// What a dialog leaves, for a row of a table: the fields it names take those values, and every
// other keeps its own. In the order of GameState's fields.
struct Changes {
    std::optional<float> civilians = std::nullopt;
    std::optional<float> farmers = std::nullopt;
    std::optional<float> doctors = std::nullopt;
    std::optional<float> soldiers = std::nullopt;
    std::optional<float> woodcutters = std::nullopt;
    std::optional<float> firefighters = std::nullopt;
    std::optional<float> food = std::nullopt;
    std::optional<float> wood = std::nullopt;
    std::optional<float> fields = std::nullopt;
    std::optional<float> houses = std::nullopt;
    std::optional<float> energy = std::nullopt;
    std::optional<float> plague = std::nullopt;
    std::optional<float> raiders = std::nullopt;
};

inline void applyChanges(GameState& g, const Changes& changes) {
    const auto apply = [](float& field, std::optional<float> value) {
        field = value.value_or(field);
    };
    apply(g.civilians, changes.civilians);
    apply(g.farmers, changes.farmers);
    apply(g.doctors, changes.doctors);
    apply(g.soldiers, changes.soldiers);
    apply(g.woodcutters, changes.woodcutters);
    apply(g.firefighters, changes.firefighters);
    apply(g.food, changes.food);
    apply(g.wood, changes.wood);
    apply(g.fields, changes.fields);
    apply(g.houses, changes.houses);
    apply(g.energy, changes.energy);
    apply(g.plague, changes.plague);
    apply(g.raiders, changes.raiders);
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
