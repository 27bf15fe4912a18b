// The fire phase: a burning fire grows, or a new one may break out with a size taken from what
// there is to burn; the firefighters fight it, and what is left burns houses, fields, trees, wood
// and food. Stocks below 0 are set back to 0 in every turn.
#include "game/fire_phase.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include "game/phases.hpp"
#include "game/step_runs.hpp"
#include "game/whole.hpp"

namespace numenhold {
namespace {

// The size of a new fire: mostly the houses and the food weighed by the fields, lowered by the
// tree plague's running total, scaled by one draw.
Extended newFireSize(const GameState& g, RandomSource& random) {
    const Extended a = (Extended{g.forestChange} + Extended(25) * g.houses) + g.wood;
    const Extended b = (((Extended{g.forestChange} + Extended(25) * g.houses) + g.wood) + g.food) +
                       Extended(5) * g.fields;
    const Extended x = a + b * (Extended(5) * g.fields);
    const Extended y = floorOf(x * random.nextRandom());
    return floorOf((Extended(1) + y) / Extended(100));
}

std::array<float*, 5> burningOrder(GameState& g) {
    return {&g.houses, &g.fields, &g.trees, &g.wood, &g.food};
}

}  // namespace

void burnStocksClosedForm(GameState& g) {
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

namespace {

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
    for (int i = 0; i < 5; ++i) {
        before[i] = *stocks[i];
    }
    before[5] = g.fireSpread;
    for (float* stock : stocks) {
        // A unit lowers the stock even when it is already below 1; the clamp undoes that.
        *stock = store(Extended{*stock} - 1);
        g.fireSpread = store(Extended{g.fireSpread} - 1);
        if (stock != &g.food && g.fireSpread <= 0) {
            return false;
        }
    }
    bool changed = g.fireSpread != before[5];
    for (int i = 0; i < 5; ++i) {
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

}  // namespace

void burnStocksStepwise(GameState& g) {
    while (burningPass(g)) {
    }
}

void burnStocksInRuns(GameState& g) {
    while (burningPass(g)) {
        burningRun(g);
    }
}

void burnStocks(GameState& g) {
    bool whole = isWhole(g.fireSpread);
    for (const float* stock : burningOrder(g)) {
        whole = whole && isWhole(*stock);
    }
    if (whole) {
        burnStocksClosedForm(g);
    } else {
        burnStocksInRuns(g);
    }
}

void runFirePhase(GameState& g, RandomSource& random) {
    const Extended growth = 1 + floorOf(Extended(20) * random.nextRandom());
    g.fire = store(growth * g.fire);
    const Extended outbreak = 1 + floorOf(Extended(20) * random.nextRandom());
    if (outbreak == 1 && g.fire == 0) {
        g.fire = store(newFireSize(g, random));
    }

    g.fireSpread = 0;
    if (g.fire < 0) {
        g.fire = 0;
    }
    if (g.firefighters < 0) {
        g.firefighters = 0;
    }
    if (g.firefighters != 0 && g.fire != 0) {
        const Extended recruit = floorOf(Extended(20) * random.nextRandom());
        if (recruit == 1) {
            g.firefighters = store(Extended{g.firefighters} + 1);
        }
        g.fire = store(Extended{g.fire} - g.firefighters);
        g.fireSpread = g.fire;
    }

    burnStocks(g);

    for (float* stock : burningOrder(g)) {
        if (*stock < 0) {
            *stock = 0;
        }
    }
}

}  // namespace numenhold
