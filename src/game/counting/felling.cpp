// The woodcutters' felling: a tree for a wood, one at a time.
#include <algorithm>
#include <cstdint>

#include "game/counting/counting_loops.hpp"
#include "game/counting/removal_passes.hpp"

namespace numenhold {
namespace {

void fellExactly(GameState& g) {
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

// One felling step; false when it left every count as it was (beyond 2^24 a step of one can),
// which ends the felling: it would never end otherwise.
bool fellOneTree(GameState& g) {
    const float trees = g.trees;
    const float turns = g.woodcutTurns;
    const float wood = g.wood;
    g.trees = store(Extended{g.trees} - 1);
    g.woodcutTurns = store(Extended{g.woodcutTurns} - 1);
    g.wood = store(Extended{g.wood} + 1);
    return g.trees != trees || g.woodcutTurns != turns || g.wood != wood;
}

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

void fellInRuns(GameState& g) {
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

}  // namespace

void fellTrees(GameState& g) {
    if (allWhole({g.woodcutTurns, g.trees, g.wood})) {
        fellExactly(g);
    } else {
        fellInRuns(g);
    }
}

}  // namespace numenhold
