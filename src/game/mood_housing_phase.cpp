// Mood and housing: the food, hunger and plague terms that the turn's fear reads, the births
// among the civilians, and the housing limit that sends away whoever has no house.
#include "game/counting/counting_loops.hpp"
#include "game/phases.hpp"

namespace numenhold {

void runMoodHousingPhase(GameState& g) {
    g.followers = store(headCount(g));

    // The food ratio keeps its fraction here, unlike the food term of the turn start.
    if (g.food == 0 || g.followers == 0) {
        g.choice = 0;
    } else {
        g.choice = store(Extended{g.food} / g.followers * Extended(12.5));
    }
    if (g.choice < 0) {
        g.foodMood = g.choice;
    } else {
        g.foodMood = 0;
    }
    if (g.choice < 0) {
        g.choice = 0;
    }

    g.amount = 0;
    if (g.choice == 0) {
        g.amount = 5;
    }
    g.plagueFear = 0;
    if (g.plague > 15) {
        g.plagueFear = 20;
    }

    // One birth for every whole seven civilians; the newborn count towards the houses at once.
    g.civilians = store(floorOf(Extended{g.civilians} / 7) + g.civilians);

    limitToHouses(g);
}

}  // namespace numenhold
