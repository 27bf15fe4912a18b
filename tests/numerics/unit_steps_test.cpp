#include "numerics/unit_steps.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cstdint>

#include "support/awkward_values.hpp"

namespace numenhold {
namespace {

float literalSteps(float x, UnitStep step, std::uint64_t n) {
    for (std::uint64_t i = 0; i < n; ++i) {
        x = unitStep(x, step);
    }
    return x;
}

void expectSameBits(float fast, float literal, float start, UnitStep step, std::uint64_t n) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(fast), std::bit_cast<std::uint32_t>(literal))
        << start << (step == UnitStep::kUp ? " up " : " down ") << n << " steps: " << fast
        << " against " << literal;
}

TEST(UnitSteps, ExactRunsEndWhereTheSpacingNoLongerDividesTheFraction) {
    struct Case {
        float x;
        UnitStep step;
        std::uint64_t exact;
    };
    const Case cases[] = {
        {0, UnitStep::kUp, 16777215},  // whole numbers up to 2^24 - 1
        {-5, UnitStep::kDown, 16777210},
        {0.5f, UnitStep::kUp, 8388607},            // to 8388607.5, the last half below 2^23
        {-0.5f, UnitStep::kUp, 8388608},           // through 0.5 to 8388607.5
        {0.25f, UnitStep::kDown, 4194304},         // down to -4194303.75
        {16777216, UnitStep::kUp, kEndlessSteps},  // 2^24 + 1 rounds back to 2^24
        {16777216, UnitStep::kDown, 0},            // 2^24 - 1 is exact, but past the run's end
        {16777218, UnitStep::kDown, 0},            // rounds to 2^24: a change, not a run
        {FLT_MAX, UnitStep::kDown, kEndlessSteps},
        {1e-30f, UnitStep::kUp, 0},  // 1 + 1e-30 rounds
    };
    for (const Case& c : cases) {
        EXPECT_EQ(exactUnitSteps(c.x, c.step), c.exact) << c.x;
    }
}

TEST(UnitSteps, ManyStepsAtOnceMatchTheLiteralSteps) {
    testing::AwkwardValues values{3};
    for (int i = 0; i < 20000; ++i) {
        const float x = values.next();
        const UnitStep step = values.chance(50) ? UnitStep::kUp : UnitStep::kDown;
        const auto n = static_cast<std::uint64_t>(values.chance(80) ? values.pick(0, 100)
                                                                    : values.pick(0, 3000));
        expectSameBits(afterUnitSteps(x, step, n), literalSteps(x, step, n), x, step, n);
    }
}

TEST(UnitSteps, RunsAcrossThePowersOfTwoMatchTheLiteralSteps) {
    // Walks that cross 2^23, 2^24 or 0 on the way, with and without a fraction.
    const float starts[] = {8388600.5f, -8388600.5f, 8388000, 16777000, -16777000,
                            16777218,   0.75f,       -3.125f, 33554000, 1e-40f};
    for (float x : starts) {
        for (UnitStep step : {UnitStep::kUp, UnitStep::kDown}) {
            for (std::uint64_t n : {1u, 700u, 100000u}) {
                expectSameBits(afterUnitSteps(x, step, n), literalSteps(x, step, n), x, step, n);
            }
        }
    }
    // Long ones: a half from 0 up past 2^23, and whole numbers down from near 2^24 through
    // 2^23 and from a half below 0 down past -2^23.
    struct Walk {
        float x;
        UnitStep step;
        std::uint64_t n;
    };
    for (const Walk& walk :
         {Walk{0.75f, UnitStep::kUp, 8400000}, Walk{16777000, UnitStep::kDown, 9000000},
          Walk{-0.5f, UnitStep::kDown, 8400000}}) {
        expectSameBits(afterUnitSteps(walk.x, walk.step, walk.n),
                       literalSteps(walk.x, walk.step, walk.n), walk.x, walk.step, walk.n);
    }
}

}  // namespace
}  // namespace numenhold
