// A generator for phase tests: returns the given values in order and counts the draws, so a
// test checks the order and number of draws as well as the results.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

#include "numerics/random.hpp"
#include "support/literal_draws.hpp"

namespace numenhold::testing {

class ScriptedRandom : public OneValueAtATime {
  public:
    ScriptedRandom(std::initializer_list<Extended> values) : values_(values) {}
    // For scripts built up in a test, such as many rolls of the same kind.
    explicit ScriptedRandom(std::vector<Extended> values) : values_(std::move(values)) {}

    Extended nextRandom() override {
        if (draws_ >= values_.size()) {
            ADD_FAILURE() << "draw " << draws_ + 1 << " was not scripted";
            ++draws_;
            return 0;
        }
        return values_[draws_++];
    }

    std::size_t draws() const { return draws_; }
    // True when every scripted value was drawn, and no more.
    bool usedExactly() const { return draws_ == values_.size(); }

    // The value that makes 1 + floorOf(n * value) come out as `face` (1 to n).
    static Extended face(int face, int n) { return (face - 0.5L) / n; }

  private:
    std::vector<Extended> values_;
    std::size_t draws_ = 0;
};

}  // namespace numenhold::testing
