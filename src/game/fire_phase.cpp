// The fire phase: a burning fire grows, or a new one may break out with a size taken from what
// there is to burn; the firefighters fight it, and what is left burns houses, fields, trees, wood
// and food. Stocks below 0 are set back to 0 in every turn.
#include <initializer_list>

#include "game/counting/counting_loops.hpp"
#include "game/phases.hpp"

namespace numenhold {
namespace {
Extended newFireSize(const GameState& g, RandomSource& random);
}  // namespace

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

    for (float* stock : {&g.houses, &g.fields, &g.trees, &g.wood, &g.food}) {
        if (*stock < 0) {
            *stock = 0;
        }
    }
}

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

}  // namespace

}  // namespace numenhold
