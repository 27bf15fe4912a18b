#include "numerics/random.hpp"

#include <bit>

namespace numenhold {

Extended secondsSinceMidnight(Clock& clock) {
    return static_cast<Extended>(clock.ticksSinceMidnight()) * 0.05492549321979919L;
}

void seedRandom(Generator& generator, Clock& clock) {
    const float seconds = store(secondsSinceMidnight(clock));
    generator.setState(std::bit_cast<std::uint32_t>(seconds));
}

}  // namespace numenhold
