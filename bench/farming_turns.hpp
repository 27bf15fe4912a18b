// Plague turns of farming games, each as the state the turn starts from and the generator's
// state then: Generator generator(generatorState); GameState g = start; startTurn(g);
// simulateTurn(g, generator); plays that turn of the game as the game plays it.
#pragma once

#include <cstdint>
#include <vector>

#include "game/game_state.hpp"

namespace numenhold {

struct FarmingTurn {
    const char* name;
    GameState start;
    std::uint32_t generatorState;
};

inline std::vector<FarmingTurn> farmingTurns() {
    std::vector<FarmingTurn> turns;
    {
        // farming_60.keys, turn 42: a plague of level 215 on 49,993,048 farmers and 30 soldiers, no
        // doctors. Farmers above 2^24 whom no death moves: 16,664,361 rolls, the soldiers die.
        GameState g;
        g.farmers = 0x1.7d6aacp+25f;
        g.soldiers = 0x1.ep+4f;
        g.followers = 0x1.7d6abcp+25f;
        g.startFollowers = 0x1.7d6abcp+25f;
        g.food = 0x1.b3d9c4p+28f;
        g.wood = 0x1.9e7044p+38f;
        g.trees = 0x1.4deadcp+25f;
        g.fields = 0x1.dcd638p+29f;
        g.houses = 0x1.dcd656p+30f;
        g.happiness = -0x1.048p+9f;
        g.belief = -0x1.048p+9f;
        g.fear = 0x1.3d8p+9f;
        g.lastLoss = 0x1p+0f;
        g.plagueFear = 0x1p+1f;
        g.plague = 0x1.aep+7f;
        g.raiders = 0x1.d4p+7f;
        g.fire = 0x1.fffffep+127f;
        g.forestChange = -0x1.8p+1f;
        g.monsterHealth = 0x1.d3p+8f;
        g.monsterStrength = 0x1.1p+5f;
        g.victimJob = 0x1p+1f;
        g.amount = 0x1.9922p+15f;
        turns.push_back({"BM_TurnFarming42PlagueOn50MillionFarmers", g, 1524830634u});
    }
    {
        // farming_123.keys, turn 61: an outbreak under a level below 0 (-72) on 45,754,488 farmers
        // and 30 soldiers, no doctors: 15,251,507 rolls on a count no death moves.
        GameState g;
        g.farmers = 0x1.5d143cp+25f;
        g.soldiers = 0x1.ep+4f;
        g.followers = 0x1.5d144cp+25f;
        g.startFollowers = 0x1.5d144cp+25f;
        g.food = 0x1.6b6abcp+29f;
        g.wood = 0x1.9e7044p+38f;
        g.trees = 0x1.57ba08p+29f;
        g.fields = 0x1.dcd65p+29f;
        g.houses = 0x1.dcd656p+30f;
        g.happiness = 0x1.dcp+7f;
        g.belief = 0x1.dcp+7f;
        g.fear = -0x1.ep+4f;
        g.plague = -0x1.2p+6f;
        g.drought = 0x1p+2f;
        g.fire = 0x1.fffffep+127f;
        g.forestChange = -0x1.4p+2f;
        g.victimJob = 0x1p+1f;
        turns.push_back({"BM_TurnFarming61OutbreakOn46MillionFarmers", g, 1006747172u});
    }
    {
        // farming_122.keys, turn 32: a plague of level 60 on 44,105,472 farmers beside 84,889,640
        // woodcutters, nobody else: the rolls stop at 2^24 + 1, and none of them kills.
        GameState g;
        g.farmers = 0x1.6fdb54p+25f;
        g.soldiers = 0x1.ep+4f;
        g.woodcutters = 0x1.5381f4p+26f;
        g.followers = 0x1.05b7d2p+27f;
        g.startFollowers = 0x1.05b7d2p+27f;
        g.food = 0x1.ec13c8p+26f;
        g.wood = 0x1.9e7074p+38f;
        g.fields = 0x1.dcd65p+29f;
        g.houses = 0x1.dcd656p+30f;
        g.happiness = -0x1.72p+7f;
        g.belief = -0x1.72p+7f;
        g.fear = 0x1.88p+7f;
        g.lastLoss = 0x1p+0f;
        g.plagueFear = 0x1p+2f;
        g.plague = 0x1.ep+5f;
        g.raiders = 0x1p+6f;
        g.fire = 0x1.b87124p+121f;
        g.forestChange = -0x1p+0f;
        g.woodcutTurns = 0x1.5381f4p+26f;
        g.victimJob = 0x1p+1f;
        g.amount = 0x1.ep+4f;
        turns.push_back({"BM_TurnFarming32PlagueOnFarmersBesideHugeWoodcutters", g, 2779891900u});
    }
    {
        // farming_53.keys, turn 77: a plague of level 101 on 27,976,024 farmers and 815,751
        // soldiers, no doctors: 9,597,259 rolls; every soldier dies and then only the farmers are
        // found.
        GameState g;
        g.farmers = 0x1.aae158p+24f;
        g.soldiers = 0x1.8e50ep+19f;
        g.followers = 0x1.b753ep+24f;
        g.startFollowers = 0x1.b753ep+24f;
        g.food = 0x1.5f9484p+26f;
        g.wood = 0x1.9e7044p+38f;
        g.trees = 0x1.091806p+37f;
        g.fields = 0x1.dcd64ap+29f;
        g.houses = 0x1.dcd656p+30f;
        g.happiness = -0x1.8f3a6p+21f;
        g.belief = -0x1.8f3a6p+21f;
        g.fear = 0x1.8f3bap+21f;
        g.lastLoss = 0x1p+0f;
        g.plagueFear = 0x1p+1f;
        g.plague = 0x1.94p+6f;
        g.fire = 0x1.fffffep+127f;
        g.forestChange = -0x1.8p+2f;
        g.victimJob = 0x1p+2f;
        g.amount = 0x1.ec48d8p+21f;
        turns.push_back({"BM_TurnFarming77PlagueOn28MillionFarmersAndSoldiers", g, 410887096u});
    }
    {
        // farming_59.keys, turn 41: an outbreak under a level below 0 (-61) on 3,220,401 civilians,
        // 13,324,743 farmers and 30 soldiers, no doctors: 5,515,059 rolls, all of them deaths.
        GameState g;
        g.civilians = 0x1.891d88p+21f;
        g.farmers = 0x1.96a38ep+23f;
        g.soldiers = 0x1.ep+4f;
        g.followers = 0x1.f8eb2cp+23f;
        g.startFollowers = 0x1.f8eb2cp+23f;
        g.food = 0x1.1e58e2p+24f;
        g.wood = 0x1.9e7044p+38f;
        g.trees = 0x1.e19bp+16f;
        g.fields = 0x1.dcd64ep+29f;
        g.houses = 0x1.dcd656p+30f;
        g.happiness = 0x1.7d49p+17f;
        g.belief = 0x1.7d49p+17f;
        g.fear = -0x1.fp+4f;
        g.growth = 0x1.7d328p+17f;
        g.lastLoss = 0x1p+0f;
        g.plagueFear = 0x1p+1f;
        g.plague = -0x1.e8p+5f;
        g.treePlague = 0x1.0a9f24p+93f;
        g.forestChange = -0x1.3ff22cp+93f;
        g.victimJob = 0x1p+0f;
        g.amount = 0x1.bd6618p+22f;
        turns.push_back({"BM_TurnFarming41OutbreakOnFarmersAndCivilians", g, 79082091u});
    }
    {
        // farming_222.keys, turn 54: an outbreak under a level below 0 (-26) on 16,000,000
        // civilians, 23,395,648 farmers, 1E-30 doctors and 30 soldiers: 13,131,894 rolls; the
        // doctors, too few to be struck, save nobody, the civilians and soldiers die, and no death
        // moves the farmers.
        GameState g;
        g.civilians = 0x1.e848p+23f;
        g.farmers = 0x1.64fd4p+24f;
        g.doctors = 0x1.4484cp-100f;
        g.soldiers = 0x1.ep+4f;
        g.followers = 0x1.2c90bp+25f;
        g.startFollowers = 0x1.2c90bp+25f;
        g.food = 0x1.307092p+25f;
        g.wood = 0x1.9e7044p+38f;
        g.trees = 0x1.c38dp+22f;
        g.fields = 0x1.dcd65p+29f;
        g.houses = 0x1.dcd656p+30f;
        g.happiness = 0x1.5p+5f;
        g.belief = 0x1.5p+5f;
        g.fear = -0x1.ep+4f;
        g.lastLoss = 0x1p+0f;
        g.plagueFear = 0x1p+1f;
        g.plague = -0x1.ap+4f;
        g.treePlague = 0x1.2bf308p+98f;
        g.forestChange = -0x1.67f07p+98f;
        g.victimJob = 0x1p+1f;
        g.amount = 0x1.42e5c2p+23f;
        turns.push_back(
            {"BM_TurnFarming54OutbreakOnCiviliansAndFarmersWith1E-30Doctors", g, 1907557897u});
    }
    {
        // farming_42.keys, turn 62: a plague of level 167 on 16,000,000 civilians, 17,001,736
        // farmers (above 2^24, no death moves them) and 30 soldiers: 8,250,442 rolls, a death on
        // each civilian.
        GameState g;
        g.civilians = 0x1.e848p+23f;
        g.farmers = 0x1.036d08p+24f;
        g.soldiers = 0x1.ep+4f;
        g.followers = 0x1.f79126p+24f;
        g.startFollowers = 0x1.f79126p+24f;
        g.food = 0x1.e576bp+25f;
        g.wood = 0x1.9e7044p+38f;
        g.trees = 0x1.afe1c4p+22f;
        g.fields = 0x1.dcd62ep+29f;
        g.houses = 0x1.dcd656p+30f;
        g.happiness = -0x1.e61bd8p+21f;
        g.belief = -0x1.e61bd8p+21f;
        g.fear = 0x1.e61c98p+21f;
        g.lastLoss = 0x1p+0f;
        g.plagueFear = 0x1p+1f;
        g.plague = 0x1.4ep+7f;
        g.raiders = 0x1.32p+8f;
        g.treePlague = 0x1.68587ap+121f;
        g.forestChange = -0x1.b06a2cp+121f;
        g.monsterHealth = 0x1.cap+7f;
        g.monsterStrength = 0x1p+1f;
        g.victimJob = 0x1p+1f;
        g.amount = 0x1.34b2e4p+22f;
        turns.push_back({"BM_TurnFarming62PlagueOn16MillionCiviliansAndFarmers", g, 3717294418u});
    }
    {
        // farming_85.keys, turn 35: an outbreak under a level below 0 (-57) on 1 civilian,
        // 3,577,816 farmers, 99 doctors, 30 soldiers and 1,443,693 woodcutters: 1,673,880 rolls;
        // the doctors save at first and die out, and every occupation ends at 0 but the farmers and
        // woodcutters.
        GameState g;
        g.civilians = 0x1p+0f;
        g.farmers = 0x1.b4becp+21f;
        g.doctors = 0x1.8cp+6f;
        g.soldiers = 0x1.ep+4f;
        g.woodcutters = 0x1.6076dp+20f;
        g.followers = 0x1.327f1cp+22f;
        g.startFollowers = 0x1.327f1cp+22f;
        g.food = 0x1.5d27ccp+22f;
        g.wood = 0x1.9e7044p+38f;
        g.fields = 0x1.dcd65p+29f;
        g.houses = 0x1.dcd656p+30f;
        g.happiness = 0x1.6p+5f;
        g.belief = 0x1.6p+5f;
        g.fear = -0x1.ep+4f;
        g.lastLoss = 0x1p+0f;
        g.plagueFear = 0x1p+1f;
        g.plague = -0x1.c8p+5f;
        g.fire = 0x1.fffffep+127f;
        g.forestChange = -0x1p+0f;
        g.woodcutTurns = 0x1.78368p+19f;
        g.victimJob = 0x1p+1f;
        g.amount = 0x1.c95e9p+20f;
        turns.push_back({"BM_TurnFarming35OutbreakOnFiveMillionWith99Doctors", g, 202271087u});
    }
    return turns;
}

}  // namespace numenhold
