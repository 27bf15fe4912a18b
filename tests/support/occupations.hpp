// The six occupations of a test's settlement. Each phase's tests list them in a struct of their
// own, in the order the phase's loop takes them, so that the rows of their tables read in that
// order; these set a GameState from any such struct and check one against it.
#pragma once

#include <gtest/gtest.h>

#include "game/game_state.hpp"

namespace numenhold::testing {

template <typename People>
void setOccupations(GameState& g, const People& p) {
    g.civilians = p.civilians;
    g.farmers = p.farmers;
    g.doctors = p.doctors;
    g.soldiers = p.soldiers;
    g.woodcutters = p.woodcutters;
    g.firefighters = p.firefighters;
}

template <typename People>
void expectOccupations(const GameState& g, const People& p) {
    EXPECT_EQ(g.civilians, p.civilians);
    EXPECT_EQ(g.farmers, p.farmers);
    EXPECT_EQ(g.doctors, p.doctors);
    EXPECT_EQ(g.soldiers, p.soldiers);
    EXPECT_EQ(g.woodcutters, p.woodcutters);
    EXPECT_EQ(g.firefighters, p.firefighters);
}

}  // namespace numenhold::testing
