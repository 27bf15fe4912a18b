/*
 * Wears fields of a GameState down one unit at a time, rounding to single precision before the
 * next step sees the result. The loops share a changed flag, cleared at the start of a pass and
 * raised by set. A pass that leaves it down has nothing left to move, so the loop ends instead of
 * spinning. The order of the counts in a pass decides which of them lose the last units.
 */
#include "support/literal_loops.hpp"

#include <array>

namespace numenhold::testing {
namespace {

// Assigns a rounded value and notes whether the field changed.
void set(float& field, Extended value, bool& changed) {
    const float rounded = store(value);
    // The flag is only raised here, so one field that moved keeps the loop going even if later
    // ones stand still.
    changed = changed || rounded != field;
    field = rounded;
}

void minusOne(float& field, bool& changed) {
    set(field, Extended{field} - 1, changed);
}

}  // namespace

void starveLiterally(GameState& g) {
    bool changed = true;
    while (g.food < 0 && changed) {
        changed = false;
        for (float* count :
             {&g.soldiers, &g.farmers, &g.doctors, &g.civilians, &g.woodcutters, &g.firefighters}) {
            // Food is tested again before each count. With food at -2.5, 1 soldier, 5 farmers and
            // nobody else, the soldier and two farmers go and food ends at 0.5.
            if (g.food < 0 && *count > 0) {
                minusOne(*count, changed);
                set(g.food, Extended{g.food} + 1, changed);
            }
        }
    }
}

void limitWorkedFieldsLiterally(GameState& g) {
    bool changed = true;
    while (g.fields < g.workedFields && changed) {
        changed = false;
        minusOne(g.workedFields, changed);
    }
}

void killFollowersLiterally(GameState& g) {
    bool changed = true;
    while (changed) {
        changed = false;
        for (float* count :
             {&g.farmers, &g.doctors, &g.civilians, &g.woodcutters, &g.firefighters}) {
            if (*count > 0 && g.raidKills > 0) {
                minusOne(*count, changed);
                minusOne(g.raidKills, changed);
            }
        }
        set(g.followers, headCount(g), changed);
        // Tested only after a pass, so the first pass runs whatever followers held before.
        if (!(g.raidKills > 0 && g.followers > 0)) {
            return;
        }
    }
}

void limitToHousesLiterally(GameState& g) {
    bool changed = true;
    while (changed) {
        changed = false;
        set(g.followers, headCount(g), changed);
        for (float* count :
             {&g.civilians, &g.doctors, &g.soldiers, &g.farmers, &g.woodcutters, &g.firefighters}) {
            // The total is taken anew after each removal, so the pass stops removing as soon as
            // the houses suffice.
            if (g.followers > g.houses && *count > 0) {
                minusOne(*count, changed);
                set(g.followers, headCount(g), changed);
            }
        }
        if (!(g.followers > g.houses)) {
            return;
        }
    }
}

void fellTreesLiterally(GameState& g) {
    bool changed = true;
    // Turns are compared with exactly zero: 1.5 turns step over it to -0.5, and the felling goes
    // on until the trees run out.
    while (g.woodcutTurns != 0 && g.trees > 0 && changed) {
        changed = false;
        minusOne(g.trees, changed);
        minusOne(g.woodcutTurns, changed);
        set(g.wood, Extended{g.wood} + 1, changed);
    }
}

void burnStocksLiterally(GameState& g) {
    const std::array<float*, 5> stocks{&g.houses, &g.fields, &g.trees, &g.wood, &g.food};
    bool changed = true;
    while (changed) {
        changed = false;
        // Runs before the spread is tested, which matters when the last unit of a pass overshoots.
        // A spread of 4.5 is -0.5 after the food; it becomes 0 here if no stock has a whole unit
        // left, and otherwise stays -0.5.
        if (!(g.houses >= 1 || g.fields >= 1 || g.trees >= 1 || g.wood >= 1 || g.food >= 1)) {
            g.fireSpread = 0;
        }
        if (g.fireSpread <= 0) {
            return;
        }
        for (float* stock : stocks) {
            minusOne(*stock, changed);
            minusOne(g.fireSpread, changed);
            // The spread is tested after each unit but the last of a pass.
            if (stock != stocks[4] && g.fireSpread <= 0) {
                return;
            }
        }
    }
}

void takeVictimsLiterally(GameState& g) {
    bool changed = true;
    while (changed) {
        changed = false;
        for (float* count :
             {&g.civilians, &g.farmers, &g.doctors, &g.woodcutters, &g.firefighters}) {
            if (g.monsterVictims > 0 && *count > 0) {
                minusOne(*count, changed);
                minusOne(g.monsterVictims, changed);
            }
        }
        // Stored without set, so a new total alone does not count as a change.
        g.followers = store(headCount(g));
        if (!(g.followers >= 1 && g.monsterVictims >= 1)) {
            return;
        }
    }
}

}  // namespace numenhold::testing
