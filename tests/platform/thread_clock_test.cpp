#include "platform/thread_clock.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace numenhold {
namespace {

using namespace std::chrono_literals;

// A thread that sleeps uses no processor time, whatever the clock on the wall shows; one that
// computes does.
TEST(ThreadCpuClock, StandsStillWhileTheThreadSleepsAndRunsWhileItComputes) {
    const ThreadCpuClock::time_point beforeSleep = ThreadCpuClock::now();
    std::this_thread::sleep_for(200ms);
    EXPECT_LT(ThreadCpuClock::now() - beforeSleep, 100ms);

    const ThreadCpuClock::time_point beforeWork = ThreadCpuClock::now();
    const auto giveUp = std::chrono::steady_clock::now() + 10s;
    volatile unsigned long long steps = 0;
    while (ThreadCpuClock::now() - beforeWork < 2ms && std::chrono::steady_clock::now() < giveUp) {
        steps = steps + 1;
    }
    EXPECT_GE(ThreadCpuClock::now() - beforeWork, 2ms);
}

}  // namespace
}  // namespace numenhold
