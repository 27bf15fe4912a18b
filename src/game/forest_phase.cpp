// The forest phase: the woodcutters fell trees for wood, a burning fire ends a tree plague, a tree
// plague spreads sixfold or a new one breaks out, its level is taken off the forest's running
// total, and the forest regrows.
#include "game/counting/counting_loops.hpp"
#include "game/phases.hpp"

namespace numenhold {

void runForestPhase(GameState& g, RandomSource& random) {
    g.woodcutTurns = g.woodcutters;
    fellTrees(g);

    if (g.treePlague > 0 && g.fire > 0) {
        g.treePlague = 0;
    }
    if (g.treePlague > 0) {
        // The spread is certain, yet it takes a value from the generator; the value decides
        // nothing, but drawing it keeps every later draw of the turn where it belongs.
        random.nextRandom();
        g.treePlague = store(Extended(6) * g.treePlague);
    }
    if (g.treePlague <= 0) {
        const Extended outbreak = 1 + floorOf(Extended(16) * random.nextRandom());
        if (outbreak == 1) {
            g.treePlague = 1;
        }
    }
    g.forestChange = store(Extended{g.forestChange} - g.treePlague);

    if (g.treePlague < 1) {
        const Extended divisor = 1 + floorOf(Extended(9) * random.nextRandom());
        g.trees = store(floorOf(Extended{g.trees} / divisor) + g.trees);
    }
    if (g.treePlague > 0) {
        const Extended divisor = 7 + floorOf(Extended(3) * random.nextRandom());
        g.trees = store(floorOf(Extended{g.trees} / divisor) + g.trees);
    }
}

}  // namespace numenhold
