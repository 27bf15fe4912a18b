// The kinds of turn that the benchmarks time, each as the state a turn starts from and the
// generator's state then: the new game's first turn; counts in the millions; counts of 1E30; and
// the turns that were slow when their loops went one step at a time: a plague on a people whose
// only occupation of 1 or more is 1.7E38 woodcutters, every count 1E30 with a plague, 8,388,607.5
// of every occupation starving, half a woodcutter in a forest of 1E30, ten million civilians for
// 375.5 houses, the most birth trials a turn makes, a fire without end on a fractional stock,
// and all of those at once; a plague that kills in every roll among sixteen million, and the
// other plagues that counts of millions make; and the slowest plague turns found in farming
// games (farming_turns.hpp), each from its own generator state.
#pragma once

#include <cfloat>
#include <cstdint>
#include <vector>

#include "farming_turns.hpp"
#include "game/game_state.hpp"
#include "game/initial_state.hpp"

namespace numenhold::benchTurns {

inline constexpr std::uint32_t kSeed = 12345;

// Ten million followers; food five million short, so five million starve; houses for about five
// million fewer than are left after the births; and a burning fire of about ten million (it grows
// by a factor of 1 to 20 first) fought by the firefighters the housing limit leaves.
inline GameState largeCountState() {
    GameState g;
    g.civilians = 4'000'000;
    g.farmers = 1'000'000;
    g.woodcutters = 1'000'000;
    g.firefighters = 4'000'000;
    g.food = 5'000'000;
    g.houses = 357'143;
    g.fields = 1'000'000;
    g.trees = 20'000'000;
    g.wood = 10'000'000;
    g.fire = 1'000'000;
    return g;
}

inline GameState hugeCountState() {
    GameState g;
    for (float* field : {&g.civilians, &g.farmers, &g.soldiers, &g.woodcutters, &g.firefighters,
                         &g.trees, &g.wood, &g.fields, &g.houses, &g.fire}) {
        *field = 1e30f;
    }
    g.doctors = 99;
    g.food = 1e29f;
    return g;
}

// A small settlement that gets through the turn: the stage for one slow loop.
inline GameState settlement() {
    GameState g;
    g.civilians = 300;
    g.food = 100'000;
    g.houses = 1'000;
    g.fields = 100;
    g.trees = 1'000;
    return g;
}

// As a few answers make it: 1.7E38 woodcutters added from no occupation, then 300.75 civilians
// made farmers. The fractions starve away, and the plague finds only the woodcutters.
inline GameState oneOccupationPlague() {
    GameState g = settlement();
    g.civilians = 49.25f;
    g.farmers = 300.75f;
    g.woodcutters = 1.7e38f;
    g.food = 1'400;
    g.plague = 100;
    return g;
}

inline GameState everyCount1E30WithPlague() {
    GameState g = hugeCountState();
    g.doctors = 1e30f;
    g.plague = 100;
    return g;
}

inline GameState everyOccupationHalfPastTwoTo23() {
    GameState g;
    for (float* field :
         {&g.civilians, &g.farmers, &g.doctors, &g.soldiers, &g.woodcutters, &g.firefighters}) {
        *field = 8'388'607.5f;
    }
    return g;
}

inline GameState halfAWoodcutterInAHugeForest() {
    GameState g = settlement();
    g.woodcutters = 0.5f;
    g.trees = 1e30f;
    return g;
}

inline GameState millionsForFractionalHouses() {
    GameState g = settlement();
    g.civilians = 10'000'000;
    g.food = 20'000'000;
    g.houses = 375.5f;
    return g;
}

// The births of the mood phase add more than 2^24 followers, one trial each.
inline GameState mostBirthTrials() {
    GameState g = settlement();
    g.civilians = 120'000'000;
    g.food = 200'000'000;
    g.houses = 1e30f;
    g.doctors = 50;
    return g;
}

inline GameState fireOnAFractionalStock() {
    GameState g = settlement();
    g.fire = 1e30f;
    g.firefighters = 1;
    g.houses = 1e30f;
    g.wood = 0.5f;
    return g;
}

// The heaviest plague that kills: sixteen million civilians and nobody else, every roll a
// death.
inline GameState plagueOnMillions() {
    GameState g = settlement();
    g.civilians = 16'000'000;
    g.food = 20'000'000;
    g.houses = 20'000'000;
    g.plague = 100;
    return g;
}

// The plagues that a count no death can move used to send down the rolls one at a time: as
// the reassignment from no occupation makes them, with food and houses for everyone.
inline GameState fedPlague(float civilians) {
    GameState g = settlement();
    g.civilians = civilians;
    g.food = 1e9f;
    g.houses = 1e9f;
    g.plague = 100;
    return g;
}

// Five occupations of sixteen million; the doctors are 1E-30, so nobody is saved.
inline GameState fiveOccupationsWithTinyDoctors() {
    GameState g = fedPlague(16'000'000);
    g.farmers = 16'000'000;
    g.soldiers = 16'000'000;
    g.woodcutters = 16'000'000;
    g.firefighters = 16'000'000;
    g.doctors = 1e-30f;
    return g;
}

// Sixteen million civilians who die beside 89 million woodcutters whom a death cannot move.
inline GameState civiliansBesideHugeWoodcutters() {
    GameState g = fedPlague(16'000'000);
    g.woodcutters = 89'000'000;
    return g;
}

inline GameState civiliansWithTinyFirefighters() {
    GameState g = fedPlague(27'000'000);
    g.firefighters = 1e-30f;
    return g;
}

inline GameState everyWorstAtOnce() {
    GameState g = fireOnAFractionalStock();
    g.civilians = 1e30f;
    g.plague = 100;
    g.fire = FLT_MAX;
    g.woodcutters = 0.5f;
    g.trees = 1e30f;
    return g;
}

struct TurnKind {
    const char* name;
    GameState start;
    std::uint32_t generatorState = kSeed;
};

inline std::vector<TurnKind> turnKinds() {
    return {
        {"BM_TurnFromNewGame", initialState()},
        {"BM_TurnWithMillions", largeCountState()},
        {"BM_TurnWith1E30", hugeCountState()},
        {"BM_TurnOneOccupationPlague", oneOccupationPlague()},
        {"BM_TurnEveryCount1E30WithPlague", everyCount1E30WithPlague()},
        {"BM_TurnEveryOccupation8388607.5", everyOccupationHalfPastTwoTo23()},
        {"BM_TurnHalfAWoodcutterInAHugeForest", halfAWoodcutterInAHugeForest()},
        {"BM_TurnMillionsForFractionalHouses", millionsForFractionalHouses()},
        {"BM_TurnMostBirthTrials", mostBirthTrials()},
        {"BM_TurnFireOnAFractionalStock", fireOnAFractionalStock()},
        {"BM_TurnEveryWorstAtOnce", everyWorstAtOnce()},
        {"BM_TurnPlagueOnMillions", plagueOnMillions()},
        {"BM_TurnPlagueOnFiveOccupationsWith1E-30Doctors", fiveOccupationsWithTinyDoctors()},
        {"BM_TurnPlagueOnCiviliansBesideHugeWoodcutters", civiliansBesideHugeWoodcutters()},
        {"BM_TurnPlagueOn27MillionWith1E-30Firefighters", civiliansWithTinyFirefighters()},
    };
}

// The plague turns that farming games reach, from the generator's state of their game.
inline std::vector<TurnKind> farmingTurnKinds() {
    std::vector<TurnKind> kinds;
    for (const FarmingTurn& turn : farmingTurns()) {
        kinds.push_back({turn.name, turn.start, turn.generatorState});
    }
    return kinds;
}

}  // namespace numenhold::benchTurns
