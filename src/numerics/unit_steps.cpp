#include "numerics/unit_steps.hpp"

#include <bit>

namespace numenhold {

std::uint64_t exactUnitSteps(float x, UnitStep step) {
    if (unitStep(x, step) == x) {
        return kEndlessSteps;
    }
    // x = sign * whole * 2^exponent, with an odd whole unless x is 0.
    const std::uint32_t bits = bitCast<std::uint32_t>(x);
    const int biased = static_cast<int>((bits >> 23) & 0xFFu);
    std::uint32_t whole = bits & 0x7FFFFFu;
    int exponent = -149;
    if (biased != 0) {
        whole |= 0x800000u;
        exponent = biased - 150;
    }
    std::int64_t units = 0;        // x in units of its spacing g (g = 1 for a whole x)
    std::int64_t unitsPerOne = 1;  // 1 in units of g
    if (whole != 0) {
        const int zeros = std::countr_zero(whole);
        whole >>= zeros;
        exponent += zeros;
        if (exponent >= 0) {
            if (exponent >= 24 || (std::int64_t{whole} << exponent) >= (std::int64_t{1} << 24)) {
                return 0;  // a whole number of 2^24 or more: the literal step decides
            }
            units = std::int64_t{whole} << exponent;
        } else {
            if (-exponent > 25) {
                return 0;  // finer than 2^-25: no step of one keeps the fraction
            }
            units = whole;
            unitsPerOne = std::int64_t{1} << -exponent;
        }
        if ((bits >> 31) != 0) {
            units = -units;
        }
    }
    // Every value x + i * step is a multiple of g; it is a single while its magnitude is below
    // 2^24 units. The values run one way, so the last one decides.
    constexpr std::int64_t kLimit = std::int64_t{1} << 24;
    const std::int64_t room = step == UnitStep::kUp ? kLimit - 1 - units : units + kLimit - 1;
    return static_cast<std::uint64_t>(room / unitsPerOne);
}

float afterUnitSteps(float x, UnitStep step, std::uint64_t n) {
    while (n > 0) {
        const std::uint64_t exact = exactUnitSteps(x, step);
        if (exact == kEndlessSteps) {
            return x;
        }
        if (exact >= n) {
            return afterExactUnitSteps(x, step, n);
        }
        x = afterExactUnitSteps(x, step, exact);
        n -= exact;
        x = unitStep(x, step);  // across the boundary
        --n;
    }
    return x;
}

}  // namespace numenhold
