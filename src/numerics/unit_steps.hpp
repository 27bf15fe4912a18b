// Counts that move in steps of one: x := x + 1 (or x - 1), each result rounded to single
// precision as it is stored. A run of such steps is exact, and can be taken in one operation,
// while every value on the way is a single: while the value stays within the range where the
// spacing of singles divides its fraction. Where a run ends the next step rounds; beyond 2^24 a
// step can leave the value as it is, and then every later step does too.
#pragma once

#include <cstdint>
#include <limits>

#include "numerics/numbers.hpp"

namespace numenhold {

// A step up (+1) or down (-1).
enum class UnitStep : int { kDown = -1, kUp = 1 };

inline constexpr std::uint64_t kEndlessSteps = std::numeric_limits<std::uint64_t>::max();

// One literal step.
inline float unitStep(float x, UnitStep step) {
    return store(Extended{x} + Extended(static_cast<int>(step)));
}

// How many steps from x are exact: each gives exactly x + 1 (or x - 1) again a single. At most
// 2^25. kEndlessSteps when a step leaves x as it is (and so every step after it); 0 when the
// first step rounds to another value.
std::uint64_t exactUnitSteps(float x, UnitStep step);

// x after n exact steps (n no more than exactUnitSteps(x, step), or any n when that is endless).
inline float afterExactUnitSteps(float x, UnitStep step, std::uint64_t n) {
    if (n == 0) {
        return x;
    }
    const std::int64_t moved = static_cast<std::int64_t>(n) * static_cast<int>(step);
    return store(Extended{x} + Extended(moved));  // exact: a single on the run
}

// x after n literal steps, any n: the exact runs in one operation each, every boundary crossed
// with one literal step. The cost does not grow with n.
float afterUnitSteps(float x, UnitStep step, std::uint64_t n);

}  // namespace numenhold
