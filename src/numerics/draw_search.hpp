// Searching the generator's sequence for draws by their whole part: the next draw whose face
// floorOf(faces * value) is one of a set. Several draws ahead of one state are independent
// multiply-adds, so candidates are formed together, eight at a time, instead of one after the
// other.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "numerics/random.hpp"

namespace numenhold {

// The steps over 1 to 8 draws.
inline constexpr std::array<GeneratorStep, 8> kStepsAhead = [] {
    std::array<GeneratorStep, 8> steps{};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i] = stepOver(i + 1);
    }
    return steps;
}();

struct FaceFound {
    std::uint32_t state;  // the generator state after the draw found
    std::uint32_t draws;  // the draws made up to and including it
    std::uint32_t face;
};

// From a generator state, the first draw whose face (of `faces`, at most 32) is in `wanted`, a
// set of faces as bits (face f is bit f). `wanted` must hold at least one face below `faces`.
inline FaceFound findFace(std::uint32_t state, std::uint32_t faces, std::uint32_t wanted) {
    std::uint32_t draws = 0;
    for (;;) {
        std::array<std::uint32_t, 8> ahead{};
        std::uint32_t hits = 0;
        for (std::uint32_t i = 0; i < 8; ++i) {
            ahead[i] = kStepsAhead[i].apply(state);
            const std::uint32_t face = wholeOfScaledDraw(ahead[i] >> 1, faces);
            hits |= ((wanted >> face) & 1u) << i;
        }
        if (hits != 0) {
            const auto i = static_cast<std::uint32_t>(std::countr_zero(hits));
            return {ahead[i], draws + i + 1, wholeOfScaledDraw(ahead[i] >> 1, faces)};
        }
        state = ahead[7];
        draws += 8;
    }
}

}  // namespace numenhold
