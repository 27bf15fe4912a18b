// The fire's damage: a unit of each stock in turn while the spread lasts.
#include <algorithm>
#include <array>
#include <cstdint>

#include "game/counting/counting_loops.hpp"
#include "game/counting/removal_passes.hpp"

namespace numenhold {
namespace {

std::array<float*, 5> burningOrder(GameState& g) {
    return {&g.houses, &g.fields, &g.trees, &g.wood, &g.food};
}

void burnExactly(GameState& g) {
    const auto stocks = burningOrder(g);
    Whole largest = Whole::fromFloat(*stocks[0]);
    for (float* stock : stocks) {
        largest = max(largest, Whole::fromFloat(*stock));
    }
    if (largest <= Whole{0}) {
        g.fireSpread = 0;  // nothing left to burn: the first pass puts the fire's spread out
        return;
    }
    const Whole spread = Whole::fromFloat(g.fireSpread);
    if (spread <= Whole{0}) {
        return;
    }
    // Each pass burns one unit of every stock in turn. The units run out with the spread, or the
    // pass after the largest stock is gone finds nothing left; either way the spread ends at 0.
    const Whole units = min(spread, largest * 5u);
    const Whole passes = floorDiv(units, 5u);
    const Whole unitsOfLastPass = units - passes * 5u;
    for (int i = 0; i < 5; ++i) {
        const Whole burnt = unitsOfLastPass > Whole{i} ? passes + 1 : passes;
        if (burnt > Whole{0}) {
            *stocks[i] = (Whole::fromFloat(*stocks[i]) - burnt).toFloat();
        }
    }
    g.fireSpread = 0;
}

// One pass with the tests before it; true when the passes go on after it.
bool burningPass(GameState& g) {
    const auto stocks = burningOrder(g);
    bool anythingLeft = false;
    for (const float* stock : stocks) {
        anythingLeft = anythingLeft || *stock >= 1;
    }
    if (!anythingLeft) {
        g.fireSpread = 0;
    }
    if (g.fireSpread <= 0) {
        return false;
    }
    std::array<float, 6> before{};
    for (std::size_t i = 0; i < 5; ++i) {
        before[i] = *stocks[i];
    }
    before[5] = g.fireSpread;
    for (float* stock : stocks) {
        // A unit lowers the stock even when it is already below 1; the phase's clamp undoes that.
        *stock = store(Extended{*stock} - 1);
        g.fireSpread = store(Extended{g.fireSpread} - 1);
        if (stock != &g.food && g.fireSpread <= 0) {
            return false;
        }
    }
    bool changed = g.fireSpread != before[5];
    for (std::size_t i = 0; i < 5; ++i) {
        changed = changed || *stocks[i] != before[i];
    }
    // Beyond 2^24 a unit can leave every value as it was; the passes would never end.
    return changed;
}

// Full passes, as many as find a stock of 1 or more as they start and leave spread above 0.
void burningRun(GameState& g) {
    const auto stocks = burningOrder(g);
    std::array<RunningCount, 5> burning;
    for (std::size_t i = 0; i < 5; ++i) {
        burning[i] = RunningCount(*stocks[i], UnitStep::kDown);
    }
    const RunningCount spread(g.fireSpread, UnitStep::kDown, 5);
    const std::uint64_t most =
        exactRunLength({&burning[0], &burning[1], &burning[2], &burning[3], &burning[4], &spread});
    const std::uint64_t passes = longestRun(most, [&](std::uint64_t n) {
        const bool anythingLeft = std::any_of(burning.begin(), burning.end(), [&](const auto& b) {
            return b.afterPasses(n - 1) >= 1;
        });
        return anythingLeft && spread.afterPasses(n) > 0;
    });
    for (std::size_t i = 0; i < 5; ++i) {
        *stocks[i] = burning[i].afterPasses(passes);
    }
    g.fireSpread = spread.afterPasses(passes);
}

void burnInRuns(GameState& g) {
    while (burningPass(g)) {
        burningRun(g);
    }
}

}  // namespace

void burnStocks(GameState& g) {
    if (allWhole({g.fireSpread, g.houses, g.fields, g.trees, g.wood, g.food})) {
        burnExactly(g);
    } else {
        burnInRuns(g);
    }
}

}  // namespace numenhold
