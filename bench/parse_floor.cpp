// The parse's step alone, for the floor beside the plague benchmarks (see parse_floor.hpp).
#include "parse_floor.hpp"

#include "numerics/draw_segments.hpp"
#include "numerics/random.hpp"

namespace numenhold {
namespace {

// Wider than the baseline's registers, which the compiler notes; they are never passed to a
// function.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wunknown-warning-option"
#endif
#pragma GCC diagnostic ignored "-Wpsabi"
using Lanes = std::uint32_t __attribute__((vector_size(64)));
constexpr std::uint64_t kLanes = 16;
constexpr int kSideBySide = 8;
constexpr GeneratorStep kSevenDraws = stepOver(7);

}  // namespace

#if defined(NUMENHOLD_TARGET_CLONES) && (defined(__x86_64__) || defined(__i386__))
[[gnu::target_clones("avx512f", "avx2", "default")]]
#endif
std::uint32_t
bareParseSteps(std::uint64_t laneSteps, std::int32_t limit) {
    using SignedLanes = std::int32_t __attribute__((vector_size(64)));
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

std::int32_t oneFaceLimit() {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(drawSegments::faceStart(1)) +
                                     0x80000000u);
}

}  // namespace numenhold
