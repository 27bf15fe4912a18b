// The counting loops written out step by step in single precision, every assignment rounded:
// the references the game's fast forms are held against. A pass (for the felling and the
// worked fields, a step) that changes no value ends the loop, as in the game.
#pragma once

#include "game/game_state.hpp"

namespace numenhold::testing {

void starveLiterally(GameState& g);
void limitWorkedFieldsLiterally(GameState& g);
void killFollowersLiterally(GameState& g);
void limitToHousesLiterally(GameState& g);
void fellTreesLiterally(GameState& g);
void burnStocksLiterally(GameState& g);
void takeVictimsLiterally(GameState& g);

}  // namespace numenhold::testing
