// The parse's step alone, for the floor beside the plague benchmarks (see parse_floor.hpp).
#include "parse_floor.hpp"

#include "game/plague/draw_segments.hpp"
#include "game/plague/lane_vectors.hpp"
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
template <int kLanes>
[[gnu::always_inline]] inline std::uint32_t parseStepsOnLanes(std::uint64_t laneSteps,
                                                              std::int32_t limit) {
    using Lanes = typename drawSegments::VectorsOf<kLanes>::Unsigned;
    using SignedLanes = typename drawSegments::VectorsOf<kLanes>::Signed;
    Lanes y[kSideBySide];
    std::uint32_t start = 1;  // states spread over the whole range, some in the face
    for (Lanes& vector : y) {
        for (int lane = 0; lane < kLanes; ++lane) {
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
        for (int lane = 0; lane < kLanes; ++lane) {
            sum += y[v][lane];
        }
    }
    return sum;
}

std::uint32_t parseStepsBaseline(std::uint64_t laneSteps, std::int32_t limit) {
    return parseStepsOnLanes<4>(laneSteps, limit);
}

#if defined(NUMENHOLD_TARGET_CLONES) && (defined(__x86_64__) || defined(__i386__))
[[gnu::target("avx2")]] std::uint32_t parseStepsAvx2(std::uint64_t laneSteps, std::int32_t limit) {
    return parseStepsOnLanes<8>(laneSteps, limit);
}

[[gnu::target("avx512f")]] std::uint32_t parseStepsAvx512(std::uint64_t laneSteps,
                                                          std::int32_t limit) {
    return parseStepsOnLanes<16>(laneSteps, limit);
}

constexpr FloorForm kFloorForms[] = {
    {"baseline", drawSegments::everywhere, parseStepsBaseline},
    {"avx2", drawSegments::hasAvx2, parseStepsAvx2},
    {"avx512f", drawSegments::hasAvx512, parseStepsAvx512},
};
#else
constexpr FloorForm kFloorForms[] = {{"baseline", drawSegments::everywhere, parseStepsBaseline}};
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
