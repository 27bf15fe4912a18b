// Random whole-number states for holding a counting loop's closed form against its literal
// single-precision steps.
#pragma once

#include <cstdint>
#include <random>

#include "game/game_state.hpp"
#include "support/state_bits.hpp"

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

}  // namespace numenhold::testing
