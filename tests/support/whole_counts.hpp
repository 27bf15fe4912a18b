// Random whole-number counts for comparing a counting loop's closed form with its steps.
#pragma once

#include <cmath>
#include <cstdint>
#include <random>

#include "game/game_state.hpp"
#include "support/state_bits.hpp"

namespace numenhold::testing {

// Whole counts of every size below 2^21 in magnitude (so that sums of six stay below 2^24):
// mostly small and positive, some 0 or negative, and the large ones rarer, so that the steps
// they are compared with stay quick while every size still turns up.
class WholeCounts {
  public:
    explicit WholeCounts(std::uint64_t seed) : engine_(seed) {}

    float next() {
        const int kind = pick(0, 9);
        if (kind < 3) {
            return static_cast<float>(pick(-2, 12));
        }
        const int bits = kind == 9 ? pick(15, 21) : pick(1, 14);
        const auto magnitude =
            static_cast<float>(pick(1 << (bits - 1), static_cast<int>((1u << bits) - 1)));
        return kind == 3 ? -magnitude : magnitude;
    }

    int pick(int low, int high) { return std::uniform_int_distribution<int>{low, high}(engine_); }

  private:
    std::mt19937_64 engine_;
};

}  // namespace numenhold::testing
