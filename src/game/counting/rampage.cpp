// The monster's victims among the followers.
#include <array>

#include "game/counting/counting_loops.hpp"
#include "game/counting/removal_passes.hpp"

namespace numenhold {
namespace {

constexpr std::array<OccupationField, 5> kVictimOrder{&GameState::civilians, &GameState::farmers,
                                                      &GameState::doctors, &GameState::woodcutters,
                                                      &GameState::firefighters};

// The passes in exact whole numbers, each field rounded once at the end. Every pass but the
// last takes a victim, so there are no more passes than victims.
void takeVictimsExactly(GameState& g) {
    std::array<Whole, 5> counts;
    Whole followers = Whole::fromFloat(g.soldiers);
    for (std::size_t i = 0; i < 5; ++i) {
        counts[i] = Whole::fromFloat(g.*kVictimOrder[i]);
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
    storeCounts(g, kVictimOrder, counts);
    storeWhole(g.monsterVictims, victims);
    g.followers = followers.toFloat();
}

// The passes in single precision, every assignment rounded.
void takeVictimsInSteps(GameState& g) {
    for (;;) {
        bool changed = false;
        for (OccupationField occupation : kVictimOrder) {
            float& count = g.*occupation;
            if (g.monsterVictims > 0 && count > 0) {
                assignNoting(count, store(Extended{count} - 1), changed);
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
