// The forest phase: the woodcutters fell trees for wood, a burning fire ends a tree plague, a tree
// plague spreads sixfold or a new one breaks out, its level is taken off the forest's running
// total, and the forest regrows.
#include "game/forest_phase.hpp"

#include <algorithm>
#include <cstdint>

#include "game/phases.hpp"
#include "game/step_runs.hpp"
#include "game/whole.hpp"

namespace numenhold {

void fellTreesClosedForm(GameState& g) {
    if (g.woodcutTurns == 0 || !(g.trees > 0)) {
        return;
    }
    const Whole turns = Whole::fromFloat(g.woodcutTurns);
    const Whole trees = Whole::fromFloat(g.trees);
    // Work below 0 never counts down to 0, so only the end of the forest stops it.
    const Whole felled = turns > Whole{0} ? min(turns, trees) : trees;
    g.trees = (trees - felled).toFloat();
    g.woodcutTurns = (turns - felled).toFloat();
    g.wood = (Whole::fromFloat(g.wood) + felled).toFloat();
}

namespace {

// One literal felling step; false when it left every count as it was (beyond 2^24 a step of
// one can), which ends the felling: it would never end otherwise.
bool fellOneTree(GameState& g) {
    const float trees = g.trees;
    const float turns = g.woodcutTurns;
    const float wood = g.wood;
    g.trees = store(Extended{g.trees} - 1);
    g.woodcutTurns = store(Extended{g.woodcutTurns} - 1);
    g.wood = store(Extended{g.wood} + 1);
    return g.trees != trees || g.woodcutTurns != turns || g.wood != wood;
}

}  // namespace

void fellTreesStepwise(GameState& g) {
    while (g.woodcutTurns != 0 && g.trees > 0) {
        if (!fellOneTree(g)) {
            return;
        }
    }
}

namespace {

// Steps that are all exact and leave the felling going: trees above 0 after each, and the work
// kept from reaching 0 (a whole amount of work above 0 reaches it after that many steps; any
// other never does).
void fellingRun(GameState& g) {
    const RunningCount trees(g.trees, UnitStep::kDown);
    const RunningCount turns(g.woodcutTurns, UnitStep::kDown);
    const RunningCount wood(g.wood, UnitStep::kUp);
    std::uint64_t most = exactRunLength({&trees, &turns, &wood});
    if (turns.moves() && isWhole(g.woodcutTurns) && g.woodcutTurns > 0) {
        most = std::min(most, static_cast<std::uint64_t>(g.woodcutTurns) - 1);
    }
    const std::uint64_t steps =
        longestRun(most, [&](std::uint64_t n) { return trees.afterPasses(n) > 0; });
    g.trees = trees.afterPasses(steps);
    g.woodcutTurns = turns.afterPasses(steps);
    g.wood = wood.afterPasses(steps);
}

}  // namespace

void fellTreesInRuns(GameState& g) {
    while (g.woodcutTurns != 0 && g.trees > 0) {
        fellingRun(g);
        if (!(g.woodcutTurns != 0 && g.trees > 0)) {
            return;
        }
        if (!fellOneTree(g)) {
            return;
        }
    }
}

void fellTrees(GameState& g) {
    if (isWhole(g.woodcutTurns) && isWhole(g.trees) && isWhole(g.wood)) {
        fellTreesClosedForm(g);
    } else {
        fellTreesInRuns(g);
    }
}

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
