// Starvation, and the worked fields that follow it in the food phase.
#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>

#include "game/loops/counting_loops.hpp"
#include "game/loops/removal_passes.hpp"

namespace numenhold {
namespace {

constexpr std::array<Occupation, 6> kStarvationOrder{
    &GameState::soldiers,  &GameState::farmers,     &GameState::doctors,
    &GameState::civilians, &GameState::woodcutters, &GameState::firefighters};

// With whole numbers every death gives back exactly one food, so the passes take exactly the
// shortage, or everyone when the shortage is larger; computed directly, a shortage of 1E30
// costs no more than one of 5.
template <typename Number>
void starveExactly(GameState& g) {
    auto counts = wholeCounts<Number>(g, kStarvationOrder);
    const Number food = exactOf<Number>(g.food);
    const Number dead = removeInPasses(counts, -food);
    storeCounts(g, kStarvationOrder, counts);
    storeWhole(g.food, food + dead);
}

// One pass; true when it changed something.
bool starvationPass(GameState& g) {
    bool changed = false;
    for (Occupation occupation : kStarvationOrder) {
        float& count = g.*occupation;
        if (g.food < 0 && count > 0) {
            assignNoting(count, store(Extended{count} - 1), changed);
            assignNoting(g.food, store(Extended{g.food} + 1), changed);
        }
    }
    return changed;
}

// Full passes, as many as take every occupation above 0 and leave food still short.
void starvationRun(GameState& g) {
    const PassingOccupations<6> passing = passingOccupations(g, kStarvationOrder);
    const RunningCount food(g.food, UnitStep::kUp, passing.taking);
    if (passing.taking == 0 || !(anyMoves(passing) || food.moves())) {
        return;
    }
    const std::uint64_t most = std::min(exactPassesOf(passing), food.exactPasses());
    const std::uint64_t passes = longestRun(most, [&](std::uint64_t n) {
        return allStillTaking(passing, n) && food.afterPasses(n) < 0;
    });
    storeAfterPasses(g, kStarvationOrder, passing, passes);
    g.food = food.afterPasses(passes);
}

void starveInRuns(GameState& g) {
    bool changed = true;
    while (g.food < 0 && changed) {
        changed = starvationPass(g);
        if (g.food < 0 && changed) {
            starvationRun(g);
        }
    }
}

// Counting down from whole farmers to whole fields ends exactly at the fields.
void limitWorkedFieldsExactly(GameState& g) {
    if (g.fields < g.workedFields) {
        g.workedFields = g.fields;
    }
}

void limitWorkedFieldsInRuns(GameState& g) {
    while (g.fields < g.workedFields) {
        const RunningCount worked(g.workedFields, UnitStep::kDown);
        if (!worked.moves()) {
            return;  // the literal step would change nothing
        }
        const std::uint64_t steps = longestRun(worked.exactPasses(), [&](std::uint64_t n) {
            return g.fields < worked.afterPasses(n);
        });
        g.workedFields = worked.afterPasses(steps);
        if (!(g.fields < g.workedFields)) {
            return;
        }
        const float fewer = store(Extended{g.workedFields} - 1);
        if (fewer == g.workedFields) {
            return;  // a step of one no longer moves a count this large
        }
        g.workedFields = fewer;
    }
}

}  // namespace

void starve(GameState& g) {
    if (!(g.food < 0)) {
        return;
    }
    const std::initializer_list<float> read{g.food,      g.soldiers,    g.farmers,     g.doctors,
                                            g.civilians, g.woodcutters, g.firefighters};
    if (!allWhole(read)) {
        starveInRuns(g);
    } else if (allSmall(read)) {
        starveExactly<Small>(g);
    } else {
        starveExactly<Whole>(g);
    }
}

void limitWorkedFields(GameState& g) {
    if (allWhole({g.workedFields, g.fields})) {
        limitWorkedFieldsExactly(g);
    } else {
        limitWorkedFieldsInRuns(g);
    }
}

}  // namespace numenhold
