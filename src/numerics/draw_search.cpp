#include "numerics/draw_search.hpp"

#include <array>
#include <bit>
#include <cstring>

namespace numenhold {
namespace {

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

// The least 31-bit value whose face of six is f (f = 6 gives 2^31).
std::uint64_t firstBitsOfFace(std::uint32_t face) {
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

FaceTest faceTest(std::uint32_t wanted) {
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
template <int kRanges>
[[gnu::always_inline]] inline std::uint64_t wantedDraws(const FaceTest& test, std::uint32_t state) {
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
template <int kRanges, std::uint32_t kDrawsAfter>
[[gnu::always_inline]] inline RollsMade walkRolls(const FaceTest& test, std::uint32_t state,
                                                  std::uint32_t anyDrawsAfter,
                                                  std::uint64_t rolls) {
    const std::uint32_t drawsAfter = kDrawsAfter != kAnyDrawsAfter ? kDrawsAfter : anyDrawsAfter;
    std::array<std::uint64_t, kRing> ring{};
    std::uint32_t ahead = state;  // the state before the word found next
    for (std::uint64_t& word : ring) {
        word = wantedDraws<kRanges>(test, ahead);
        ahead = kWordStep.apply(ahead);
    }
    std::uint64_t words = 0;  // words walked over
    std::uint64_t current = ring[0];
    std::uint64_t next = 0;
    const auto nextWord = [&] {
        ring[words % kRing] = wantedDraws<kRanges>(test, ahead);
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
        if (--rolls == 0) {
            const std::uint64_t draws = kWordBits * words + found + 1;
            const std::uint32_t atFound = stepOver(draws).apply(state);
            return {stepOver(drawsAfter).apply(atFound), draws + drawsAfter,
                    wholeOfScaledDraw(atFound >> 1, 6)};
        }
        next = found + 1 + drawsAfter;
        if (next >= kWordBits) {
            next -= kWordBits;  // drawsAfter is below 64, so this is the next word
            nextWord();
        }
    }
}

[[gnu::always_inline]] inline RollsMade walkAnyRanges(std::uint32_t state, std::uint32_t wanted,
                                                      std::uint32_t drawsAfter,
                                                      std::uint64_t rolls) {
    const FaceTest test = faceTest(wanted);
    switch (test.ranges) {
        case 1:
            return drawsAfter == 6 ? walkRolls<1, 6>(test, state, 6, rolls)
                                   : walkRolls<1, kAnyDrawsAfter>(test, state, drawsAfter, rolls);
        case 2:
            return drawsAfter == 6 ? walkRolls<2, 6>(test, state, 6, rolls)
                                   : walkRolls<2, kAnyDrawsAfter>(test, state, drawsAfter, rolls);
        default:
            return drawsAfter == 6 ? walkRolls<3, 6>(test, state, 6, rolls)
                                   : walkRolls<3, kAnyDrawsAfter>(test, state, drawsAfter, rolls);
    }
}

#if defined(__x86_64__) || defined(__i386__)
[[gnu::target("avx2,bmi,bmi2")]] RollsMade walkRollsWithAvx2(std::uint32_t state,
                                                             std::uint32_t wanted,
                                                             std::uint32_t drawsAfter,
                                                             std::uint64_t rolls) {
    return walkAnyRanges(state, wanted, drawsAfter, rolls);
}
#endif

}  // namespace

RollsMade rollsOfSixFaces(std::uint32_t state, std::uint32_t wanted, std::uint32_t drawsAfter,
                          std::uint64_t rolls) {
    if ((wanted & 0x3Fu) == 0x3Fu) {
        // Every draw is wanted: each roll is its draw and those after it.
        const std::uint64_t before = (std::uint64_t{drawsAfter} + 1) * (rolls - 1);
        const std::uint32_t atFound = stepOver(before + 1).apply(state);
        return {stepOver(drawsAfter).apply(atFound), before + 1 + drawsAfter,
                wholeOfScaledDraw(atFound >> 1, 6)};
    }
#if defined(__x86_64__) || defined(__i386__)
    static const bool hasAvx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
                                __builtin_cpu_supports("bmi2");
    if (hasAvx2) {
        return walkRollsWithAvx2(state, wanted, drawsAfter, rolls);
    }
#endif
    return walkAnyRanges(state, wanted, drawsAfter, rolls);
}

}  // namespace numenhold
