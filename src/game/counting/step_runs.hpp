// Runs of passes of a counting loop taken in one operation. A loop over fields that move by one
// at each step is, between its boundaries, a run of identical passes: every step exact, the same
// occupations taking part, the loop's tests all holding. The fast forms of the loops take the
// longest such run at once and cross each boundary (an inexact step, a count reaching 0 or 1,
// a test about to fail) with one literal pass, so that their cost does not grow with the counts.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "numerics/unit_steps.hpp"

namespace numenhold {

// A field that each pass of a run moves by one, `perPass` times.
class RunningCount {
  public:
    RunningCount() = default;  // takes no part
    RunningCount(float start, UnitStep step, std::uint64_t perPass = 1)
        : start_(start),
          step_(step),
          perPass_(perPass),
          exact_(perPass == 0 ? kEndlessSteps : exactUnitSteps(start, step)) {}

    // False when its steps leave it as it is (or it takes none): it holds still for ever.
    bool moves() const { return exact_ != kEndlessSteps; }

    // The passes it takes exactly.
    std::uint64_t exactPasses() const { return moves() ? exact_ / perPass_ : kEndlessSteps; }

    // Its value after `passes` passes of a run, no more than exactPasses().
    float afterPasses(std::uint64_t passes) const {
        return moves() ? afterExactUnitSteps(start_, step_, passes * perPass_) : start_;
    }

  private:
    float start_ = 0;
    UnitStep step_ = UnitStep::kDown;
    std::uint64_t perPass_ = 0;
    std::uint64_t exact_ = kEndlessSteps;
};

// The passes that every one of the counts takes exactly; 0 when none of them moves, since a run
// must change something in every pass.
inline std::uint64_t exactRunLength(std::initializer_list<const RunningCount*> counts) {
    std::uint64_t most = kEndlessSteps;
    bool anyMoves = false;
    for (const RunningCount* count : counts) {
        if (count->moves()) {
            anyMoves = true;
            most = std::min(most, count->exactPasses());
        }
    }
    return anyMoves ? most : 0;
}

// The largest n from 0 to `most` for which holds(n) is true, when holds is true up to some n and
// false from there on (holds(0) is taken as true).
template <typename Holds>
std::uint64_t longestRun(std::uint64_t most, Holds holds) {
    std::uint64_t low = 0;
    std::uint64_t high = most;
    while (low < high) {
        const std::uint64_t middle = low + (high - low + 1) / 2;
        if (holds(middle)) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return low;
}

}  // namespace numenhold
