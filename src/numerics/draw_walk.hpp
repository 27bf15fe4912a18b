// The walk behind rollsOfSixFaces, for loops that must see each roll: the faces of 64 draws at a
// time found together, and the rolls walked over them bit by bit. Included by the code that
// instantiates a walk with its own visitor.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "numerics/draw_search.hpp"

namespace numenhold::drawWalk {

// Eight draws side by side. The vector extension of GCC and Clang gives plain code on any
// machine and uses its vector unit where it has one.
using Lanes = std::uint32_t __attribute__((vector_size(32)));
using SignedLanes = std::int32_t __attribute__((vector_size(32)));

constexpr int kLanes = 8;
constexpr int kWordBits = 64;
constexpr int kRing = 4;  // words of draws found ahead of the one walked over

// The states of a word's 64 draws lie in lane k, row j for the draw 8k + j: row j of the
// multipliers and increments steps the state before the word over 8k + j + 1 draws.
struct WordSteps {
    std::array<std::array<std::uint32_t, kLanes>, kLanes> multipliers{};
    std::array<std::array<std::uint32_t, kLanes>, kLanes> increments{};
};

constexpr WordSteps kWordSteps = [] {
    WordSteps steps{};
    for (int row = 0; row < kLanes; ++row) {
        for (int lane = 0; lane < kLanes; ++lane) {
            const GeneratorStep step =
                stepOver(static_cast<std::uint64_t>(kLanes * lane + row + 1));
            steps.multipliers[row][lane] = step.multiplier;
            steps.increments[row][lane] = step.increment;
        }
    }
    return steps;
}();

constexpr GeneratorStep kWordStep = stepOver(kWordBits);

// The steps over 1 to 64 draws: to the state of each draw of a word.
constexpr std::array<GeneratorStep, kWordBits> kStepsInWord = [] {
    std::array<GeneratorStep, kWordBits> steps{};
    for (int i = 0; i < kWordBits; ++i) {
        steps[i] = stepOver(static_cast<std::uint64_t>(i + 1));
    }
    return steps;
}();

// The least 31-bit value whose face of six is f (f = 6 gives 2^31).
inline std::uint64_t firstBitsOfFace(std::uint32_t face) {
    return (std::uint64_t{face} * kDrawSpan + 5) / 6;
}

// The wanted faces as at most three ranges of the generator state (face f holds the states
// whose top 31 bits b have floor(6 b / 2^31) = f), and the word's draw states ready to be
// tested against them: a state s is in range r when s - start[r] < length[r] (mod 2^32), which
// is a signed comparison once both sides have their top bit flipped. The first range's start is
// taken off the increments already.
struct FaceTest {
    int ranges = 0;
    std::array<std::uint32_t, 3> start{};
    std::array<std::uint32_t, 3> length{};
    std::array<Lanes, kLanes> multipliers{};
    std::array<Lanes, kLanes> increments{};
    std::array<SignedLanes, kLanes> rowBits{};
    std::array<Lanes, 3> offsets{};
    std::array<SignedLanes, 3> limits{};
};

inline FaceTest faceTest(std::uint32_t wanted) {
    FaceTest test;
    for (std::uint32_t face = 0; face < 6;) {
        if ((wanted >> face & 1u) == 0) {
            ++face;
            continue;
        }
        std::uint32_t end = face;
        while (end < 6 && (wanted >> end & 1u) != 0) {
            ++end;
        }
        const std::uint64_t first = 2 * firstBitsOfFace(face);
        const std::uint64_t last = 2 * firstBitsOfFace(end);
        test.start[test.ranges] = static_cast<std::uint32_t>(first) ^ 0x80000000u;
        test.length[test.ranges] = static_cast<std::uint32_t>(last - first) ^ 0x80000000u;
        ++test.ranges;
        face = end;
    }
    for (int row = 0; row < kLanes; ++row) {
        Lanes increments{};
        std::memcpy(&test.multipliers[row], kWordSteps.multipliers[row].data(), sizeof(Lanes));
        std::memcpy(&increments, kWordSteps.increments[row].data(), sizeof(Lanes));
        test.increments[row] = increments - test.start[0];
        test.rowBits[row] = SignedLanes{} + (1 << row);
    }
    for (int r = 0; r < test.ranges; ++r) {
        test.offsets[r] = Lanes{} + (test.start[r] - test.start[0]);
        test.limits[r] = SignedLanes{} + static_cast<std::int32_t>(test.length[r]);
    }
    return test;
}

// One bit per draw for the 64 draws after `state`: set for a wanted face.
// (kRanges 0 stands for every face: every draw is wanted.)
template <int kRanges>
[[gnu::always_inline]] inline std::uint64_t wantedDraws(const FaceTest& test, std::uint32_t state) {
    if constexpr (kRanges == 0) {
        return ~std::uint64_t{0};
    }
    const Lanes before = Lanes{} + state;
    SignedLanes bits{};
    for (int row = 0; row < kLanes; ++row) {
        // Wrapping arithmetic on the unsigned lanes; only the comparisons are signed.
        const Lanes shifted = test.multipliers[row] * before + test.increments[row];
        SignedLanes hit = reinterpret_cast<SignedLanes>(shifted) < test.limits[0];
        for (int r = 1; r < kRanges; ++r) {
            hit |= reinterpret_cast<SignedLanes>(shifted - test.offsets[r]) < test.limits[r];
        }
        bits |= hit & test.rowBits[row];
    }
    std::uint64_t word = 0;
    for (int lane = 0; lane < kLanes; ++lane) {
        word |= std::uint64_t{static_cast<std::uint32_t>(bits[lane])} << (kLanes * lane);
    }
    return word;
}

// The draws after a wanted one are usually the six save draws of a plague roll; any other count
// is the walk's parameter.
constexpr std::uint32_t kAnyDrawsAfter = 0xFFFFFFFFu;

// The walk: a roll starts at draw `next` of the current word (it may lie in a later one), finds
// the first wanted draw from there, and the next roll starts `drawsAfter` + 1 draws later. The
// words ahead are found while the walk goes on.
template <int kRanges, std::uint32_t kDrawsAfter, typename Visit>
[[gnu::always_inline]] inline RollsMade walkRolls(const FaceTest& test, std::uint32_t state,
                                                  std::uint32_t anyDrawsAfter, std::uint64_t rolls,
                                                  Visit& visit, std::uint64_t& made) {
    const std::uint32_t drawsAfter = kDrawsAfter != kAnyDrawsAfter ? kDrawsAfter : anyDrawsAfter;
    std::array<std::uint64_t, kRing> ring{};
    std::array<std::uint32_t, kRing> before{};  // the state before each word
    std::uint32_t ahead = state;                // the state before the word found next
    for (int i = 0; i < kRing; ++i) {
        ring[i] = wantedDraws<kRanges>(test, ahead);
        before[i] = ahead;
        ahead = kWordStep.apply(ahead);
    }
    std::uint64_t words = 0;  // words walked over
    std::uint64_t current = ring[0];
    std::uint64_t next = 0;
    const auto nextWord = [&] {
        ring[words % kRing] = wantedDraws<kRanges>(test, ahead);
        before[words % kRing] = ahead;
        ahead = kWordStep.apply(ahead);
        ++words;
        current = ring[words % kRing];
    };
    for (;;) {
        const std::uint64_t candidates = current >> next;  // next is below 64 here
        if (candidates == 0) {
            next = 0;
            nextWord();
            continue;
        }
        const std::uint64_t found = next + static_cast<std::uint64_t>(std::countr_zero(candidates));
        const std::uint32_t atFound = kStepsInWord[found].apply(before[words % kRing]);
        const std::uint32_t face = wholeOfScaledDraw(atFound >> 1, 6);
        ++made;
        if (!visit(atFound, face) || made == rolls) {
            const std::uint64_t draws = kWordBits * words + found + 1;
            return {stepOver(drawsAfter).apply(atFound), draws + drawsAfter, face};
        }
        next = found + 1 + drawsAfter;
        if (next >= kWordBits) {
            next -= kWordBits;  // drawsAfter is below 64, so this is the next word
            nextWord();
        }
    }
}

template <typename Visit>
[[gnu::always_inline]] inline RollsMade walkAnyRanges(std::uint32_t state, std::uint32_t wanted,
                                                      std::uint32_t drawsAfter, std::uint64_t rolls,
                                                      Visit& visit, std::uint64_t& made) {
    if ((wanted & 0x3Fu) == 0x3Fu) {
        const FaceTest every{};
        return drawsAfter == 6
                   ? walkRolls<0, 6>(every, state, 6, rolls, visit, made)
                   : walkRolls<0, kAnyDrawsAfter>(every, state, drawsAfter, rolls, visit, made);
    }
    const FaceTest test = faceTest(wanted);
    switch (test.ranges) {
        case 1:
            return drawsAfter == 6
                       ? walkRolls<1, 6>(test, state, 6, rolls, visit, made)
                       : walkRolls<1, kAnyDrawsAfter>(test, state, drawsAfter, rolls, visit, made);
        case 2:
            return drawsAfter == 6
                       ? walkRolls<2, 6>(test, state, 6, rolls, visit, made)
                       : walkRolls<2, kAnyDrawsAfter>(test, state, drawsAfter, rolls, visit, made);
        default:
            return drawsAfter == 6
                       ? walkRolls<3, 6>(test, state, 6, rolls, visit, made)
                       : walkRolls<3, kAnyDrawsAfter>(test, state, drawsAfter, rolls, visit, made);
    }
}

// True when this machine runs the walks compiled for AVX2 (x86 only).
bool hasAvx2();

}  // namespace numenhold::drawWalk

#if defined(__x86_64__) || defined(__i386__)
#define NUMENHOLD_DRAW_WALK_AVX2 [[gnu::target("avx2,bmi,bmi2")]]
#define NUMENHOLD_DRAW_WALK_HAS_AVX2 1
#else
#define NUMENHOLD_DRAW_WALK_AVX2
#define NUMENHOLD_DRAW_WALK_HAS_AVX2 0
#endif
