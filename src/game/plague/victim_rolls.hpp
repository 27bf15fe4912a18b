// The plague's victim rolls as one run of draws. `amount` + 1 rolls are made, each counted in
// `choice`: a roll draws a face of six until it finds an occupation holding 1 or more, then
// makes six save draws, by occupation number 1, 2, 4, 3, 5, 6, of which only the struck
// occupation's decides: against d doctors a save of floorOf(100 * value + 1) below d saves the
// victim. Before each roll the followers are recounted: at 0 the rolls end, and with them the
// phase; when no occupation holds a whole follower they end too.
//
// On the generator's integer draws the rolls skip what decides nothing: a victim draw on an
// empty occupation is passed over with the other misses, of the save draws only the struck
// occupation's is formed, and only where a death can change a count; long runs of rolls are
// parsed in segments by the vector lanes (draw_segments.hpp).
#pragma once

#include <array>
#include <cstdint>

#include "game/game_state.hpp"
#include "game/plague/draw_segments.hpp"
#include "numerics/random.hpp"

namespace numenhold {

// Beyond this many victim rolls in one turn the rest are not made: the count of rolls, kept in
// single precision, stops growing at 2^24, and with it the test that ends them.
inline constexpr std::uint32_t kMostVictimRolls = (std::uint32_t{1} << 24) + 1;

// The six save draws go by occupation number 1, 2, 4, 3, 5, 6: how many draws after the victim
// draw each face's own save draw comes (face f is occupation number f + 1).
inline constexpr std::array<std::uint32_t, 6> kSaveDrawOfFace{1, 2, 4, 3, 5, 6};

class VictimRolls final : public DrawRun {
  public:
    // The segments parsed by `parse`, one of the forms of drawSegments::variants().
    VictimRolls(GameState& g, drawSegments::Parse parse) : g_(g), parse_(parse) {}
    End from(std::uint32_t state) override;
    GameState& game() const { return g_; }

  private:
    GameState& g_;
    drawSegments::Parse parse_;
};

}  // namespace numenhold
