/*
 * Checks the conversion of microseconds since midnight into clock ticks at its edges, then that
 * the real clock stays below a day's count.
 */
#include "platform/system_clock.hpp"

#include <gtest/gtest.h>

namespace numenhold {
namespace {

TEST(SystemClock, TimeOfDayInWholeTicks) {
    constexpr std::int64_t kSecond = 1000000;
    EXPECT_EQ(ticksAtTimeOfDay(0), 0u);
    EXPECT_EQ(ticksAtTimeOfDay(54925), 0u);  // the first tick lasts about 54.9 ms
    EXPECT_EQ(ticksAtTimeOfDay(54926), 1u);
    EXPECT_EQ(ticksAtTimeOfDay(kSecond), 18u);
    // Half of 1573040 ticks, so the day's last is number 1573039, where the leap second stays too.
    EXPECT_EQ(ticksAtTimeOfDay(43200 * kSecond), 786520u);  // noon
    EXPECT_EQ(ticksAtTimeOfDay(86400 * kSecond - 1), 1573039u);
    EXPECT_EQ(ticksAtTimeOfDay(86400 * kSecond), 1573039u);  // a leap second
}

TEST(SystemClock, ReadsATickOfToday) {
    SystemClock clock;
    EXPECT_LT(clock.ticksSinceMidnight(), kTicksPerDay);
}

}  // namespace
}  // namespace numenhold
