// Starvation, and the worked fields that follow it in the food phase.
#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>

#include "game/counting/counting_loops.hpp"
#include "game/counting/removal_passes.hpp"

namespace numenhold {
namespace {

constexpr std::array<OccupationField, 6> kStarvationOrder{
    &GameState::soldiers,  &GameState::farmers,     &GameState::doctors,
    &GameState::civilians, &GameState::woodcutters, &GameState::firefighters};

// With whole numbers every death gives back exactly one food, so the passes take exactly the
// shortage, or everyone when the shortage is larger; computed directly, a shortage of 1E30
// costs no more than one of 5.
template <typename Number>
void starveExactly(GameState& g) {
    const Number food = exactOf<Number>(g.food);
    const Number dead = removeFromOccupations(g, kStarvationOrder, Number{-food});
    storeWhole(g.food, food + dead);
}

// One pass; true when the passes go on after it: it changed something and food is still short
// (a pass that changes nothing would change nothing again).
bool starvationPass(GameState& g) {
    bool changed = false;
    for (OccupationField occupation : kStarvationOrder) {
        float& count = g.*occupation;
        if (g.food < 0 && count > 0) {
            assignNoting(count, store(Extended{count} - 1), changed);
            assignNoting(g.food, store(Extended{g.food} + 1), changed);
        }
    }
    return changed && g.food < 0;
}

// Full passes, as many as take every occupation above 0 and leave food still short.
void starvationRun(GameState& g) {
    const PassingOccupations<6> passing = passingOccupations(g, kStarvationOrder);
    const RunningCount food(g.food, UnitStep::kUp, passing.taking);
    const std::uint64_t passes = longestRun(runLimitOf(passing, food), [&](std::uint64_t n) {
        return allStillTaking(passing, n) && food.afterPasses(n) < 0;
    });
    if (passes > 0) {
        storeAfterPasses(g, kStarvationOrder, passing, passes);
        g.food = food.afterPasses(passes);
    }
}

constexpr RemovalLoopForms kStarvationForms{&starveExactly<Small>, &starveExactly<Whole>,
                                            starvationPass, starvationRun};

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
    removeInItsForm<kStarvationForms>(
        g, {g.food, g.soldiers, g.farmers, g.doctors, g.civilians, g.woodcutters, g.firefighters});
}

void limitWorkedFields(GameState& g) {
    if (allWhole({g.workedFields, g.fields})) {
        limitWorkedFieldsExactly(g);
    } else {
        limitWorkedFieldsInRuns(g);
    }
}

}  // namespace numenhold
