#include "numerics/draw_segments.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>

#include "numerics/random.hpp"

// On x86 the parse is made for AVX-512, AVX2 and the SSE2 baseline, each with the vectors and
// the number of them side by side that suit it. Where the loader has indirect functions the
// compiler's function multiversioning picks the widest the machine runs when the program loads;
// elsewhere (MinGW) each parse asks the processor. Other machines have one form: NEON on 64-bit
// ARM, SIMD128 in WebAssembly.
#if defined(__x86_64__) || defined(__i386__)
#define NUMENHOLD_X86_VARIANTS 1
#else
#define NUMENHOLD_X86_VARIANTS 0
#endif

// The vectors are wider than the baseline's registers, and the compiler notes that passing one
// by value differs between the forms; every function here that does is internal and inlined into
// each form, so no such call is ever made.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wunknown-warning-option"
#endif
#pragma GCC diagnostic ignored "-Wpsabi"

namespace numenhold::drawSegments {
namespace {

// How one form parses: lanes per vector, and vectors side by side (enough to hide the
// multiplier's latency, few enough for the registers) with no counter, one, or six.
template <int kLanes>
struct VectorsOf;  // the vector types of kLanes lanes of 32 bits
template <>
struct VectorsOf<4> {
    using Unsigned = std::uint32_t __attribute__((vector_size(16)));
    using Signed = std::int32_t __attribute__((vector_size(16)));
};
template <>
struct VectorsOf<8> {
    using Unsigned = std::uint32_t __attribute__((vector_size(32)));
    using Signed = std::int32_t __attribute__((vector_size(32)));
};
template <>
struct VectorsOf<16> {
    using Unsigned = std::uint32_t __attribute__((vector_size(64)));
    using Signed = std::int32_t __attribute__((vector_size(64)));
};

template <int kLanesPerVector, int kSideBySide, int kSideBySideCounting>
struct Shape {
    static constexpr int kLanes = kLanesPerVector;
    using Vector = typename VectorsOf<kLanesPerVector>::Unsigned;
    using SignedVector = typename VectorsOf<kLanesPerVector>::Signed;
    static constexpr int together(int counters) {
        return counters > 1 ? kSideBySideCounting : kSideBySide;
    }
};

template <class Vector>
[[gnu::always_inline]] inline Vector splat(std::uint32_t value) {
    return Vector{} + value;
}

// Comparisons give -1 in the lanes where they hold: a mask. (The vectors' `?:` would say the
// same, but compilers make scalar code of it in some forms.)
template <class Vector>
[[gnu::always_inline]] inline Vector below(Vector a, Vector b) {
    return reinterpret_cast<Vector>(a < b);
}

template <class Vector>
[[gnu::always_inline]] inline Vector atLeast(Vector a, Vector b) {
    return reinterpret_cast<Vector>(a >= b);
}

template <class Vector>
[[gnu::always_inline]] inline Vector differs(Vector a, Vector b) {
    return reinterpret_cast<Vector>(a != b);
}

template <class S>
[[gnu::always_inline]] inline typename S::Vector positive(typename S::Vector a) {
    using Signed = typename S::SignedVector;
    return reinterpret_cast<typename S::Vector>(reinterpret_cast<Signed>(a) > Signed{});
}

template <class Vector>
[[gnu::always_inline]] inline Vector select(Vector mask, Vector ifSet, Vector otherwise) {
    return otherwise ^ (mask & (ifSet ^ otherwise));
}

// Everything a group of kTogether vectors keeps while it parses; kCounted is the most faces
// whose deaths are counted (0, 1 or 6), so that the counters stay in registers.
template <class S, int kTogether, int kCounted>
struct LaneState {
    using Vector = typename S::Vector;
    Vector y[kTogether];     // the state of the draw looked at next, relative to the plan's base
    Vector left[kTogether];  // draws of the segment from there on; 0 or less once it is parsed
    Vector rolls[kTogether];
    Vector deaths[kCounted > 0 ? kCounted : 1][kTogether];
};

template <class S, int kRanges>
[[gnu::always_inline]] inline typename S::Vector wanted(const Plan& plan, typename S::Vector y) {
    using Vector = typename S::Vector;
    if constexpr (kRanges == 0) {
        return splat<Vector>(0xFFFFFFFFu);
    } else {
        Vector hit = below(y, splat<Vector>(plan.extent[0]));
#pragma GCC unroll 8
        for (int r = 1; r < kRanges; ++r) {
            hit |= below(y - plan.offset[r], splat<Vector>(plan.extent[r]));
        }
        return hit;
    }
}

// A lane's next state: one draw on where it misses, seven where it hits. In the steps that run
// most the choice is the vectors' `?:`, which is one blend; elsewhere it is bitwise, because
// compilers make scalar code of `?:` in some of the forms of the masked step.
template <class S, bool kMasked>
[[gnu::always_inline]] inline typename S::Vector moveOn(const Plan& plan, typename S::Vector hit,
                                                        typename S::Vector y) {
    using Vector = typename S::Vector;
    const Vector hitMultiplier = splat<Vector>(plan.hitMultiplier);
    const Vector missMultiplier = splat<Vector>(plan.missMultiplier);
    const Vector hitIncrement = splat<Vector>(plan.hitIncrement);
    const Vector missIncrement = splat<Vector>(plan.missIncrement);
    if constexpr (kMasked) {
        return select(hit, hitMultiplier, missMultiplier) * y +
               select(hit, hitIncrement, missIncrement);
    } else {
        const auto hits = reinterpret_cast<typename S::SignedVector>(hit) != 0;
        return (hits ? hitMultiplier : missMultiplier) * y + (hits ? hitIncrement : missIncrement);
    }
}

// One step of every lane: look at a draw, count its death, move on one draw or seven. With
// kMasked, a lane already past its segment's end moves on too but counts nothing, and the
// lanes count their rolls and the draws left; without, the caller works both out afterwards
// from where the lanes got to.
template <class S, int kRanges, bool kSaves, int kCounted, bool kFaceTest, int kTogether,
          bool kMasked>
[[gnu::always_inline]] inline void step(const Plan& plan,
                                        LaneState<S, kTogether, kCounted>& lanes) {
    using Vector = typename S::Vector;
#pragma GCC unroll 8
    for (int v = 0; v < kTogether; ++v) {
        const Vector y = lanes.y[v];
        Vector hit = wanted<S, kRanges>(plan, y);
        Vector active{};
        if constexpr (kMasked) {
            active = positive<S>(lanes.left[v]);
            hit &= active;
        }
#pragma GCC unroll 8
        for (int c = 0; c < kCounted; ++c) {
            // Without branches: a counter the plan does not use has an empty range.
            Vector dies = hit;
            if constexpr (kFaceTest) {
                dies &= below(y - plan.faceOffset[c], splat<Vector>(plan.faceExtent[c]));
            }
            if constexpr (kSaves) {
                const Vector save = plan.saveMultiplier[c] * y + plan.saveIncrement[c];
                dies &= atLeast(save, splat<Vector>(plan.killingSave));
            }
            lanes.deaths[c][v] -= dies;
        }
        lanes.y[v] = moveOn<S, kMasked>(plan, hit, y);
        if constexpr (kMasked) {
            // An active lane moves on by one draw or seven.
            lanes.rolls[v] -= hit;
            lanes.left[v] -= (splat<Vector>(1) + (hit & 6u)) & active;
        }
    }
}

// The draws from `from` to `to`, below 2^16: the generator visits every state, and its low k
// bits repeat every 2^k draws, so each bit of the count is the one that makes the next bit of
// the state agree.
template <class S>
[[gnu::always_inline]] inline typename S::Vector drawsBetween(const Plan& plan,
                                                              typename S::Vector from,
                                                              typename S::Vector to) {
    using Vector = typename S::Vector;
    Vector draws{};
#pragma GCC unroll 16
    for (std::uint32_t bit = 0; bit < 16; ++bit) {
        const Vector apart = differs((from ^ to) & (1u << bit), Vector{});
        from = select(apart, plan.leapMultiplier[bit] * from + plan.leapIncrement[bit], from);
        draws |= apart & (1u << bit);
    }
    return draws;
}

template <class S, int kTogether, int kCounted>
[[gnu::always_inline]] inline std::uint32_t leastLeft(
    const LaneState<S, kTogether, kCounted>& lanes) {
    std::int32_t least = INT32_MAX;
#pragma GCC unroll 8
    for (int v = 0; v < kTogether; ++v) {
#pragma GCC unroll 16
        for (int lane = 0; lane < S::kLanes; ++lane) {
            least = std::min(least, static_cast<std::int32_t>(lanes.left[v][lane]));
        }
    }
    return least > 0 ? static_cast<std::uint32_t>(least) : 0;
}

template <class S, int kTogether, int kCounted>
[[gnu::always_inline]] inline bool anyLeft(const LaneState<S, kTogether, kCounted>& lanes) {
#pragma GCC unroll 8
    for (int v = 0; v < kTogether; ++v) {
#pragma GCC unroll 16
        for (int lane = 0; lane < S::kLanes; ++lane) {
            if (static_cast<std::int32_t>(lanes.left[v][lane]) > 0) {
                return true;
            }
        }
    }
    return false;
}

// The vectors from lane `first` on, kTogether of them.
template <class S, int kRanges, bool kSaves, int kCounted, bool kFaceTest, int kTogether>
[[gnu::always_inline]] inline void parseGroup(const Plan& plan, const States& states, int first,
                                              Parsed& parsed) {
    using Vector = typename S::Vector;
    constexpr int kLanes = S::kLanes;
    LaneState<S, kTogether, kCounted> lanes;
#pragma GCC unroll 8
    for (int v = 0; v < kTogether; ++v) {
        Vector y;  // loaded through a copy, so that the lanes' state can stay in registers
        std::memcpy(&y, states.data() + first + v * kLanes, sizeof(Vector));
        lanes.y[v] = y - plan.base;
        lanes.left[v] = splat<Vector>(plan.length);
        lanes.rolls[v] = Vector{};
        for (auto& deaths : lanes.deaths) {
            deaths[v] = Vector{};
        }
    }
    // While every lane has seven draws or more left for each step to come, no lane can pass its
    // end: the steps need no mask, and count no rolls. A lane's draws follow from where it got
    // to, and its rolls from its draws: one each step, and six more each hit.
    for (std::uint32_t least = leastLeft(lanes); least >= 7 * 8; least = leastLeft(lanes)) {
        const std::uint32_t steps = least / 7;
        Vector from[kTogether];
#pragma GCC unroll 8
        for (int v = 0; v < kTogether; ++v) {
            from[v] = lanes.y[v];
        }
        for (std::uint32_t i = 0; i < steps; ++i) {
            step<S, kRanges, kSaves, kCounted, kFaceTest, kTogether, false>(plan, lanes);
        }
#pragma GCC unroll 8
        for (int v = 0; v < kTogether; ++v) {
            const Vector draws = drawsBetween<S>(plan, from[v], lanes.y[v]);
            // (draws - steps) / 6, exactly: a halving, then the inverse of 3 modulo 2^32.
            lanes.rolls[v] += ((draws - steps) >> 1) * 0xAAAAAAABu;
            lanes.left[v] -= draws;
        }
    }
    while (anyLeft(lanes)) {
        for (int i = 0; i < 8; ++i) {
            step<S, kRanges, kSaves, kCounted, kFaceTest, kTogether, true>(plan, lanes);
        }
    }
#pragma GCC unroll 8
    for (int v = 0; v < kTogether; ++v) {
        const int at = first + v * kLanes;
        const Vector rolls = lanes.rolls[v];
        const Vector overshoot = Vector{} - lanes.left[v];
        std::memcpy(parsed.rolls.data() + at, &rolls, sizeof(Vector));
        std::memcpy(parsed.overshoot.data() + at, &overshoot, sizeof(Vector));
        for (int c = 0; c < std::min(kCounted, plan.counted); ++c) {
            const Vector deaths = lanes.deaths[c][v];
            std::memcpy(parsed.deaths[c].data() + at, &deaths, sizeof(Vector));
        }
    }
}

template <class S, int kRanges, bool kSaves, int kCounted, bool kFaceTest>
[[gnu::always_inline]] inline void parseAs(const Plan& plan, const States& first, Parsed& parsed) {
    constexpr int kTogether = S::together(kCounted);
    constexpr int kGroup = S::kLanes * kTogether;
    static_assert(kSegments % kGroup == 0);
    for (int group = 0; group < kSegments; group += kGroup) {
        parseGroup<S, kRanges, kSaves, kCounted, kFaceTest, kTogether>(plan, first, group, parsed);
    }
}

// Each kind of parse is a function of its own (Form::As), made for the form's vector unit: the
// compiler keeps the lanes of a small function in registers, which it does not in one that
// holds every kind.
template <class Form, bool kSaves, int kCounted, bool kFaceTest>
void parseWithRanges(const Plan& plan, const States& first, Parsed& parsed) {
    switch (plan.ranges) {
        case 0:
            return Form::template As<0, kSaves, kCounted, kFaceTest>(plan, first, parsed);
        case 1:
            return Form::template As<1, kSaves, kCounted, kFaceTest>(plan, first, parsed);
        case 2:
            return Form::template As<2, kSaves, kCounted, kFaceTest>(plan, first, parsed);
        default:
            return Form::template As<3, kSaves, kCounted, kFaceTest>(plan, first, parsed);
    }
}

template <class S>
void parse(const Plan& plan, const States& first, Parsed& parsed) {
    if (plan.counted == 0) {
        parseWithRanges<S, false, 0, false>(plan, first, parsed);
    } else if (plan.counted == 1 && plan.onlyFace && !plan.saves) {
        // Every roll finds the one counted face, and every hit kills: the deaths are the rolls.
        parseWithRanges<S, false, 0, false>(plan, first, parsed);
        parsed.deaths[0] = parsed.rolls;
    } else if (plan.counted == 1 && plan.onlyFace) {
        parseWithRanges<S, true, 1, false>(plan, first, parsed);
    } else if (plan.counted == 1) {
        plan.saves ? parseWithRanges<S, true, 1, true>(plan, first, parsed)
                   : parseWithRanges<S, false, 1, true>(plan, first, parsed);
    } else {
        plan.saves ? parseWithRanges<S, true, 6, true>(plan, first, parsed)
                   : parseWithRanges<S, false, 6, true>(plan, first, parsed);
    }
}

bool everywhere() {
    return true;
}

// Four lanes of 128 bits: SSE2, NEON, SIMD128. NEON's 32 registers hold twice as many vectors.
struct Narrow {
#if defined(__aarch64__)
    using Lanes = Shape<4, 8, 2>;
#else
    using Lanes = Shape<4, 4, 2>;
#endif
    template <int kRanges, bool kSaves, int kCounted, bool kFaceTest>
    [[gnu::noinline]] static void As(const Plan& plan, const States& first, Parsed& parsed) {
        parseAs<Lanes, kRanges, kSaves, kCounted, kFaceTest>(plan, first, parsed);
    }
};

void parseBaseline(const Plan& plan, const States& first, Parsed& parsed) {
    parse<Narrow>(plan, first, parsed);
}

#if NUMENHOLD_X86_VARIANTS
// AVX2's sixteen registers of eight lanes; AVX-512's thirty-two of sixteen.
struct Avx2 {
    using Lanes = Shape<8, 4, 1>;
    template <int kRanges, bool kSaves, int kCounted, bool kFaceTest>
    [[gnu::noinline, gnu::target("avx2")]] static void As(const Plan& plan, const States& first,
                                                          Parsed& parsed) {
        parseAs<Lanes, kRanges, kSaves, kCounted, kFaceTest>(plan, first, parsed);
    }
};

struct Avx512 {
    using Lanes = Shape<16, 8, 2>;
    template <int kRanges, bool kSaves, int kCounted, bool kFaceTest>
    [[gnu::noinline, gnu::target("avx512f")]] static void As(const Plan& plan, const States& first,
                                                             Parsed& parsed) {
        parseAs<Lanes, kRanges, kSaves, kCounted, kFaceTest>(plan, first, parsed);
    }
};

void parseAvx2(const Plan& plan, const States& first, Parsed& parsed) {
    parse<Avx2>(plan, first, parsed);
}

void parseAvx512(const Plan& plan, const States& first, Parsed& parsed) {
    parse<Avx512>(plan, first, parsed);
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

#if defined(NUMENHOLD_TARGET_CLONES)
[[gnu::target("default"), maybe_unused]] void parseWidest(const Plan& plan, const States& first,
                                                          Parsed& parsed) {
    parseBaseline(plan, first, parsed);
}

[[gnu::target("avx2"), maybe_unused]] void parseWidest(const Plan& plan, const States& first,
                                                       Parsed& parsed) {
    parseAvx2(plan, first, parsed);
}

[[gnu::target("avx512f"), maybe_unused]] void parseWidest(const Plan& plan, const States& first,
                                                          Parsed& parsed) {
    parseAvx512(plan, first, parsed);
}
#else
void parseWidest(const Plan& plan, const States& first, Parsed& parsed) {
    for (auto variant = std::rbegin(kVariants);; ++variant) {
        if (variant->runsHere()) {
            return variant->parse(plan, first, parsed);
        }
    }
}
#endif
#else
constexpr Variant kVariants[] = {{"baseline", everywhere, parseBaseline}};

void parseWidest(const Plan& plan, const States& first, Parsed& parsed) {
    parseBaseline(plan, first, parsed);
}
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
    // y = x - base: the step's multiplier * x + increment - base, from y.
    const auto relative = [&](GeneratorStep step) {
        return GeneratorStep{step.multiplier,
                             step.multiplier * plan.base + step.increment - plan.base};
    };
    const GeneratorStep miss = relative(kOneDraw);
    const GeneratorStep hit = relative(stepOver(7));
    plan.missMultiplier = miss.multiplier;
    plan.missIncrement = miss.increment;
    plan.hitMultiplier = hit.multiplier;
    plan.hitIncrement = hit.increment;
    for (std::uint32_t bit = 0; bit < 16; ++bit) {
        const GeneratorStep leap = relative(stepOver(std::uint64_t{1} << bit));
        plan.leapMultiplier[bit] = leap.multiplier;
        plan.leapIncrement[bit] = leap.increment;
    }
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
        // The save draw's state from the hit's: its absolute value, from y.
        const GeneratorStep save = stepOver(saveDraw[face]);
        plan.saveMultiplier[c] = save.multiplier;
        plan.saveIncrement[c] = save.multiplier * plan.base + save.increment;
    }
    // A save s = floorOf(100 * value + 1) kills when s >= 101 - failingSaves, that is when the
    // draw's whole part of 100 * value is m = 100 - failingSaves or more: when its 31 bits are
    // at least ceil(m * 2^31 / 100).
    const std::uint32_t m = 100 - failingSaves;
    plan.saves = m > 0;
    plan.killingSave = static_cast<std::uint32_t>(2 * ((std::uint64_t{m} * kDrawSpan + 99) / 100));
    return plan;
}

void parseSegments(const Plan& plan, const States& first, Parsed& parsed) {
    parseWidest(plan, first, parsed);
}

std::span<const Variant> variants() {
    return kVariants;
}

}  // namespace numenhold::drawSegments
