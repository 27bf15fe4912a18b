// The extra births of the turn close as one run of draws, and the limit on their trials.
#pragma once

#include <cstdint>

#include "game/game_state.hpp"
#include "numerics/random.hpp"

namespace numenhold {

// A gain of followers beyond 2^24 can no longer be counted down in steps of one, so the birth
// trials of one turn stop after this many.
inline constexpr std::uint32_t kMaxBirthTrials = (std::uint32_t{1} << 24) + 1;

// The trials while `choice`, counted down by one a trial, is 0 or more (at most
// kMaxBirthTrials): each draws a roll of 1 + floorOf(100 * value), and one below the doctors
// is a civilian born.
class BirthTrials final : public DrawRun {
  public:
    explicit BirthTrials(GameState& g) : g_(g) {}
    End from(std::uint32_t state) override;
    GameState& game() const { return g_; }

  private:
    GameState& g_;
};

}  // namespace numenhold
