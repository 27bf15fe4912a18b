#include "game/plague/draw_segments.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>

#include "game/plague/lane_vectors.hpp"
#include "numerics/random.hpp"

// On x86 the parse is made for AVX-512, AVX2 and the SSE2 baseline, each with the vectors and
// the number of them side by side that suit it. Where the loader has indirect functions the
// compiler's function multiversioning picks the widest the machine runs when the program loads;
// elsewhere (MinGW) each parse asks the processor. Other machines have one form: NEON on 64-bit
// ARM, SIMD128 in WebAssembly.
//
// In WebAssembly the lanes are SIMD128 vectors only with -msimd128 (cmake/web.cmake); without it
// the compiler takes every vector apart into plain numbers, and the page's plagues run three
// times slower with the same results, which no test of the results would notice.
#if defined(__wasm__) && !defined(__wasm_simd128__)
#error "the plague's parse in WebAssembly needs -msimd128"
#endif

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

// How one form parses: lanes per vector, the vector registers it has, whether it blends by a
// mask in one instruction, and whether its instructions take an operand from memory (x86's do).
template <int kLanesPerVector, int kRegisters, bool kBlendsByMask, bool kOperandsFromMemory>
struct Shape {
    static constexpr int kLanes = kLanesPerVector;
    static constexpr bool kBlends = kBlendsByMask;
    using Vector = typename VectorsOf<kLanesPerVector>::Unsigned;
    using SignedVector = typename VectorsOf<kLanesPerVector>::Signed;
    // Vectors side by side, up to eight, to hide the multiplier's latency: as many as keep
    // each one's state and counters, and the constants, in registers. Where an instruction
    // takes an operand from memory, the counters and the constants can stay there instead:
    // they cost a load each, which runs beside the arithmetic, while the states' chain of
    // multiplications is what sets the pace; then only the states and a value or two in
    // flight for each need registers.
    static constexpr int together(int counters) {
        int vectors = 8;
        while (vectors > 1 && vectors * (1 + counters) + 6 + 2 * counters > kRegisters) {
            vectors /= 2;
        }
        int fromMemory = kOperandsFromMemory ? 8 : 1;
        while (fromMemory > 1 && 2 * fromMemory + 4 > kRegisters) {
            fromMemory /= 2;
        }
        return std::max(vectors, fromMemory);
    }
};

template <class Vector>
[[gnu::always_inline]] inline Vector splat(std::uint32_t value) {
    return Vector{} + value;
}

// Comparisons give -1 in the lanes where they hold: a mask. The lanes' states are kept as
// signed numbers (see Plan), whose comparison every vector unit makes in one instruction.
template <class S>
[[gnu::always_inline]] inline typename S::Vector below(typename S::Vector a, std::uint32_t limit) {
    using Signed = typename S::SignedVector;
    return reinterpret_cast<typename S::Vector>(reinterpret_cast<Signed>(a) <
                                                Signed{} + static_cast<std::int32_t>(limit));
}

// A limit above the least signed number (the plan's thresholds and its killing save are): as
// "more than the number below it", which x86's vector units compare in one instruction and
// "at least" in two.
template <class S>
[[gnu::always_inline]] inline typename S::Vector atLeast(typename S::Vector a,
                                                         std::uint32_t limit) {
    using Signed = typename S::SignedVector;
    return reinterpret_cast<typename S::Vector>(reinterpret_cast<Signed>(a) >
                                                Signed{} + static_cast<std::int32_t>(limit - 1));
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

// By a mask: `ifSet` where it is set, `otherwise` elsewhere.
template <class Vector>
[[gnu::always_inline]] inline Vector select(Vector mask, Vector ifSet, Vector otherwise) {
    return otherwise ^ (mask & (ifSet ^ otherwise));
}

// The same for two constants, with their difference at hand: an AND and an addition, which in
// SSE2 and in WebAssembly is less than a bitwise select.
template <class Vector>
[[gnu::always_inline]] inline Vector pick(Vector mask, std::uint32_t ifSet,
                                          std::uint32_t otherwise) {
    return (mask & (ifSet - otherwise)) + otherwise;
}

// How a kind of parse counts the deaths, without branches, on counters fixed when it is compiled
// so that they stay in registers:
// - from thresholds: every counted hit kills (no save is looked at), and each counter counts
//   the hits from a threshold of the state on; a face's deaths are the difference of two counts;
// - on their faces: each counter's hits on its own face whose save draws fail. (Where only one
//   face is wanted its test is not needed, but leaving it out saves no measurable time.)
enum class Deaths { kFromThresholds, kOnTheirFaces };

// One kind of parse: the runs of wanted faces it tests (0 when every face is wanted), and how
// many counters count the deaths in which way.
template <int kRangesTested, Deaths kDeathsCounted, int kCounters>
struct Kind {
    static constexpr int kRanges = kRangesTested;
    static constexpr int kCounted = kCounters;
    static constexpr bool kSaves = kDeathsCounted == Deaths::kOnTheirFaces;
    static constexpr bool kAbove = kDeathsCounted == Deaths::kFromThresholds;
};

// Everything a group of kTogether vectors keeps while it parses; kCounted is its number of
// counters (of deaths on a face, or of hits from a threshold on), fixed so that they stay in
// registers.
template <class S, int kTogether, int kCounted>
struct LaneState {
    using Vector = typename S::Vector;
    Vector y[kTogether];     // the state of the draw looked at next, as the plan's y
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
        Vector hit = below<S>(y, plan.limit[0]);
#pragma GCC unroll 8
        for (int r = 1; r < kRanges; ++r) {
            hit |= below<S>(y - plan.offset[r], plan.limit[r]);
        }
        return hit;
    }
}

