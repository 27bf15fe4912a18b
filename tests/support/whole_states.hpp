// Random whole-number states for holding a counting loop's closed form against its literal
// single-precision steps, and a field-by-field comparison of two states down to the bit.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "game/game_state.hpp"

namespace numenhold::testing {

// Counts below 2^24 whose sums stay below it too: mostly small and edge shapes (zeros, ones,
// equal counts), some large, now and then below 0.
class WholeStates {
  public:
    explicit WholeStates(std::uint64_t seed) : engine_(seed) {}

    std::int64_t upTo(std::int64_t most) {
        return std::uniform_int_distribution<std::int64_t>{0, most}(engine_);
    }
    std::int64_t between(std::int64_t least, std::int64_t most) {
        return std::uniform_int_distribution<std::int64_t>{least, most}(engine_);
    }
    bool chance(int percent) { return upTo(99) < percent; }

    // The largest count of one case; six of them still add up to less than 2^24.
    std::int64_t pickScale() {
        constexpr std::int64_t kScales[] = {1, 3, 10, 300, 100000, std::int64_t{1} << 21};
        return kScales[upTo(5)];
    }

    float count(std::int64_t scale) {
        if (chance(25)) {
            return 0;
        }
        if (chance(5)) {
            return static_cast<float>(-between(1, scale));
        }
        return static_cast<float>(upTo(scale));
    }

  private:
    std::mt19937_64 engine_;
};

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
