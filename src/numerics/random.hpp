// The game's one random generator, and its seeding from the time of day.
#pragma once

#include <cstdint>

#include "numerics/numbers.hpp"

namespace numenhold {

// What the game draws its random values from. The phases take this interface so that a test
// can script the values and count the draws.
class RandomSource {
  public:
    virtual ~RandomSource() = default;
    // A value in [0, 1), a whole multiple of 2^-31; it enters formulas unrounded.
    virtual Extended nextRandom() = 0;
};

class Generator : public RandomSource {
  public:
    explicit Generator(std::uint32_t state = 0) : state_(state) {}

    Extended nextRandom() override {
        state_ = state_ * 134775813u + 1u;
        return Extended(state_ >> 1) * Extended(0x1p-31);  // exact: the same as / 2^31
    }

    std::uint32_t state() const { return state_; }
    void setState(std::uint32_t state) { state_ = state; }

  private:
    std::uint32_t state_;
};

// The time of day as whole ticks since local midnight, at 1193180 / 65536 ticks per second.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual std::uint32_t ticksSinceMidnight() = 0;
};

// A clock stopped at a given tick: the replay tool's seed, and the tests'.
class FixedClock : public Clock {
  public:
    explicit FixedClock(std::uint32_t ticks) : ticks_(ticks) {}
    std::uint32_t ticksSinceMidnight() override { return ticks_; }

  private:
    std::uint32_t ticks_;
};

inline constexpr std::uint32_t kTicksPerDay = 1573040;  // ticks 0 to 1573039

// The time of day in seconds, in the clock's steps of about 0.055 s.
Extended secondsSinceMidnight(Clock& clock);

// Seeds the generator from the clock: the state is the bit pattern of the time of day rounded
// to single precision. Called once per program run.
void seedRandom(Generator& generator, Clock& clock);

}  // namespace numenhold
