// The real local clock, read once at program start to seed the generator.
#pragma once

#include <cstdint>

#include "numerics/random.hpp"

namespace numenhold {

// The clock tick in which a local time of day falls: whole ticks at 1193180 / 65536 per second,
// 0 to kLastTick (a leap second counts as the day's last tick).
std::uint32_t ticksAtTimeOfDay(std::int64_t microsecondsSinceMidnight);

class SystemClock : public Clock {
  public:
    std::uint32_t ticksSinceMidnight() override;
};

}  // namespace numenhold
