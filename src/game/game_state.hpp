// Layer game: the simulated world and its silent phases, on the console and numerics.
//
// The one record of the simulated world: 43 single-precision quantities, also where they count
// people or things. One instance per program run, passed by reference to every phase and dialog.
#pragma once

#include "numerics/numbers.hpp"

namespace numenhold {

struct GameState {
    // People.
    float civilians = 0;
    float farmers = 0;
    float doctors = 0;
    float soldiers = 0;
    float woodcutters = 0;
    float firefighters = 0;
    float followers = 0;  // the six occupations, recounted at set points of a turn
    float startFollowers = 0;

    // Stocks.
    float food = 0;
    float wood = 0;
    float trees = 0;
    float fields = 0;
    float houses = 0;
    float energy = 0;  // only spells change it, and nothing raises it

    // Moods of the people.
    float happiness = 0;
    float belief = 0;
    float fear = 0;
    float fearOfYou = 0;
    float growth = 0;
    float lastLoss = 0;  // also keeps answers typed during reassignment
    float foodMood = 0;
    float plagueFear = 0;  // also keeps the target occupation during reassignment

    // Threats.
    float plague = 0;
    float drought = 0;
    float raiders = 0;
    float fire = 0;
    float treePlague = 0;
    float forestChange = 0;
    float fireSpread = 0;
    float monsterHealth = 0;
    float monsterStrength = 0;
    float monsterVictims = 0;

    // Working values of a turn.
    float workedFields = 0;
    float soldiersLeft = 0;
    float raidKills = 0;
    float woodcutTurns = 0;
    float victimJob = 0;
    float amount = 0;  // multi-use count
    float choice = 0;  // multi-use: typed answers and scratch values of several phases

    // Terms that take part in formulas but are never stored into: always 0.
    float happinessTerm = 0;
    float beliefTermA = 0;
    float beliefTermB = 0;
    float extraLoss = 0;
};

// Every field, for code that must visit them all (the soak's finiteness check, tests).
template <typename Visit>
void forEachField(GameState& g, Visit&& visit) {
    float* fields[] = {
        &g.civilians,    &g.farmers,       &g.doctors,         &g.soldiers,
        &g.woodcutters,  &g.firefighters,  &g.followers,       &g.startFollowers,
        &g.food,         &g.wood,          &g.trees,           &g.fields,
        &g.houses,       &g.energy,        &g.happiness,       &g.belief,
        &g.fear,         &g.fearOfYou,     &g.growth,          &g.lastLoss,
        &g.foodMood,     &g.plagueFear,    &g.plague,          &g.drought,
        &g.raiders,      &g.fire,          &g.treePlague,      &g.forestChange,
        &g.fireSpread,   &g.monsterHealth, &g.monsterStrength, &g.monsterVictims,
        &g.workedFields, &g.soldiersLeft,  &g.raidKills,       &g.woodcutTurns,
        &g.victimJob,    &g.amount,        &g.choice,          &g.happinessTerm,
        &g.beliefTermA,  &g.beliefTermB,   &g.extraLoss,
    };
    for (float* field : fields) {
        visit(*field);
    }
}

static_assert(sizeof(GameState) == 43 * sizeof(float), "the world has exactly 43 quantities");

// The followers as the phases recount them: farmers first, then from left to right.
inline Extended headCount(const GameState& g) {
    return Extended{g.farmers} + g.civilians + g.doctors + g.soldiers + g.woodcutters +
           g.firefighters;
}

}  // namespace numenhold
