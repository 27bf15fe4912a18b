#include "platform/system_clock.hpp"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace numenhold {

std::uint32_t ticksAtTimeOfDay(std::int64_t microsecondsSinceMidnight) {
    // In whole numbers: a day of microseconds times 1193180 stays below 2^57.
    const std::int64_t ticks =
        std::max<std::int64_t>(microsecondsSinceMidnight, 0) * 1193180 / (65536 * 1000000LL);
    return static_cast<std::uint32_t>(std::min<std::int64_t>(ticks, kTicksPerDay - 1));
}

// Standard C++ only, the same on every system. The local time's static buffer is read at once,
// on the program's one thread.
std::uint32_t SystemClock::ticksSinceMidnight() {
    using namespace std::chrono;
    const system_clock::time_point now = system_clock::now();
    const time_point<system_clock, seconds> second = floor<seconds>(now);
    const auto microsecondsIntoSecond = duration_cast<microseconds>(now - second).count();
    const std::time_t wholeSeconds = system_clock::to_time_t(second);
    const std::tm* local = std::localtime(&wholeSeconds);
    if (local == nullptr) {
        return 0;
    }
    const std::int64_t secondsSinceMidnight =
        local->tm_hour * 3600LL + local->tm_min * 60LL + local->tm_sec;
    return ticksAtTimeOfDay(secondsSinceMidnight * 1000000 + microsecondsIntoSecond);
}

}  // namespace numenhold
