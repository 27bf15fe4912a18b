/*
 * Sets five starting stocks over a default GameState.
 */
#include "game/initial_state.hpp"

namespace numenhold {

GameState initialState() {
    GameState g;
    g.food = 1400;
    g.civilians = 350;
    g.trees = 1000;
    // 25 more than the civilians housed.
    g.houses = 375;
    g.fields = 375;
    return g;
}

}  // namespace numenhold
