// The plague's victim rolls as speculative segments. A roll looks for the next draw of a wanted
// face and then makes six save draws, so where one roll starts decides where the next begins:
// the search is sequential. Cut the draws into segments and let each vector lane parse its own
// segment as if a roll began at its first draw: a miss steps one draw, a hit jumps seven. A
// lane's parse and the true one meet within a few rolls (a common draw that both look at), and
// from there on they are the same; the code that puts the segments together walks the two
// parses from the segment's start until they meet and corrects the lane's counts.
//
// This file is the lanes' part: pure generator arithmetic, written once with the compiler's
// vector types and compiled for each machine's vector units.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "numerics/random.hpp"

namespace numenhold::drawSegments {

// The segments parsed together: enough lanes for the widest vector unit to keep its multiplier
// busy (eight vectors of sixteen lanes).
inline constexpr int kSegments = 128;

// The most draws a segment holds. A lane's draws from a segment's start, up to seven past its
// end, stay below 2^16, which is how the lanes tell them from the generator's state alone.
inline constexpr std::uint32_t kLongestSegment = 7 * 8192;

// The faces of six as ranges of the generator state: face f holds the states from
// faceStart(f) to faceStart(f + 1) - 1 (faceStart(6) is 2^32).
std::uint64_t faceStart(std::uint32_t face);

// A save draw fails, and its victim dies, when its whole part of 100 * value is 100 -
// `failingSaves` or more (0 to 100 of the hundred saves fail): when its 31 bits are at least
// this.
constexpr std::uint32_t leastFailingSave(std::uint32_t failingSaves) {
    return static_cast<std::uint32_t>((std::uint64_t{100 - failingSaves} * kDrawSpan + 99) / 100);
}

// What a roll looks for and what it decides, in the form the lanes test it. The lanes keep a
// state x as y = x - origin, where origin is 2^31 below the first wanted state: taken as a
// signed number, y is then below a limit exactly where x is in a range from that state, which
// is one comparison. The steps of the generator keep their multipliers in that form, and the
// multipliers are odd, so a step of y is a step of x.
struct Plan {
    std::uint32_t length = 0;  // draws per segment
    std::uint32_t origin = 0;
    int ranges = 0;  // runs of wanted faces, 1 to 3; 0 when every face is wanted
    // Range r: the states whose y - offset[r] is below limit[r], as signed numbers.
    std::array<std::uint32_t, 3> offset{};
    std::array<std::uint32_t, 3> limit{};
    // The relative state stepped over one draw (a miss) and over seven (a hit and its saves).
    std::uint32_t missMultiplier = 0, missIncrement = 0;
    std::uint32_t hitMultiplier = 0, hitIncrement = 0;
    // The relative state stepped over 2^i draws, for i from 0 to 15.
    std::array<std::uint32_t, 16> leapMultiplier{};
    std::array<std::uint32_t, 16> leapIncrement{};
    // The faces whose hits are counted one by one (at most six), each with its range and its
    // save draw's state formed from the hit's.
    int counted = 0;
    std::array<std::uint32_t, 6> countedFace{};
    std::array<std::uint32_t, 6> faceOffset{};
    std::array<std::uint32_t, 6> faceLimit{};  // the least signed number for the counters not used
    // Where every counted hit kills, the deaths on a counted face come from counts of the hits
    // from a threshold on (y taken as a signed number at least threshold[t]): counted face c's
    // are count fromCount[c] less count toCount[c], where count 0 is every hit, count t + 1
    // those from threshold[t] on, and count 6 (or any past the thresholds) none.
    int thresholds = 0;
    std::array<std::uint32_t, 5> threshold{};
    std::array<int, 6> fromCount{};
    std::array<int, 6> toCount{};
    std::array<std::uint32_t, 6> saveMultiplier{};
    std::array<std::uint32_t, 6> saveIncrement{};
    // With saves, a counted hit kills only when its save draw's state, 2^31 up and taken as a
    // signed number, is at least `killingSave`; without, every counted hit kills.
    bool saves = false;
    std::uint32_t killingSave = 0;
};

// A plan for rolls on the faces in `wanted` (not empty), counting the deaths on the faces in
// `counted`: a death when the hit's save draw, `saveDraw[f]` draws after it (1 to 6), has a
// whole part of floorOf(100 * value + 1) that is more than 100 - `failingSaves` (1 to 100).
// `length` is at most kLongestSegment.
Plan makePlan(std::uint32_t wanted, std::uint32_t counted,
              const std::array<std::uint32_t, 6>& saveDraw, std::uint32_t failingSaves,
              std::uint32_t length);

using States = std::array<std::uint32_t, kSegments>;

struct Parsed {
    std::array<std::uint32_t, kSegments> rolls{};
    // How far past the segment's end the lane's parse looks next (0 to 6 draws).
    std::array<std::uint32_t, kSegments> overshoot{};
    // The deaths on each counted face, by its place in the plan.
    std::array<std::array<std::uint32_t, kSegments>, 6> deaths{};
};

// Parses kSegments segments of plan.length draws; `first` holds the state of each segment's
// first draw. The form the widest vector unit of this machine runs.
void parseSegments(const Plan& plan, const States& first, Parsed& parsed);

// A parse in one of its forms: parseSegments, or a Variant's.
using Parse = void (*)(const Plan& plan, const States& first, Parsed& parsed);

// Every form the parse is compiled in, to be called one by one (the tests run each that this
// machine has against the literal rolls), the narrowest first.
struct Variant {
    const char* name;
    bool (*runsHere)();
    Parse parse;
};
std::span<const Variant> variants();

}  // namespace numenhold::drawSegments
