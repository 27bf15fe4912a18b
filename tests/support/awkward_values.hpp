// Values for holding the fast forms of the counting loops and draw loops against their literal
// steps: whole and fractional, negative, tiny, huge, near 2^23, 2^24 and 2^25 and at FMAX, and
// the generator wrapped so that every draw is made one by one.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <random>

#include "numerics/numbers.hpp"
#include "numerics/random.hpp"
#include "support/literal_draws.hpp"

namespace numenhold::testing {

class AwkwardValues {
  public:
    explicit AwkwardValues(std::uint64_t seed) : engine_(seed) {}

    int pick(int low, int high) { return std::uniform_int_distribution<int>{low, high}(engine_); }
    bool chance(int percent) { return pick(0, 99) < percent; }

    float small() { return static_cast<float>(pick(-3, 40)) + fraction(); }

    float fraction() {
        constexpr float kFractions[] = {0,     0,      0,      0.5f,     0.25f,
                                        0.75f, 0.125f, 0.375f, 0x1p-10f, 0x1p-20f};
        return kFractions[pick(0, 9)];
    }

    // Within a few steps of 2^23, 2^24 or 2^25, rounded to single as a field would hold it.
    float nearPowerOfTwo() {
        const Extended power = Extended(std::int64_t{1} << pick(23, 25));
        const Extended offset = Extended(pick(-40, 40)) + fraction();
        const float value = store(power + offset);
        return chance(20) ? -value : value;
    }

    float huge() {
        constexpr float kHuge[] = {1e30f, FLT_MAX, 3e38f, 0x1p26f, 1e10f, 0x1p24f + 2};
        const float value = kHuge[pick(0, 5)];
        return chance(20) ? -value : value;
    }

    float tiny() {
        constexpr float kTiny[] = {1e-30f, 1e-45f, 1e-10f, 0x1p-20f};
        const float value = kTiny[pick(0, 3)];
        return chance(30) ? -value : value;
    }

    float medium() { return static_cast<float>(pick(-2000, 20000)) + fraction(); }

    // Any of the kinds above, the small ones most often.
    float next() {
        switch (pick(0, 9)) {
            case 0:
                return nearPowerOfTwo();
            case 1:
                return huge();
            case 2:
                return tiny();
            case 3:
            case 4:
                return medium();
            default:
                return small();
        }
    }

    // One of the kinds whose steps stay few: no huge values and nothing near the powers.
    float modest() {
        switch (pick(0, 5)) {
            case 0:
                return tiny();
            case 1:
                return medium();
            default:
                return small();
        }
    }

  private:
    std::mt19937_64 engine_;
};

// What the literal steps of a loop might have to walk: the smaller of the distances the loop's
// driving value and its counts can travel (a value that a step of one no longer moves travels
// nowhere). Cases beyond a bound are left to the explicit worst cases.
inline double travel(float value) {
    const double magnitude = std::fabs(static_cast<double>(value));
    return magnitude >= 0x1p25 ? 0 : magnitude;
}

}  // namespace numenhold::testing
