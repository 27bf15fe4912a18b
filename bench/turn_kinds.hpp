// The kinds of turn that the benchmarks time, each as the state a turn starts from and the
// generator's state then: the new game's first turn; counts in the millions; counts of 1E30; and
// the turns that were slow when their loops went one step at a time: a plague on a people whose
// only occupation of 1 or more is 1.7E38 woodcutters, every count 1E30 with a plague, 8,388,607.5
// of every occupation starving, half a woodcutter in a forest of 1E30, ten million civilians for
// 375.5 houses, the most birth trials a turn makes, a fire without end on a fractional stock,
// and all of those at once; a plague that kills in every roll among sixteen million, and the
// other plagues that counts of millions make; and the slowest plague turns found in farming
// games, as their reference games reach them (reference_game_turns.hpp), each from its own
// generator state.
#pragma once

#include <cfloat>
#include <cstdint>
#include <vector>

#include "game/game_state.hpp"
#include "game/initial_state.hpp"
#include "reference_game_turns.hpp"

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

// A small settlement that gets through the turn: the stage for one slow loop, whose counts the
// kind sets (the rest as the settlement has them).
struct Settlement {
    float civilians = 300;
    float farmers = 0;
    float doctors = 0;
    float soldiers = 0;
    float woodcutters = 0;
    float firefighters = 0;
    float food = 100'000;
    float wood = 0;
    float trees = 1'000;
    float fields = 100;
    float houses = 1'000;
    float plague = 0;
    float fire = 0;
};

inline GameState settled(const Settlement& s) {
    GameState g;
    g.civilians = s.civilians;
    g.farmers = s.farmers;
    g.doctors = s.doctors;
    g.soldiers = s.soldiers;
    g.woodcutters = s.woodcutters;
    g.firefighters = s.firefighters;
    g.food = s.food;
    g.wood = s.wood;
    g.trees = s.trees;
    g.fields = s.fields;
    g.houses = s.houses;
    g.plague = s.plague;
    g.fire = s.fire;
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
        // As a few answers make it: 1.7E38 woodcutters added from no occupation, then 300.75
        // civilians made farmers. The fractions starve away, and the plague finds only the
        // woodcutters.
        {"BM_TurnOneOccupationPlague", settled({.civilians = 49.25f,
                                                .farmers = 300.75f,
                                                .woodcutters = 1.7e38f,
                                                .food = 1'400,
                                                .plague = 100})},
        {"BM_TurnEveryCount1E30WithPlague", everyCount1E30WithPlague()},
        {"BM_TurnEveryOccupation8388607.5", everyOccupationHalfPastTwoTo23()},
        {"BM_TurnHalfAWoodcutterInAHugeForest", settled({.woodcutters = 0.5f, .trees = 1e30f})},
        {"BM_TurnMillionsForFractionalHouses",
         settled({.civilians = 10'000'000, .food = 20'000'000, .houses = 375.5f})},
        // The births of the mood phase add more than 2^24 followers, one trial each.
        {"BM_TurnMostBirthTrials",
         settled({.civilians = 120'000'000, .doctors = 50, .food = 200'000'000, .houses = 1e30f})},
        {"BM_TurnFireOnAFractionalStock",
         settled({.firefighters = 1, .wood = 0.5f, .houses = 1e30f, .fire = 1e30f})},
        {"BM_TurnEveryWorstAtOnce", settled({.civilians = 1e30f,
                                             .woodcutters = 0.5f,
                                             .firefighters = 1,
                                             .wood = 0.5f,
                                             .trees = 1e30f,
                                             .houses = 1e30f,
                                             .plague = 100,
                                             .fire = FLT_MAX})},
        // The heaviest plague that kills: sixteen million civilians and nobody else, every roll
        // a death.
        {"BM_TurnPlagueOnMillions",
         settled(
             {.civilians = 16'000'000, .food = 20'000'000, .houses = 20'000'000, .plague = 100})},
        // The plagues that a count no death can move used to send down the rolls one at a time:
        // as the reassignment from no occupation makes them, with food and houses for everyone.
        // Five occupations of sixteen million; the doctors are 1E-30, so nobody is saved.
        {"BM_TurnPlagueOnFiveOccupationsWith1E-30Doctors", settled({.civilians = 16'000'000,
                                                                    .farmers = 16'000'000,
                                                                    .doctors = 1e-30f,
                                                                    .soldiers = 16'000'000,
                                                                    .woodcutters = 16'000'000,
                                                                    .firefighters = 16'000'000,
                                                                    .food = 1e9f,
                                                                    .houses = 1e9f,
                                                                    .plague = 100})},
        // Sixteen million civilians who die beside 89 million woodcutters whom a death cannot
        // move.
        {"BM_TurnPlagueOnCiviliansBesideHugeWoodcutters", settled({.civilians = 16'000'000,
                                                                   .woodcutters = 89'000'000,
                                                                   .food = 1e9f,
                                                                   .houses = 1e9f,
                                                                   .plague = 100})},
        {"BM_TurnPlagueOn27MillionWith1E-30Firefighters", settled({.civilians = 27'000'000,
                                                                   .firefighters = 1e-30f,
                                                                   .food = 1e9f,
                                                                   .houses = 1e9f,
                                                                   .plague = 100})},
    };
}

// The plague turns that farming games reach, each from its game's own world and generator.
inline std::vector<TurnKind> farmingTurnKinds() {
    std::vector<TurnKind> kinds;
    for (const ReferenceTurn& turn : kFarmingTurns) {
        const TurnStart start = startOfTurn(turn);
        kinds.push_back({turn.name, start.start, start.generatorState});
    }
    return kinds;
}

}  // namespace numenhold::benchTurns
