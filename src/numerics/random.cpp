/*
 * Turns the clock's whole ticks into seconds in extended precision and seeds the generator with
 * them.
 */
#include "numerics/random.hpp"

#include <bit>

#include "numerics/decimal_conversion.hpp"

namespace numenhold {

Extended secondsSinceMidnight(Clock& clock) {
    // 0.05492549321979919 rounded once to extended precision.
    static const Extended kSecondsPerTick =
        fromSoft(decimalToSoftExtended(false, 5492549321979919, -17));
    return Extended(clock.ticksSinceMidnight()) * kSecondsPerTick;
}

void seedRandom(Generator& generator, Clock& clock) {
    const float seconds = store(secondsSinceMidnight(clock));
    // At tick 0 the float is +0, whose bits are all zero, so the state is 0.
    generator.setState(bitCast<std::uint32_t>(seconds));
}

}  // namespace numenhold
