/*
 * Finds where the generator stands after a given number of rolls of six faces that land in a
 * wanted set, each followed by a fixed number of further draws. A full set is worked out in one
 * leap; any other is walked draw by draw, in a form chosen by what the processor supports.
 */
#include "numerics/draw_search.hpp"

#include "numerics/draw_walk.hpp"

namespace numenhold {
namespace {

constexpr auto kEveryRoll = [](std::uint32_t, std::uint32_t) { return true; };

// Call only once hasAvx2() has returned true.
NUMENHOLD_DRAW_WALK_AVX2 RollsMade walkWithAvx2(std::uint32_t state, std::uint32_t wanted,
                                                std::uint32_t drawsAfter, std::uint64_t rolls) {
    auto visit = kEveryRoll;
    std::uint64_t made = 0;
    return drawWalk::walkAnyRanges(state, wanted, drawsAfter, rolls, visit, made);
}

RollsMade walkPlain(std::uint32_t state, std::uint32_t wanted, std::uint32_t drawsAfter,
                    std::uint64_t rolls) {
    auto visit = kEveryRoll;
    std::uint64_t made = 0;
    return drawWalk::walkAnyRanges(state, wanted, drawsAfter, rolls, visit, made);
}

}  // namespace

bool drawWalk::hasAvx2() {
#if NUMENHOLD_DRAW_WALK_HAS_AVX2
    // Static, so the processor is asked only once.
    static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
                            __builtin_cpu_supports("bmi2");
    return has;
#else
    return false;
#endif
}

RollsMade rollsOfSixFaces(std::uint32_t state, std::uint32_t wanted, std::uint32_t drawsAfter,
                          std::uint64_t rolls) {
    if ((wanted & 0x3Fu) == 0x3Fu) {
        // Every draw is wanted: each roll is its draw and those after it.
        const std::uint64_t before = (std::uint64_t{drawsAfter} + 1) * (rolls - 1);
        // With drawsAfter 6 and 3 rolls, before is 14, so the last roll is draw 15 and 21 draws
        // are made in all. rolls must be at least 1, or rolls - 1 wraps.
        const std::uint32_t atFound = stepOver(before + 1).apply(state);
        // The face comes from the roll's own draw, not from the state returned.
        return {stepOver(drawsAfter).apply(atFound), before + 1 + drawsAfter,
                wholeOfScaledDraw(atFound >> 1, 6)};
    }
    return drawWalk::hasAvx2() ? walkWithAvx2(state, wanted, drawsAfter, rolls)
                               : walkPlain(state, wanted, drawsAfter, rolls);
}

}  // namespace numenhold
