// Food: every follower eats, those left without food die, a drought may set in, and the farmers
// bring in the harvest unless the drought takes it.
#include "game/counting/counting_loops.hpp"
#include "game/phases.hpp"

namespace numenhold {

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
    limitWorkedFields(g);

    if (g.drought == 0) {
        g.food = store(Extended(3) * g.workedFields + g.food);
    }
    if (g.drought > 0) {
        g.drought = store(Extended{g.drought} - 1);
    }
}

}  // namespace numenhold