// A lane's next state: one draw on where it misses, seven where it hits. Where the vector unit
// blends by a mask in one instruction (AVX2, AVX-512, NEON, SIMD128), the steps that run most
// choose with the vectors' `?:`; the masked steps never do, as compilers make scalar code of
// some of them.
template <class S, bool kMasked>
[[gnu::always_inline]] inline typename S::Vector moveOn(const Plan& plan, typename S::Vector hit,
                                                        typename S::Vector y) {
    using Vector = typename S::Vector;
    if constexpr (S::kBlends && !kMasked) {
        // (A mask's sign is all of it, and a blend by sign needs no comparison first.)
        const auto hits = reinterpret_cast<typename S::SignedVector>(hit) < 0;
        return (hits ? splat<Vector>(plan.hitMultiplier) : splat<Vector>(plan.missMultiplier)) * y +
               (hits ? splat<Vector>(plan.hitIncrement) : splat<Vector>(plan.missIncrement));
    } else {
        return pick(hit, plan.hitMultiplier, plan.missMultiplier) * y +
               pick(hit, plan.hitIncrement, plan.missIncrement);
    }
}

// One step of every lane: look at a draw, count its death, move on one draw or seven. With
// kMasked, a lane already past its segment's end moves on too but counts nothing, and the
// lanes count their rolls and the draws left; without, the caller works both out afterwards
// from where the lanes got to.
template <class S, class K, int kTogether, bool kMasked>
[[gnu::always_inline]] inline void step(const Plan& plan,
                                        LaneState<S, kTogether, K::kCounted>& lanes) {
    using Vector = typename S::Vector;
#pragma GCC unroll 8
    for (int v = 0; v < kTogether; ++v) {
        const Vector y = lanes.y[v];
        Vector hit = wanted<S, K::kRanges>(plan, y);
        Vector active{};
        if constexpr (kMasked) {
            active = positive<S>(lanes.left[v]);
            hit &= active;
        }
#pragma GCC unroll 8
        for (int c = 0; c < K::kCounted; ++c) {
            // Without branches: a counter the plan does not use has an empty range, and one
            // that counts hits from a threshold on is read only if the plan uses it.
            Vector dies = hit;
            if constexpr (K::kAbove) {
                dies &= atLeast<S>(y, plan.threshold[c]);
            }
            if constexpr (K::kSaves) {
                dies &= below<S>(y - plan.faceOffset[c], plan.faceLimit[c]);
                const Vector save = plan.saveMultiplier[c] * y + plan.saveIncrement[c];
                dies &= atLeast<S>(save, plan.killingSave);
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
static_assert(kLongestSegment + 7 < 0x10000u, "a lane's draws must stay below 2^16");

template <class S>
[[gnu::always_inline]] inline typename S::Vector drawsBetween(const Plan& plan,
                                                              typename S::Vector from,
                                                              typename S::Vector to) {
    using Vector = typename S::Vector;
    Vector draws{};
#pragma GCC unroll 1
    for (std::uint32_t bit = 0; bit < 16; ++bit) {
        const Vector apart = differs((from ^ to) & (1u << bit), Vector{});
        from = select(apart, plan.leapMultiplier[bit] * from + plan.leapIncrement[bit], from);
        draws |= apart & (1u << bit);
    }
    return draws;
}

// The fewest and the most draws left in any lane: the vectors' lanes put together first, then
// the lanes of that one vector.
template <class S, int kTogether, int kCounted>
[[gnu::always_inline]] inline std::uint32_t leastLeft(
    const LaneState<S, kTogether, kCounted>& lanes) {
    using Signed = typename S::SignedVector;
    Signed least = reinterpret_cast<Signed>(lanes.left[0]);
#pragma GCC unroll 8
    for (int v = 1; v < kTogether; ++v) {
        const Signed left = reinterpret_cast<Signed>(lanes.left[v]);
        least = left < least ? left : least;
    }
    std::int32_t fewest = least[0];
    for (int lane = 1; lane < S::kLanes; ++lane) {
        fewest = std::min(fewest, static_cast<std::int32_t>(least[lane]));
    }
    return fewest > 0 ? static_cast<std::uint32_t>(fewest) : 0;
}

template <class S, int kTogether, int kCounted>
[[gnu::always_inline]] inline bool anyLeft(const LaneState<S, kTogether, kCounted>& lanes) {
    using Signed = typename S::SignedVector;
    Signed most = reinterpret_cast<Signed>(lanes.left[0]);
#pragma GCC unroll 8
    for (int v = 1; v < kTogether; ++v) {
        const Signed left = reinterpret_cast<Signed>(lanes.left[v]);
        most = left > most ? left : most;
    }
    for (int lane = 0; lane < S::kLanes; ++lane) {
        if (most[lane] > 0) {
            return true;
        }
    }
    return false;
}

// Where a face's count of hits from a threshold on is kept among a lane's counts: past the
// plan's thresholds it is the count of none. (Plain code, not a lambda: a lambda's body does not
// take the vector unit of the function around it, and where it is not inlined, at -O0, a vector
// it returned would cross between the two forms.)
template <int kCounted>
[[gnu::always_inline]] inline int countIndex(const Plan& plan, int threshold) {
    return threshold > plan.thresholds ? kCounted + 1 : threshold;
}

// The vectors from lane `first` on, kTogether of them.
template <class S, class K, int kTogether>
[[gnu::always_inline]] inline void parseGroup(const Plan& plan, const States& states, int first,
                                              Parsed& parsed) {
    using Vector = typename S::Vector;
    constexpr int kLanes = S::kLanes;
    constexpr int kCounted = K::kCounted;
    LaneState<S, kTogether, kCounted> lanes;
#pragma GCC unroll 8
    for (int v = 0; v < kTogether; ++v) {
        Vector y;  // loaded through a copy, so that the lanes' state can stay in registers
        std::memcpy(&y, states.data() + first + v * kLanes, sizeof(Vector));
        lanes.y[v] = y - plan.origin;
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
            step<S, K, kTogether, false>(plan, lanes);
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
#pragma GCC unroll 1
        for (int i = 0; i < 8; ++i) {
            step<S, K, kTogether, true>(plan, lanes);
        }
    }
#pragma GCC unroll 8
    for (int v = 0; v < kTogether; ++v) {
        const int at = first + v * kLanes;
        const Vector rolls = lanes.rolls[v];
        const Vector overshoot = Vector{} - lanes.left[v];
        std::memcpy(parsed.rolls.data() + at, &rolls, sizeof(Vector));
        std::memcpy(parsed.overshoot.data() + at, &overshoot, sizeof(Vector));
        if constexpr (K::kAbove) {
            // Counts of hits from a threshold on: all of them (the rolls), each counter's, none.
            Vector counts[kCounted + 2];
            counts[0] = rolls;
#pragma GCC unroll 8
            for (int c = 0; c < kCounted; ++c) {
                counts[c + 1] = lanes.deaths[c][v];
            }
            counts[kCounted + 1] = Vector{};
            for (int c = 0; c < plan.counted; ++c) {
                const Vector deaths = counts[countIndex<kCounted>(plan, plan.fromCount[c])] -
                                      counts[countIndex<kCounted>(plan, plan.toCount[c])];
                std::memcpy(parsed.deaths[c].data() + at, &deaths, sizeof(Vector));
            }
        } else {
            for (int c = 0; c < std::min(kCounted, plan.counted); ++c) {
                const Vector deaths = lanes.deaths[c][v];
                std::memcpy(parsed.deaths[c].data() + at, &deaths, sizeof(Vector));
            }
        }
    }
}

template <class S, class K>
[[gnu::always_inline]] inline void parseAs(const Plan& plan, const States& first, Parsed& parsed) {
    constexpr int kTogether = S::together(K::kCounted);
    constexpr int kGroup = S::kLanes * kTogether;
    static_assert(kSegments % kGroup == 0);
    for (int group = 0; group < kSegments; group += kGroup) {
        parseGroup<S, K, kTogether>(plan, first, group, parsed);
    }
}

// Each kind of parse is a function of its own (Form::As), made for the form's vector unit: the
// compiler keeps the lanes of a small function in registers, which it does not in one that
// holds every kind. It is called through a table, so that no optimizer (Binaryen's, when it
// puts the WebAssembly together) makes the kinds one function again: the browser compiles a
// function for speed only when it has run for a while, and one that held every kind would take
// it longer than a turn.
template <class Form, Deaths kDeaths, int kCounters>
void parseWithRanges(const Plan& plan, const States& first, Parsed& parsed) {
    using Parse = void (*)(const Plan&, const States&, Parsed&);
    static constexpr Parse kByRanges[] = {
        &Form::template As<Kind<0, kDeaths, kCounters>>,
        &Form::template As<Kind<1, kDeaths, kCounters>>,
        &Form::template As<Kind<2, kDeaths, kCounters>>,
        &Form::template As<Kind<3, kDeaths, kCounters>>,
    };
    kByRanges[std::clamp(plan.ranges, 0, 3)](plan, first, parsed);
}

template <class Form>
void parse(const Plan& plan, const States& first, Parsed& parsed) {
    if (!plan.saves || plan.counted == 0) {
        // Every counted hit kills (if any is counted): the deaths on a face are the hits from
        // its first state on less those from the next wanted face's on.
        switch (plan.thresholds) {
            case 0:
                return parseWithRanges<Form, Deaths::kFromThresholds, 0>(plan, first, parsed);
            case 1:
                return parseWithRanges<Form, Deaths::kFromThresholds, 1>(plan, first, parsed);
            case 2:
                return parseWithRanges<Form, Deaths::kFromThresholds, 2>(plan, first, parsed);
            default:
                return parseWithRanges<Form, Deaths::kFromThresholds, 5>(plan, first, parsed);
        }
    }
    if (plan.counted == 1) {
        parseWithRanges<Form, Deaths::kOnTheirFaces, 1>(plan, first, parsed);
    } else {
        parseWithRanges<Form, Deaths::kOnTheirFaces, 6>(plan, first, parsed);
    }
}

// Four lanes of 128 bits: SSE2, NEON, SIMD128; NEON has 32 registers, NEON and SIMD128 select
// bitwise in one instruction, and SSE2 takes an operand from memory.
struct Narrow {
#if defined(__aarch64__)
    using Lanes = Shape<4, 32, true, false>;
#elif defined(__wasm__)
    using Lanes = Shape<4, 16, true, false>;  // a bitwise select is one instruction
#else
    using Lanes = Shape<4, 16, false, NUMENHOLD_X86_VARIANTS == 1>;
#endif
    template <class K>
    [[gnu::noinline]] static void As(const Plan& plan, const States& first, Parsed& parsed) {
        parseAs<Lanes, K>(plan, first, parsed);
    }
};

void parseBaseline(const Plan& plan, const States& first, Parsed& parsed) {
    parse<Narrow>(plan, first, parsed);
}

#if NUMENHOLD_X86_VARIANTS
// AVX2: sixteen registers of eight lanes; AVX-512: thirty-two of sixteen.
struct Avx2 {
    using Lanes = Shape<8, 16, true, true>;
    template <class K>
    [[gnu::noinline, gnu::target("avx2")]] static void As(const Plan& plan, const States& first,
                                                          Parsed& parsed) {
        parseAs<Lanes, K>(plan, first, parsed);
    }
};

struct Avx512 {
    using Lanes = Shape<16, 32, true, true>;
    template <class K>
    [[gnu::noinline, gnu::target("avx512f")]] static void As(const Plan& plan, const States& first,
                                                             Parsed& parsed) {
        parseAs<Lanes, K>(plan, first, parsed);
    }
};

void parseAvx2(const Plan& plan, const States& first, Parsed& parsed) {
    parse<Avx2>(plan, first, parsed);
}

void parseAvx512(const Plan& plan, const States& first, Parsed& parsed) {
    parse<Avx512>(plan, first, parsed);
}

constexpr Variant kVariants[] = {
    {"baseline", everywhere, parseBaseline},
    {"avx2", hasAvx2, parseAvx2},
    {"avx512f", hasAvx512, parseAvx512},
};

#if !defined(NUMENHOLD_TARGET_CLONES)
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

#if NUMENHOLD_X86_VARIANTS && defined(NUMENHOLD_TARGET_CLONES)
// The widest form this machine runs, picked by the compiler's function multiversioning when the
// program loads. (Outside the unnamed namespace: compilers take the forms of an internal
// function that nothing names directly for unused.)
[[gnu::target("default")]] void parseWidest(const Plan& plan, const States& first, Parsed& parsed) {
    parseBaseline(plan, first, parsed);
}

[[gnu::target("avx2")]] void parseWidest(const Plan& plan, const States& first, Parsed& parsed) {
    parseAvx2(plan, first, parsed);
}

[[gnu::target("avx512f")]] void parseWidest(const Plan& plan, const States& first, Parsed& parsed) {
    parseAvx512(plan, first, parsed);
}
#endif

void parseSegments(const Plan& plan, const States& first, Parsed& parsed) {
    parseWidest(plan, first, parsed);
}

std::span<const Variant> variants() {
    return kVariants;
}

}  // namespace numenhold::drawSegments
