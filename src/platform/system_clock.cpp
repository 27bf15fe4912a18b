#include "platform/system_clock.hpp"

#include <time.h>

#include <algorithm>

namespace numenhold {

std::uint32_t ticksAtTimeOfDay(std::int64_t microsecondsSinceMidnight) {
    // In whole numbers: a day of microseconds times 1193180 stays below 2^57.
    const std::int64_t ticks =
        std::max<std::int64_t>(microsecondsSinceMidnight, 0) * 1193180 / (65536 * 1000000LL);
    return static_cast<std::uint32_t>(std::min<std::int64_t>(ticks, kTicksPerDay - 1));
}

std::uint32_t SystemClock::ticksSinceMidnight() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    const std::int64_t seconds = local.tm_hour * 3600LL + local.tm_min * 60LL + local.tm_sec;
    return ticksAtTimeOfDay(seconds * 1000000 + now.tv_nsec / 1000);
}

}  // namespace numenhold
