// The processor time the calling thread has used, as a std::chrono clock: what the soak times its
// turns with, so that the slowest turn is the game's own work and not the time the scheduler gave
// to other programs on a loaded machine. Header only, since the soak is built for every system
// with no more of the platform than this.
#pragma once

#include <chrono>
#include <cstdint>

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <time.h>
#endif

namespace numenhold {

class ThreadCpuClock {
  public:
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<ThreadCpuClock>;
    static constexpr bool is_steady = true;

    static time_point now() {
#if defined(_WIN32)
        // Kernel and user time, in units of 100 ns.
        FILETIME created;
        FILETIME exited;
        FILETIME kernel;
        FILETIME user;
        if (GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user) == 0) {
            return time_point{};
        }
        const auto ticks = [](const FILETIME& time) {
            return (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
        };
        return time_point{duration{static_cast<rep>((ticks(kernel) + ticks(user)) * 100)}};
#else
        // WebAssembly has no processor time, and its runtime answers with the time that passes;
        // where the clock is missing the call fails, and the time that passes is all there is.
        timespec used{};
        if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used) != 0) {
            return time_point{std::chrono::duration_cast<duration>(
                std::chrono::steady_clock::now().time_since_epoch())};
        }
        return time_point{std::chrono::seconds{used.tv_sec} + duration{used.tv_nsec}};
#endif
    }
};

}  // namespace numenhold
