// The parse's step alone, for the floor beside the plague benchmarks (see parse_floor.hpp).
#include "parse_floor.hpp"

#include "game/plague/draw_segments.hpp"
#include "numerics/random.hpp"

namespace numenhold {
namespace {

// Wider than the baseline's registers, which the compiler notes; they are never passed to a
// function.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wunknown-warning-option"
#endif
#pragma GCC diagnostic ignored "-Wpsabi"
constexpr int kSideBySide = 8;
constexpr GeneratorStep kSevenDraws = stepOver(7);

// The step loop on vectors of kLanes lanes, eight side by side, inlined into each form so that
// its vectors never cross a call. Each form takes the width of its own registers, as the
// parse does: sixteen lanes for AVX-512 (and the form the machine picks), eight for AVX2, four
// for the baseline.
template <std::uint64_t kLanes>
struct VectorsOf;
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

template <std::uint64_t kLanes>
[[gnu::always_inline]] inline std::uint32_t parseStepsOnLanes(std::uint64_t laneSteps,
                                                              std::int32_t limit) {
    using Lanes = typename VectorsOf<kLanes>::Unsigned;
    using SignedLanes = typename VectorsOf<kLanes>::Signed;
    Lanes y[kSideBySide];
    std::uint32_t start = 1;  // states spread over the whole range, some in the face
    for (Lanes& vector : y) {
        for (std::uint64_t lane = 0; lane < kLanes; ++lane) {
            vector[lane] = start++ * 2654435761u;
        }
    }
    for (std::uint64_t i = 0; i < laneSteps / kLanes / kSideBySide; ++i) {
#pragma GCC unroll 8
        for (int v = 0; v < kSideBySide; ++v) {
            const auto hit = reinterpret_cast<SignedLanes>(y[v]) < limit;
            y[v] = (hit ? Lanes{} + kSevenDraws.multiplier : Lanes{} + kOneDraw.multiplier) * y[v] +
                   (hit ? Lanes{} + kSevenDraws.increment : Lanes{} + kOneDraw.increment);
        }
    }
    std::uint32_t sum = 0;
    for (int v = 0; v < kSideBySide; ++v) {
        for (std::uint64_t lane = 0; lane < kLanes; ++lane) {
            sum += y[v][lane];
        }
    }
    return sum;
}

std::uint32_t parseStepsBaseline(std::uint64_t laneSteps, std::int32_t limit) {
    return parseStepsOnLanes<4>(laneSteps, limit);
}

bool everywhere() {
    return true;
}

#if defined(NUMENHOLD_TARGET_CLONES) && (defined(__x86_64__) || defined(__i386__))
[[gnu::target("avx2")]] std::uint32_t parseStepsAvx2(std::uint64_t laneSteps, std::int32_t limit) {
    return parseStepsOnLanes<8>(laneSteps, limit);
}

[[gnu::target("avx512f")]] std::uint32_t parseStepsAvx512(std::uint64_t laneSteps,
                                                          std::int32_t limit) {
    return parseStepsOnLanes<16>(laneSteps, limit);
}

bool hasAvx2() {
    return __builtin_cpu_supports("avx2");
}

bool hasAvx512() {
    return __builtin_cpu_supports("avx512f");
}

constexpr FloorForm kFloorForms[] = {
    {"baseline", everywhere, parseStepsBaseline},
    {"avx2", hasAvx2, parseStepsAvx2},
    {"avx512f", hasAvx512, parseStepsAvx512},
};
#else
constexpr FloorForm kFloorForms[] = {{"baseline", everywhere, parseStepsBaseline}};
#endif

}  // namespace

#if defined(NUMENHOLD_TARGET_CLONES) && (defined(__x86_64__) || defined(__i386__))
[[gnu::target_clones("avx512f", "avx2", "default")]]
#endif
std::uint32_t
bareParseSteps(std::uint64_t laneSteps, std::int32_t limit) {
    return parseStepsOnLanes<16>(laneSteps, limit);
}

std::span<const FloorForm> parseFloorForms() {
    return kFloorForms;
}

std::int32_t oneFaceLimit() {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(drawSegments::faceStart(1)) +
                                     0x80000000u);
}

}  // namespace numenhold
