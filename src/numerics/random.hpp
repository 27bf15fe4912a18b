// The game's one random generator, and its seeding from the time of day.
#pragma once

#include <cstdint>

#include "numenhold/vocabulary.hpp"  // kLastTick
#include "numerics/numbers.hpp"

namespace numenhold {

// A run of draws that the game makes by the million in one turn (the plague's victim rolls, the
// birth trials), made on the generator's integer states: from the state before its first draw
// it follows the sequence by its own means, skipping the draws that decide nothing.
class DrawRun {
  public:
    struct End {
        std::uint32_t state;  // the state after the run's last draw
        std::uint64_t draws;  // the draws it made
    };
    virtual ~DrawRun() = default;
    virtual End from(std::uint32_t state) = 0;
};

// What the game draws its random values from. The phases take this interface so that a test
// can script the values and count the draws.
class RandomSource {
  public:
    virtual ~RandomSource() = default;
    // A value in [0, 1), a whole multiple of 2^-31; it enters formulas unrounded.
    virtual Extended nextRandom() = 0;
    // Makes a run of draws. The game's generator hands it its state; a test's source makes the
    // run's draws its own way, one value at a time.
    virtual void make(DrawRun& run) = 0;
};

// One step of the generator, s -> multiplier * s + increment (mod 2^32), and any number of steps
// composed into one such step.
struct GeneratorStep {
    std::uint32_t multiplier = 1;
    std::uint32_t increment = 0;

    constexpr std::uint32_t apply(std::uint32_t state) const {
        return multiplier * state + increment;
    }
    // This step, then `next`.
    constexpr GeneratorStep then(GeneratorStep next) const {
        return {next.multiplier * multiplier, next.multiplier * increment + next.increment};
    }
};

inline constexpr GeneratorStep kOneDraw{134775813u, 1u};

// The generator advanced over `draws` draws in one step, by squaring and multiplying. The state
// has 2^32 values and the generator visits all of them, so only draws mod 2^32 matters.
constexpr GeneratorStep stepOver(std::uint64_t draws) {
    GeneratorStep result;
    GeneratorStep power = kOneDraw;
    for (std::uint32_t n = static_cast<std::uint32_t>(draws); n != 0; n >>= 1) {
        if ((n & 1u) != 0) {
            result = result.then(power);
        }
        power = power.then(power);
    }
    return result;
}

// A draw as its 31 bits: the value is bits / 2^31.
inline constexpr std::uint32_t kDrawSpan = 2147483648u;

// floorOf(k * value) for a draw and a whole k of 0 or more, without leaving integers: k * value
// is exact in extended precision, and its whole part is the product's bits above the 31st.
constexpr std::uint32_t wholeOfScaledDraw(std::uint32_t bits, std::uint32_t k) {
    return static_cast<std::uint32_t>((std::uint64_t{bits} * k) >> 31);
}

class Generator : public RandomSource {
  public:
    explicit Generator(std::uint32_t state = 0) : state_(state) {}

    Extended nextRandom() override {
        return Extended(nextBits()) * Extended(0x1p-31);  // exact: the same as / 2^31
    }

    // The next draw as its 31 bits (below kDrawSpan).
    std::uint32_t nextBits() {
        state_ = kOneDraw.apply(state_);
        ++draws_;
        return state_ >> 1;
    }

    // Takes the generator to `state`, which `draws` further draws lead to from where it is.
    void advanceTo(std::uint32_t state, std::uint64_t draws) {
        state_ = state;
        draws_ += draws;
    }

    void make(DrawRun& run) override {
        const DrawRun::End end = run.from(state_);
        advanceTo(end.state, end.draws);
    }

    std::uint32_t state() const { return state_; }
    void setState(std::uint32_t state) { state_ = state; }
    // Draws made or skipped since construction: for the benchmarks and tests.
    std::uint64_t draws() const { return draws_; }

  private:
    std::uint32_t state_;
    std::uint64_t draws_ = 0;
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

// The ticks since midnight are 0 to the day's last tick, kLastTick.
inline constexpr std::uint32_t kTicksPerDay = kLastTick + 1;

// The time of day in seconds, in the clock's steps of about 0.055 s.
Extended secondsSinceMidnight(Clock& clock);

// Seeds the generator from the clock: the state is the bit pattern of the time of day rounded
// to single precision. Called once per program run.
void seedRandom(Generator& generator, Clock& clock);

}  // namespace numenhold
