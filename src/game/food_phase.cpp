// Food: every follower eats, those left without food die, a drought may set in, and the farmers
// bring in the harvest unless the drought takes it.
#include "game/food_phase.hpp"

#include <array>

#include "game/phases.hpp"
#include "game/removal_passes.hpp"

namespace numenhold {
namespace {

constexpr std::array<Occupation, 6> kStarvationOrder{
    &GameState::soldiers,  &GameState::farmers,     &GameState::doctors,
    &GameState::civilians, &GameState::woodcutters, &GameState::firefighters};

}  // namespace

// With whole numbers every death gives back exactly one food, so the passes take exactly the
// shortage, or everyone when the shortage is larger; computed directly, a shortage of 1E30
// costs no more than one of 5.
void starvationWhole(GameState& g) {
    if (!(g.food < 0)) {
        return;
    }
    Counts<6> counts = wholeCounts(g, kStarvationOrder);
    const Whole food = Whole::fromFloat(g.food);
    const Whole dead = removeInPasses(counts, -food);
    storeCounts(g, kStarvationOrder, counts);
    storeWhole(g.food, food + dead);
}

void starvationSteps(GameState& g) {
    bool changed = true;
    while (g.food < 0 && changed) {
        changed = false;
        for (Occupation occupation : kStarvationOrder) {
            float& count = g.*occupation;
            if (g.food < 0 && count > 0) {
                assignNoting(count, store(Extended{count} - 1), changed);
                assignNoting(g.food, store(Extended{g.food} + 1), changed);
            }
        }
    }
}

namespace {

void starve(GameState& g) {
    if (allWhole({g.food, g.soldiers, g.farmers, g.doctors, g.civilians, g.woodcutters,
                  g.firefighters})) {
        starvationWhole(g);
    } else {
        starvationSteps(g);
    }
}

}  // namespace

// Counting down from whole farmers to whole fields ends exactly at the fields.
void workedFieldsWhole(GameState& g) {
    if (g.fields < g.workedFields) {
        g.workedFields = g.fields;
    }
}

void workedFieldsSteps(GameState& g) {
    while (g.fields < g.workedFields) {
        const float fewer = store(Extended{g.workedFields} - 1);
        if (fewer == g.workedFields) {
            return;  // a step of one no longer moves a count this large
        }
        g.workedFields = fewer;
    }
}

namespace {

void workFields(GameState& g) {
    if (allWhole({g.workedFields, g.fields})) {
        workedFieldsWhole(g);
    } else {
        workedFieldsSteps(g);
    }
}

}  // namespace

void runFoodPhase(GameState& g, RandomSource& random) {
    // followers still holds the turn start's count: the dead of this phase have eaten.
    g.food = store(Extended{g.food} - g.followers);
    starve(g);

    // The roll is drawn every turn, a running drought included; only a drought that starts
    // draws its length.
    const Extended droughtRoll = 1 + floorOf(4 * random.nextRandom());
    if (droughtRoll == 1 && g.drought == 0) {
        g.drought = store(1 + floorOf(5 * random.nextRandom()));
    }

    g.workedFields = g.farmers;
    workFields(g);

    if (g.drought == 0) {
        g.food = store(Extended(3) * g.workedFields + g.food);
    }
    if (g.drought > 0) {
        g.drought = store(Extended{g.drought} - 1);
    }
}

}  // namespace numenhold
