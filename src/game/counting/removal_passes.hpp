// Passes over the occupations that take one follower from each in a fixed order: the shape of
// the starvation, raid kill and housing loops. Here are the pieces their forms share: the
// exact whole-number model of the passes, and the single-precision bookkeeping of the literal
// steps.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "game/counting/step_runs.hpp"
#include "game/counting/whole.hpp"
#include "game/game_state.hpp"
#include "numerics/numbers.hpp"

namespace numenhold {

// The field of GameState that counts the followers of one occupation.
using OccupationField = float GameState::*;

// The counts of the exact model, in 192-bit whole numbers; when every value is below 2^24 in
// magnitude, 64-bit integers hold every sum the model forms and cost far less (see `Small`).
template <std::size_t N, typename Number = Whole>
using Counts = std::array<Number, N>;

// The same sum, exact, for the whole-number forms.
template <typename Number = Whole>
Number wholeHeadCount(const GameState& g) {
    return exactOf<Number>(g.farmers) + exactOf<Number>(g.civilians) + exactOf<Number>(g.doctors) +
           exactOf<Number>(g.soldiers) + exactOf<Number>(g.woodcutters) +
           exactOf<Number>(g.firefighters);
}

inline bool allWhole(std::initializer_list<float> values) {
    return std::all_of(values.begin(), values.end(), [](float value) { return isWhole(value); });
}

// --- The exact model. A pass takes one from every count above 0, so after k full passes a
// count c has given min(c, k). Only the counts above 0 ever give anything.

template <typename Number, std::size_t N>
Number positiveTotal(const Counts<N, Number>& counts) {
    Number total = 0;
    for (const Number& count : counts) {
        total = total + max(count, Number{0});
    }
    return total;
}

// What `passes` full passes take.
template <typename Number, std::size_t N>
Number fullPassRemovals(const Counts<N, Number>& counts, const Number& passes) {
    Number total = 0;
    for (const Number& count : counts) {
        if (count > 0) {
            total = total + min(count, passes);
        }
    }
    return total;
}

// The largest number of full passes that take no more than `budget` (0 or more). The removals
// grow piecewise linearly with the passes, by one per count still above 0, so walking the
// counts in ascending order finds the piece the budget ends in.
template <typename Number, std::size_t N>
Number fullPassesWithin(const Counts<N, Number>& counts, const Number& budget) {
    Counts<N, Number> ascending;
    std::transform(counts.begin(), counts.end(), ascending.begin(),
                   [](const Number& count) { return max(count, Number{0}); });
    std::sort(ascending.begin(), ascending.end());
    Number emptied = 0;  // taken from the counts that smaller numbers of passes empty
    for (std::size_t m = 0; m < N; ++m) {
        const auto stillTaking = static_cast<std::uint32_t>(N - m);
        if (emptied + ascending[m] * stillTaking > budget) {
            return floorDiv(budget - emptied, stillTaking);
        }
        emptied = emptied + ascending[m];
    }
    return ascending[N - 1];
}

template <typename Number, std::size_t N>
void removeFullPasses(Counts<N, Number>& counts, const Number& passes) {
    for (Number& count : counts) {
        if (count > 0) {
            count = count - min(count, passes);
        }
    }
}

// Takes what passes in the counts' order take when they stop as soon as `budget` removals are
// made or every count is down to 0 or below. Returns the number taken.
template <typename Number, std::size_t N>
Number removeInPasses(Counts<N, Number>& counts, const Number& budget) {
    if (!(budget > 0)) {
        return Number{0};
    }
    const Number passes = fullPassesWithin(counts, budget);
    Number removed = fullPassRemovals(counts, passes);
    removeFullPasses(counts, passes);
    // The last pass stops part way: it reaches, in order, the counts still above 0 until the
    // budget is used up.
    for (Number& count : counts) {
        if (removed < budget && count > 0) {
            count = count - 1;
            removed = removed + 1;
        }
    }
    return removed;
}

// --- Between the GameState and the model.

template <typename Number, std::size_t N>
Counts<N, Number> wholeCounts(const GameState& g, const std::array<OccupationField, N>& order) {
    Counts<N, Number> counts;
    for (std::size_t i = 0; i < N; ++i) {
        counts[i] = exactOf<Number>(g.*order[i]);
    }
    return counts;
}

// A loop's result is rounded once, as it leaves the field. A field the loop left alone keeps
// its exact bits (a -0 stays -0, as it does under the literal steps).
template <typename Number>
void storeWhole(float& field, const Number& value) {
    if (value != exactOf<Number>(field)) {
        field = roundedToField(value);
    }
}

template <typename Number, std::size_t N>
void storeCounts(GameState& g, const std::array<OccupationField, N>& order,
                 const Counts<N, Number>& counts) {
    for (std::size_t i = 0; i < N; ++i) {
        storeWhole(g.*order[i], counts[i]);
    }
}

// Takes from the occupations, in `order`, what the passes take with `budget` removals at most;
// returns the number taken.
template <typename Number, std::size_t N>
Number removeFromOccupations(GameState& g, const std::array<OccupationField, N>& order,
                             const Number& budget) {
    auto counts = wholeCounts<Number>(g, order);
    const Number removed = removeInPasses(counts, budget);
    storeCounts(g, order, counts);
    return removed;
}

// --- The literal steps: every assignment rounded to single precision, and a note of whether
// it changed anything, since a pass that changes nothing ends the loop (a step of one that no
// longer moves a huge count, or passes with nobody left to take).
inline void assignNoting(float& field, float value, bool& changed) {
    if (value != field) {
        changed = true;
    }
    field = value;
}

// --- Runs of passes for the fast forms: the occupations above 0 as a pass starts each lose one
// a pass; the others take no part.

template <std::size_t N>
struct PassingOccupations {
    std::array<RunningCount, N> counts;
    std::array<bool, N> takes{};
    std::uint64_t taking = 0;  // how many take part
};

template <std::size_t N>
PassingOccupations<N> passingOccupations(const GameState& g,
                                         const std::array<OccupationField, N>& order) {
    PassingOccupations<N> passing;
    for (std::size_t i = 0; i < N; ++i) {
        const float count = g.*order[i];
        if (count > 0) {
            passing.counts[i] = RunningCount(count, UnitStep::kDown);
            passing.takes[i] = true;
            ++passing.taking;
        }
    }
    return passing;
}

// The passes all of them take exactly.
template <std::size_t N>
std::uint64_t exactPassesOf(const PassingOccupations<N>& passing) {
    std::uint64_t most = kEndlessSteps;
    for (const RunningCount& count : passing.counts) {
        most = std::min(most, count.exactPasses());
    }
    return most;
}

template <std::size_t N>
bool anyMoves(const PassingOccupations<N>& passing) {
    return std::any_of(passing.counts.begin(), passing.counts.end(),
                       [](const RunningCount& count) { return count.moves(); });
}

// The most passes a run can take: as many as every occupation taking part, and the value that
// drives the loop, take exactly; 0 when nobody takes part or nothing would move.
template <std::size_t N>
std::uint64_t runLimitOf(const PassingOccupations<N>& passing,
                         const RunningCount& driver = RunningCount{}) {
    if (passing.taking == 0 || !(anyMoves(passing) || driver.moves())) {
        return 0;
    }
    return std::min(exactPassesOf(passing), driver.exactPasses());
}

// True when every one taking part is still above 0 as the last of `passes` passes starts.
template <std::size_t N>
bool allStillTaking(const PassingOccupations<N>& passing, std::uint64_t passes) {
    for (std::size_t i = 0; i < N; ++i) {
        if (passing.takes[i] && !(passing.counts[i].afterPasses(passes - 1) > 0)) {
            return false;
        }
    }
    return true;
}

template <std::size_t N>
void storeAfterPasses(GameState& g, const std::array<OccupationField, N>& order,
                      const PassingOccupations<N>& passing, std::uint64_t passes) {
    for (std::size_t i = 0; i < N; ++i) {
        if (passing.takes[i]) {
            g.*order[i] = passing.counts[i].afterPasses(passes);
        }
    }
}

// --- The forms of a removal loop, and the choice between them by the values the loop reads:
// when any is not whole, the literal passes with the runs between them taken in one operation
// each; otherwise the exact model, in 64-bit integers when every value is small (see `Small`)
// and in 192-bit ones when not.
struct RemovalLoopForms {
    void (*exactlyInSmall)(GameState&);
    void (*exactly)(GameState&);
    bool (*pass)(GameState&);  // one literal pass; true when the passes go on after it
    void (*run)(GameState&);   // the passes up to the next boundary, in one operation
};

// Inlined, so that a loop's cheapest form costs no more than a call of the loop.
template <const RemovalLoopForms& forms>
[[gnu::always_inline]] inline void removeInItsForm(GameState& g,
                                                   std::initializer_list<float> read) {
    if (!allWhole(read)) {
        while (forms.pass(g)) {
            forms.run(g);
        }
    } else if (allSmall(read)) {
        forms.exactlyInSmall(g);
    } else {
        forms.exactly(g);
    }
}

}  // namespace numenhold
