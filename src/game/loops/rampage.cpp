// The monster's victims among the followers.
#include <array>

#include "game/loops/counting_loops.hpp"
#include "game/loops/removal_passes.hpp"

namespace numenhold {
namespace {

std::array<float*, 5> victimOrder(GameState& g) {
    return {&g.civilians, &g.farmers, &g.doctors, &g.woodcutters, &g.firefighters};
}

// The passes in exact whole numbers, each field rounded once at the end. Every pass but the
// last takes a victim, so there are no more passes than victims.
void takeVictimsExactly(GameState& g) {
    const auto occupations = victimOrder(g);
    std::array<Whole, 5> counts;
    Whole followers = Whole::fromFloat(g.soldiers);
    for (std::size_t i = 0; i < 5; ++i) {
        counts[i] = Whole::fromFloat(*occupations[i]);
        followers = followers + counts[i];
    }
    Whole victims = Whole::fromFloat(g.monsterVictims);
    // The first pass is made whatever the head count; the count is tested after each.
    bool took = false;
    do {
        took = false;
        for (Whole& count : counts) {
            if (victims > Whole{0} && count > Whole{0}) {
                count = count - 1;
                victims = victims - 1;
                followers = followers - 1;
                took = true;
            }
        }
    } while (took && followers >= Whole{1} && victims >= Whole{1});
    for (std::size_t i = 0; i < 5; ++i) {
        storeWhole(*occupations[i], counts[i]);
    }
    storeWhole(g.monsterVictims, victims);
    g.followers = followers.toFloat();
}

// The passes in single precision, every assignment rounded.
void takeVictimsInSteps(GameState& g) {
    for (;;) {
        bool changed = false;
        for (float* occupation : victimOrder(g)) {
            if (g.monsterVictims > 0 && *occupation > 0) {
                assignNoting(*occupation, store(Extended{*occupation} - 1), changed);
                assignNoting(g.monsterVictims, store(Extended{g.monsterVictims} - 1), changed);
            }
        }
        g.followers = store(headCount(g));
        // Beyond 2^24 taking one can leave every count as it was; the passes would never end.
        if (!changed || !(g.followers >= 1 && g.monsterVictims >= 1)) {
            return;
        }
    }
}

}  // namespace

void takeVictims(GameState& g) {
    if (allWhole({g.monsterVictims, g.soldiers, g.followers, g.civilians, g.farmers, g.doctors,
                  g.woodcutters, g.firefighters})) {
        takeVictimsExactly(g);
    } else {
        takeVictimsInSteps(g);
    }
}

}  // namespace numenhold
