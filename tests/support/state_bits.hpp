// A GameState seen down to the bit, for comparing the results of two ways of computing a turn.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "game/game_state.hpp"

namespace numenhold::testing {

inline std::vector<std::uint32_t> fieldBits(GameState g) {
    std::vector<std::uint32_t> bits;
    forEachField(g, [&](float field) { bits.push_back(std::bit_cast<std::uint32_t>(field)); });
    return bits;
}

// The fields, in order, of a state that a failing comparison shows.
inline std::string describe(GameState g) {
    std::string text;
    forEachField(g, [&](float field) { text += std::to_string(field) + " "; });
    return text;
}

inline void expectSameBits(const GameState& whole, const GameState& steps, const GameState& start) {
    EXPECT_EQ(fieldBits(whole), fieldBits(steps))
        << "start: " << describe(start) << "\nwhole: " << describe(whole)
        << "\nsteps: " << describe(steps);
}

}  // namespace numenhold::testing
