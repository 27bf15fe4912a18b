// Plague turns of the farming games among the reference games (tests/reference/games, built
// into the program as reference_games.hpp), each taken as its game reaches it: the game is
// replayed from its seed, key by key as the replay tool plays it, up to the main menu's answer
// that plays the turn, and the world and the generator's state there are the turn's start.
// Generator generator(generatorState); GameState g = start; startTurn(g);
// simulateTurn(g, generator); then plays that turn as the game plays it.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/keys.hpp"
#include "game/game_state.hpp"
#include "play/program_run.hpp"
#include "reference_games.hpp"

namespace numenhold {

struct ReferenceTurn {
    const char* name;
    const char* game;  // in tests/reference/games, replayed from the state `seed`
    std::uint32_t seed;
    std::uint64_t turn;  // counted from 1, the game's first turn
};

// The slowest plague turns found in the farming games.
inline constexpr ReferenceTurn kFarmingTurns[] = {
    // A plague of level 215 on 49,993,048 farmers and 30 soldiers, no doctors. Farmers above 2^24
    // whom no death moves: 16,664,361 rolls, the soldiers die.
    {"BM_TurnFarming42PlagueOn50MillionFarmers", "farming_60.keys", 60, 42},
    // An outbreak under a level below 0 (-72) on 45,754,488 farmers and 30 soldiers, no doctors:
    // 15,251,507 rolls on a count no death moves.
    {"BM_TurnFarming61OutbreakOn46MillionFarmers", "farming_123.keys", 123, 61},
    // A plague of level 60 on 44,105,472 farmers beside 84,889,640 woodcutters, nobody else: the
    // rolls stop at 2^24 + 1, and none of them kills.
    {"BM_TurnFarming32PlagueOnFarmersBesideHugeWoodcutters", "farming_122.keys", 122, 32},
    // A plague of level 101 on 27,976,024 farmers and 815,751 soldiers, no doctors: 9,597,259
    // rolls; every soldier dies and then only the farmers are found.
    {"BM_TurnFarming77PlagueOn28MillionFarmersAndSoldiers", "farming_53.keys", 53, 77},
    // An outbreak under a level below 0 (-61) on 3,220,401 civilians, 13,324,743 farmers and 30
    // soldiers, no doctors: 5,515,059 rolls, all of them deaths.
    {"BM_TurnFarming41OutbreakOnFarmersAndCivilians", "farming_59.keys", 59, 41},
    // An outbreak under a level below 0 (-26) on 16,000,000 civilians, 23,395,648 farmers, 1E-30
    // doctors and 30 soldiers: 13,131,894 rolls; the doctors, too few to be struck, save nobody,
    // the civilians and soldiers die, and no death moves the farmers.
    {"BM_TurnFarming54OutbreakOnCiviliansAndFarmersWith1E-30Doctors", "farming_222.keys", 222, 54},
    // A plague of level 167 on 16,000,000 civilians, 17,001,736 farmers (above 2^24, no death
    // moves them) and 30 soldiers: 8,250,442 rolls, a death on each civilian.
    {"BM_TurnFarming62PlagueOn16MillionCiviliansAndFarmers", "farming_42.keys", 42, 62},
    // An outbreak under a level below 0 (-57) on 1 civilian, 3,577,816 farmers, 99 doctors, 30
    // soldiers and 1,443,693 woodcutters: 1,673,880 rolls; the doctors save at first and die out,
    // and every occupation ends at 0 but the farmers and woodcutters.
    {"BM_TurnFarming35OutbreakOnFiveMillionWith99Doctors", "farming_85.keys", 85, 35},
};

struct TurnStart {
    GameState start;
    std::uint32_t generatorState;
};

inline std::string_view referenceGameKeys(const char* game) {
    for (const referenceGames::Game& built : referenceGames::kGames) {
        if (std::string_view(built.name) == game) {
            return built.keys;
        }
    }
    throw std::runtime_error(std::string("no reference game ") + game + " is built in");
}

// The main menu is asked again after every dialog; the last time before the turn's events is the
// answer that plays it, and nothing changes the world while that answer is typed.
inline TurnStart startOfTurn(const ReferenceTurn& turn) {
    const std::string_view keys = referenceGameKeys(turn.game);
    ProgramRun run(Seed{Seed::Kind::kState, turn.seed});
    MemoryBytes bytes(keys);
    TurnStart start{};
    bool menuSeen = false;
    while (!run.ended() && run.turns() < turn.turn) {
        if (run.question() == QuestionId::kMainMenu) {
            start = {run.state(), run.generatorState()};
            menuSeen = true;
        }
        if (!run.feedKeyFrom(bytes)) {
            break;
        }
    }
    if (run.turns() < turn.turn || !menuSeen) {
        throw std::runtime_error(std::string(turn.game) + " ends before turn " +
                                 std::to_string(turn.turn));
    }
    return start;
}

}  // namespace numenhold
