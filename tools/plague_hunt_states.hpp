// Plague states made to be hard, from a seed: the counts of the six occupations negative,
// fractional, tiny (1E-30), just below and above 2^24 and 2^25, in the millions and up to
// FMAX; doctors from 0 to 101, whole and fractional; every set of occupations holding 1 or
// more (the faces a roll can find); outbreaks and running plagues; and followers that add up
// to nearly nothing, by small counts or by huge ones that cancel. The hunt for slow plague
// turns plays them (bench/plague_hunt.cpp), and the tests play the small ones against the
// literal rolls. The states come from the seed alone, the same on every machine.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "game/game_state.hpp"

namespace numenhold::plagueHunt {

struct HuntState {
    GameState start;  // as the food phase leaves it: the plague phase comes next
    std::uint32_t generatorState = 0;
};

// A small generator of the hunt's own (xorshift), so that the states do not depend on the
// standard library's distributions.
class HuntDice {
  public:
    explicit HuntDice(std::uint64_t seed) : x_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    std::uint32_t next() {
        x_ ^= x_ << 13;
        x_ ^= x_ >> 7;
        x_ ^= x_ << 17;
        return static_cast<std::uint32_t>(x_ >> 32);
    }
    std::uint32_t below(std::uint32_t n) { return next() % n; }
    template <typename T, std::size_t N>
    T pick(const std::array<T, N>& from) {
        return from[below(static_cast<std::uint32_t>(N))];
    }

  private:
    std::uint64_t x_;
};

// A count of 1 or more: one a roll can find.
inline float wholeEnough(HuntDice& dice) {
    static constexpr std::array<float, 20> kCounts{
        1.0f,        2.0f,        3.5f,        7.0f,        60.0f,       300.75f,      5000.0f,
        40000.0f,    16777215.0f, 16777216.0f, 16777217.0f, 16777218.0f, 33554431.0f,  33554432.0f,
        33554436.0f, 3.0e6f,      2.5e8f,      1.0e30f,     1.7e38f,     3.4028235e38f};
    const float count = dice.pick(kCounts);
    // Small counts are made a little uneven so that deaths fall at many places.
    return count < 1e5f ? count + static_cast<float>(dice.below(100)) : count;
}

// A count below 1: one a roll never finds.
inline float belowOne(HuntDice& dice) {
    static constexpr std::array<float, 10> kCounts{0.0f,  0.0f,  1e-30f,  0.5f,   0.999f,
                                                   -0.5f, -2.5f, -1e-30f, -7.25f, -3000.5f};
    return dice.pick(kCounts);
}

inline float doctorsFor(HuntDice& dice, bool present) {
    if (!present) {
        return belowOne(dice);
    }
    switch (dice.below(4)) {
        case 0:
            return static_cast<float>(1 + dice.below(101));  // 1 to 101
        case 1:
            return static_cast<float>(1 + dice.below(100)) + 0.5f;
        case 2:
            return 1.0f;
        default:
            return wholeEnough(dice);
    }
}

inline constexpr std::array<float GameState::*, 6> kHuntFaces{
    &GameState::civilians, &GameState::farmers,     &GameState::doctors,
    &GameState::soldiers,  &GameState::woodcutters, &GameState::firefighters};

// State `index` of the hunt from `seed`. The set of occupations holding 1 or more runs through
// all 63 with the index; every fourth state is made to add up to nearly nothing.
inline HuntState huntState(std::uint64_t seed, std::uint32_t index) {
    HuntDice dice(seed * 1000003u + index);
    HuntState s;
    GameState& g = s.start;
    const std::uint32_t present = 1 + index % 63;
    for (std::uint32_t face = 0; face < 6; ++face) {
        const bool here = (present >> face & 1u) != 0;
        g.*kHuntFaces[face] =
            face == 2 ? doctorsFor(dice, here) : (here ? wholeEnough(dice) : belowOne(dice));
    }
    if (index % 4 == 3) {
        // Nearly nobody: a negative count that takes back nearly all of the others, or a
        // huge count that cancels a huge one (the recount then rests on its rounding).
        if (dice.below(2) == 0) {
            const float others = store(headCount(g));
            if (others < 1e6f) {
                g.soldiers = -(others - static_cast<float>(1 + dice.below(12)) - 0.5f);
            }
        } else {
            // 2^e less a little over half the recount's step there: the recount rounds to one
            // step, and falls to 0 once the civilians die down to half a step.
            static constexpr std::array<int, 5> kExponents{70, 80, 85, 88, 100};
            const int exponent = dice.pick(kExponents);
            const float huge = std::ldexp(1.0f, exponent);
            g.farmers = -huge;
            g.woodcutters = dice.below(3) == 0 ? huge * (1 + 0x1p-23f) : huge;
            g.civilians = std::ldexp(1.0f, std::min(exponent - 65, 30)) +
                          static_cast<float>(dice.below(3000));
        }
    }
    static constexpr std::array<float, 5> kPlagues{50.0f, 0.0f, 0.0f, -20.0f, 1.0f};
    g.plague = dice.pick(kPlagues);
    s.generatorState = dice.next();
    return s;
}

inline std::vector<HuntState> huntStates(std::uint64_t seed, std::uint32_t count) {
    std::vector<HuntState> states;
    states.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        states.push_back(huntState(seed, i));
    }
    return states;
}

// The counts, the plague level and the generator's state, each exactly (%.9g).
inline std::string describeHuntState(const HuntState& s) {
    const GameState& g = s.start;
    char text[320];
    std::snprintf(text, sizeof text,
                  "civilians %.9g farmers %.9g doctors %.9g soldiers %.9g woodcutters %.9g "
                  "firefighters %.9g plague %.9g generator %u",
                  static_cast<double>(g.civilians), static_cast<double>(g.farmers),
                  static_cast<double>(g.doctors), static_cast<double>(g.soldiers),
                  static_cast<double>(g.woodcutters), static_cast<double>(g.firefighters),
                  static_cast<double>(g.plague), s.generatorState);
    return text;
}

}  // namespace numenhold::plagueHunt
