#include "numerics/draw_segments.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

#include "numerics/random.hpp"

// Where the compiler can make one function in several forms and pick the widest at load time
// (function multiversioning, which needs the loader's indirect functions), parseSegments is
// made so for x86. Elsewhere, and with toolchains without it (MinGW), it is the one form the
// target's own vector unit gives: NEON on 64-bit ARM, SIMD128 in WebAssembly.
#if defined(NUMENHOLD_TARGET_CLONES) && (defined(__x86_64__) || defined(__i386__))
#define NUMENHOLD_X86_VARIANTS 1
#else
#define NUMENHOLD_X86_VARIANTS 0
#endif

// The vectors of 16 lanes are wider than the baseline's registers, and the compiler notes that
// passing one by value differs between the forms; every function here that does is internal and
// inlined into each form, so no such call is ever made.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wunknown-warning-option"
#endif
#pragma GCC diagnostic ignored "-Wpsabi"

namespace numenhold::drawSegments {
namespace {

using Vector = std::uint32_t __attribute__((vector_size(4 * kLanes)));
using SignedVector = std::int32_t __attribute__((vector_size(4 * kLanes)));

[[gnu::always_inline]] inline Vector splat(std::uint32_t value) {
    return Vector{} + value;
}

// Comparisons give -1 in the lanes where they hold: a mask.
[[gnu::always_inline]] inline Vector below(Vector a, Vector b) {
    return reinterpret_cast<Vector>(a < b);
}

[[gnu::always_inline]] inline Vector atLeast(Vector a, Vector b) {
    return reinterpret_cast<Vector>(a >= b);
}

[[gnu::always_inline]] inline Vector positive(Vector a) {
    return reinterpret_cast<Vector>(reinterpret_cast<SignedVector>(a) > SignedVector{});
}

[[gnu::always_inline]] inline Vector select(Vector mask, Vector ifSet, Vector otherwise) {
    return otherwise ^ (mask & (ifSet ^ otherwise));
}

// Everything a group of kTogether vectors keeps while it parses; kCounted is the most faces
// whose deaths are counted (0, 1 or 6), so that the counters stay in registers.
template <int kTogether, int kCounted>
struct LaneState {
    Vector y[kTogether];     // the state of the draw looked at next, relative to the plan's base
    Vector left[kTogether];  // draws of the segment from there on; 0 or less once it is parsed
    Vector rolls[kTogether];
    Vector deaths[kCounted > 0 ? kCounted : 1][kTogether];
};

template <int kRanges>
[[gnu::always_inline]] inline Vector wanted(const Plan& plan, Vector y) {
    if constexpr (kRanges == 0) {
        return splat(0xFFFFFFFFu);
    } else {
        Vector hit = below(y, splat(plan.extent[0]));
#pragma GCC unroll 8
        for (int r = 1; r < kRanges; ++r) {
            hit |= below(y - plan.offset[r], splat(plan.extent[r]));
        }
        return hit;
    }
}

// One step of every lane: look at a draw, count a hit and its death, move on one draw or seven.
// A lane already past its segment's end (`kMasked`) moves on too, but counts nothing and keeps
// its `left`.
template <int kRanges, bool kSaves, int kCounted, bool kFaceTest, int kTogether, bool kMasked>
[[gnu::always_inline]] inline void step(const Plan& plan, LaneState<kTogether, kCounted>& lanes) {
#pragma GCC unroll 8
    for (int v = 0; v < kTogether; ++v) {
        const Vector y = lanes.y[v];
        Vector hit = wanted<kRanges>(plan, y);
        Vector active{};
        if constexpr (kMasked) {
            active = positive(lanes.left[v]);
            hit &= active;
        }
#pragma GCC unroll 8
        for (int c = 0; c < kCounted; ++c) {
            // Without branches: a counter the plan does not use has an empty range.
            Vector dies = hit;
            if constexpr (kFaceTest) {
                dies &= below(y - plan.faceOffset[c], splat(plan.faceExtent[c]));
            }
            if constexpr (kSaves) {
                const Vector save = plan.saveMultiplier[c] * y + plan.saveIncrement[c];
                dies &= atLeast(save, splat(plan.killingSave));
            }
            lanes.deaths[c][v] -= dies;
        }
        lanes.rolls[v] -= hit;
        const Vector multiplier =
            select(hit, splat(plan.hitMultiplier), splat(plan.missMultiplier));
        const Vector increment = select(hit, splat(plan.hitIncrement), splat(plan.missIncrement));
        lanes.y[v] = multiplier * y + increment;
        if constexpr (kMasked) {
            lanes.left[v] -= (splat(1) + (hit & 6u)) & active;
        }
    }
}

template <int kTogether, int kCounted>
[[gnu::always_inline]] inline std::uint32_t leastLeft(const LaneState<kTogether, kCounted>& lanes) {
    std::int32_t least = INT32_MAX;
#pragma GCC unroll 8
    for (int v = 0; v < kTogether; ++v) {
#pragma GCC unroll 16
        for (int lane = 0; lane < kLanes; ++lane) {
            least = std::min(least, static_cast<std::int32_t>(lanes.left[v][lane]));
        }
    }
    return least > 0 ? static_cast<std::uint32_t>(least) : 0;
}

template <int kTogether, int kCounted>
[[gnu::always_inline]] inline bool anyLeft(const LaneState<kTogether, kCounted>& lanes) {
    Vector any{};
#pragma GCC unroll 8
    for (int v = 0; v < kTogether; ++v) {
        any |= positive(lanes.left[v]);
    }
#pragma GCC unroll 16
    for (int lane = 0; lane < kLanes; ++lane) {
        if (any[lane] != 0) {
            return true;
        }
    }
    return false;
}

// The vectors from `group` on, kTogether of them.
template <int kRanges, bool kSaves, int kCounted, bool kFaceTest, int kTogether>
[[gnu::always_inline]] inline void parseGroup(const Plan& plan, const States& first, int group,
                                              Parsed& parsed) {
    LaneState<kTogether, kCounted> lanes;
#pragma GCC unroll 8
    for (int v = 0; v < kTogether; ++v) {
        std::memcpy(&lanes.y[v], first.data() + (group + v) * kLanes, sizeof(Vector));
        lanes.y[v] -= plan.base;
        lanes.left[v] = splat(plan.length);
        lanes.rolls[v] = Vector{};
        for (auto& deaths : lanes.deaths) {
            deaths[v] = Vector{};
        }
    }
    // While every lane has seven draws or more left for each step to come, no lane can pass its
    // end: the steps need no mask, and a lane's draws follow from its hits.
    for (std::uint32_t least = leastLeft(lanes); least >= 7 * 8; least = leastLeft(lanes)) {
        const std::uint32_t steps = least / 7;
        Vector rollsBefore[kTogether];
#pragma GCC unroll 8
        for (int v = 0; v < kTogether; ++v) {
            rollsBefore[v] = lanes.rolls[v];
        }
        for (std::uint32_t i = 0; i < steps; ++i) {
            step<kRanges, kSaves, kCounted, kFaceTest, kTogether, false>(plan, lanes);
        }
#pragma GCC unroll 8
        for (int v = 0; v < kTogether; ++v) {
            lanes.left[v] -= steps + 6 * (lanes.rolls[v] - rollsBefore[v]);
        }
    }
    while (anyLeft(lanes)) {
        for (int i = 0; i < 8; ++i) {
            step<kRanges, kSaves, kCounted, kFaceTest, kTogether, true>(plan, lanes);
        }
    }
#pragma GCC unroll 8
    for (int v = 0; v < kTogether; ++v) {
        const int at = (group + v) * kLanes;
        const Vector overshoot = Vector{} - lanes.left[v];
        std::memcpy(parsed.rolls.data() + at, &lanes.rolls[v], sizeof(Vector));
        std::memcpy(parsed.overshoot.data() + at, &overshoot, sizeof(Vector));
        for (int c = 0; c < std::min(kCounted, plan.counted); ++c) {
            std::memcpy(parsed.deaths[c].data() + at, &lanes.deaths[c][v], sizeof(Vector));
        }
    }
}

// Few counters leave registers for four vectors side by side, which hides the multiplier's
// latency; with six counters two vectors keep the unit busy enough.
template <int kRanges, bool kSaves, int kCounted, bool kFaceTest>
[[gnu::always_inline]] inline void parseAs(const Plan& plan, const States& first, Parsed& parsed) {
    constexpr int kTogether = kCounted > 1 ? 2 : kVectors;
    for (int group = 0; group < kVectors; group += kTogether) {
        parseGroup<kRanges, kSaves, kCounted, kFaceTest, kTogether>(plan, first, group, parsed);
    }
}

template <bool kSaves, int kCounted, bool kFaceTest>
[[gnu::always_inline]] inline void parseWithRanges(const Plan& plan, const States& first,
                                                   Parsed& parsed) {
    switch (plan.ranges) {
        case 0:
            return parseAs<0, kSaves, kCounted, kFaceTest>(plan, first, parsed);
        case 1:
            return parseAs<1, kSaves, kCounted, kFaceTest>(plan, first, parsed);
        case 2:
            return parseAs<2, kSaves, kCounted, kFaceTest>(plan, first, parsed);
        default:
            return parseAs<3, kSaves, kCounted, kFaceTest>(plan, first, parsed);
    }
}

[[gnu::always_inline]] inline void parse(const Plan& plan, const States& first, Parsed& parsed) {
    // A counted face that is all the rolls want needs no test of its own.
    if (plan.counted == 0) {
        parseWithRanges<false, 0, false>(plan, first, parsed);
    } else if (plan.counted == 1 && plan.onlyFace) {
        plan.saves ? parseWithRanges<true, 1, false>(plan, first, parsed)
                   : parseWithRanges<false, 1, false>(plan, first, parsed);
    } else if (plan.counted == 1) {
        plan.saves ? parseWithRanges<true, 1, true>(plan, first, parsed)
                   : parseWithRanges<false, 1, true>(plan, first, parsed);
    } else {
        plan.saves ? parseWithRanges<true, 6, true>(plan, first, parsed)
                   : parseWithRanges<false, 6, true>(plan, first, parsed);
    }
}

// The forms the tests call one by one: the same parse, each compiled for one vector unit.
void parseBaseline(const Plan& plan, const States& first, Parsed& parsed) {
    parse(plan, first, parsed);
}

bool everywhere() {
    return true;
}

#if NUMENHOLD_X86_VARIANTS
[[gnu::target("avx2")]] void parseAvx2(const Plan& plan, const States& first, Parsed& parsed) {
    parse(plan, first, parsed);
}

[[gnu::target("avx512f")]] void parseAvx512(const Plan& plan, const States& first, Parsed& parsed) {
    parse(plan, first, parsed);
}

bool hasAvx2() {
    return __builtin_cpu_supports("avx2");
}

bool hasAvx512() {
    return __builtin_cpu_supports("avx512f");
}

constexpr Variant kVariants[] = {
    {"baseline", everywhere, parseBaseline},
    {"avx2", hasAvx2, parseAvx2},
    {"avx512f", hasAvx512, parseAvx512},
};
#else
constexpr Variant kVariants[] = {{"baseline", everywhere, parseBaseline}};
#endif

}  // namespace

std::uint64_t faceStart(std::uint32_t face) {
    // The least 31-bit value whose face of six is f, doubled: the states' top 31 bits are the draw.
    return 2 * ((std::uint64_t{face} * kDrawSpan + 5) / 6);
}

Plan makePlan(std::uint32_t wanted, std::uint32_t counted,
              const std::array<std::uint32_t, 6>& saveDraw, std::uint32_t failingSaves,
              std::uint32_t length) {
    Plan plan;
    plan.length = length;
    for (std::uint32_t face = 0; face < 6;) {
        if ((wanted >> face & 1u) == 0) {
            ++face;
            continue;
        }
        std::uint32_t end = face;
        while (end < 6 && (wanted >> end & 1u) != 0) {
            ++end;
        }
        const auto start = static_cast<std::uint32_t>(faceStart(face));
        if (plan.ranges == 0) {
            plan.base = start;
        }
        plan.offset[plan.ranges] = start - plan.base;
        plan.extent[plan.ranges] = static_cast<std::uint32_t>(faceStart(end) - faceStart(face));
        ++plan.ranges;
        face = end;
    }
    if ((wanted & 0x3Fu) == 0x3Fu) {
        plan.ranges = 0;  // every state: more than 32 bits can say
        plan.base = 0;
    }
    const auto relative = [&](GeneratorStep step) {
        // y = x - base: multiplier * x + increment - base, from y.
        return GeneratorStep{step.multiplier, step.multiplier * plan.base + step.increment};
    };
    const GeneratorStep miss = relative(kOneDraw);
    const GeneratorStep hit = relative(stepOver(7));
    plan.missMultiplier = miss.multiplier;
    plan.missIncrement = miss.increment - plan.base;
    plan.hitMultiplier = hit.multiplier;
    plan.hitIncrement = hit.increment - plan.base;
    const bool oneFace = std::has_single_bit(wanted & 0x3Fu);
    for (std::uint32_t face = 0; face < 6; ++face) {
        if ((counted >> face & 1u) == 0 || (wanted >> face & 1u) == 0) {
            continue;
        }
        const int c = plan.counted++;
        plan.countedFace[c] = face;
        plan.faceOffset[c] = static_cast<std::uint32_t>(faceStart(face)) - plan.base;
        plan.faceExtent[c] = static_cast<std::uint32_t>(faceStart(face + 1) - faceStart(face));
        plan.onlyFace = oneFace;
        const GeneratorStep save = relative(stepOver(saveDraw[face]));
        plan.saveMultiplier[c] = save.multiplier;
        plan.saveIncrement[c] = save.increment;
    }
    // A save s = floorOf(100 * value + 1) kills when s >= 101 - failingSaves, that is when the
    // draw's whole part of 100 * value is m = 100 - failingSaves or more: when its 31 bits are
    // at least ceil(m * 2^31 / 100).
    const std::uint32_t m = 100 - failingSaves;
    plan.saves = m > 0;
    plan.killingSave = static_cast<std::uint32_t>(2 * ((std::uint64_t{m} * kDrawSpan + 99) / 100));
    return plan;
}

#if NUMENHOLD_X86_VARIANTS
[[gnu::target_clones("avx512f", "avx2", "default")]]
#endif
void parseSegments(const Plan& plan, const States& first, Parsed& parsed) {
    parse(plan, first, parsed);
}

std::span<const Variant> variants() {
    return kVariants;
}

}  // namespace numenhold::drawSegments
