// Every compiled form of the segment parse that this machine runs, against rolls made from the
// draws one by one: for each segment, a roll begins at its first draw, a miss takes one draw, a
// hit its victim draw and six save draws, and a death is a hit on a counted face whose own save
// draw fails.
#include "game/plague/draw_segments.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "numerics/random.hpp"

namespace numenhold {
namespace {

using drawSegments::kSegments;

// The save draw of each face, as the plague makes them: by occupation number 1, 2, 4, 3, 5, 6.
constexpr std::array<std::uint32_t, 6> kSaveDraw{1, 2, 4, 3, 5, 6};

struct LiteralSegment {
    std::uint32_t rolls = 0;
    std::uint32_t overshoot = 0;
    std::array<std::uint32_t, 6> deaths{};
};

LiteralSegment literalSegment(std::uint32_t before, std::uint32_t length, std::uint32_t wanted,
                              std::uint32_t counted, std::uint32_t failingSaves) {
    LiteralSegment segment;
    Generator generator(before);
    std::uint32_t draw = 0;
    while (draw < length) {
        const std::uint32_t face = wholeOfScaledDraw(generator.nextBits(), 6);
        ++draw;
        if ((wanted >> face & 1u) == 0) {
            continue;
        }
        ++segment.rolls;
        for (std::uint32_t save = 1; save <= 6; ++save) {
            const std::uint32_t s = wholeOfScaledDraw(generator.nextBits(), 100) + 1;
            if (save == kSaveDraw[face] && (counted >> face & 1u) != 0 && s >= 101 - failingSaves) {
                ++segment.deaths[face];
            }
        }
        draw += 6;
    }
    segment.overshoot = draw - length;
    return segment;
}

struct Shape {
    std::uint32_t wanted;
    std::uint32_t counted;
    std::uint32_t failingSaves;
    std::uint32_t length;
    std::uint32_t start;
};

void expectTheLiteralSegments(const drawSegments::Variant& variant, const Shape& shape) {
    const drawSegments::Plan plan = drawSegments::makePlan(shape.wanted, shape.counted, kSaveDraw,
                                                           shape.failingSaves, shape.length);
    const GeneratorStep segment = stepOver(shape.length);
    drawSegments::States first{};
    std::array<std::uint32_t, kSegments> before{};
    std::uint32_t state = shape.start;
    for (int k = 0; k < kSegments; ++k) {
        before[k] = state;
        first[k] = kOneDraw.apply(state);
        state = segment.apply(state);
    }
    drawSegments::Parsed parsed;
    variant.parse(plan, first, parsed);
    for (int k = 0; k < kSegments; ++k) {
        const LiteralSegment literal = literalSegment(before[k], shape.length, shape.wanted,
                                                      shape.counted, shape.failingSaves);
        const std::string where =
            std::string(variant.name) + " wanted " + std::to_string(shape.wanted) + " counted " +
            std::to_string(shape.counted) + " failing " + std::to_string(shape.failingSaves) +
            " length " + std::to_string(shape.length) + " segment " + std::to_string(k);
        ASSERT_EQ(parsed.rolls[k], literal.rolls) << where;
        ASSERT_EQ(parsed.overshoot[k], literal.overshoot) << where;
        for (int c = 0; c < plan.counted; ++c) {
            ASSERT_EQ(parsed.deaths[c][k], literal.deaths[plan.countedFace[c]]) << where;
        }
    }
}

std::vector<Shape> shapes() {
    std::vector<Shape> all;
    // Every set of wanted faces, with no deaths counted, with deaths on every wanted face, on the
    // lowest and on all but the lowest (whose counts start past a face boundary), each with
    // saves that always fail and with saves that fail now and then; in short segments and in
    // segments whose length is no multiple of seven.
    for (std::uint32_t wanted = 1; wanted < 64; ++wanted) {
        const std::uint32_t lowest = wanted & (0u - wanted);
        for (std::uint32_t counted : {0u, wanted, lowest, wanted & ~lowest}) {
            for (std::uint32_t failing : {100u, 41u, 1u}) {
                for (std::uint32_t length : {224u, 2101u}) {
                    all.push_back(
                        {wanted, counted, failing, length, wanted * 2654435761u + length});
                }
            }
        }
    }
    // The longest segments, for a few sets.
    for (std::uint32_t wanted : {1u, 0x3Fu, 0x2Bu, 0x1Eu}) {
        for (std::uint32_t counted : {0u, wanted}) {
            all.push_back({wanted, counted, 60, drawSegments::kLongestSegment, 977u * wanted});
        }
    }
    return all;
}

TEST(DrawSegments, EveryCompiledFormParsesAsTheLiteralRolls) {
    const std::vector<Shape> table = shapes();
    int ran = 0;
    for (const drawSegments::Variant& variant : drawSegments::variants()) {
        if (!variant.runsHere()) {
            continue;
        }
        ++ran;
        for (const Shape& shape : table) {
            expectTheLiteralSegments(variant, shape);
            if (HasFatalFailure()) {
                return;
            }
        }
    }
    EXPECT_GE(ran, 1);
}

}  // namespace
}  // namespace numenhold
