// What the game and the library's users name alike: the screen's size, the clock's last tick
// and how a run ends. The game's own layers include it as the library's public header does, so
// each is defined once.
#pragma once

#include <cstdint>

namespace numenhold {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;

// The last tick of the day: a game seeded from the clock is seeded at 0 to this many ticks since
// midnight.
inline constexpr std::uint32_t kLastTick = 1573039;

// How a run ended: the player quit, an arithmetic failure was reported on the screen, or the
// keys ran out (the library's Game::endInput()) while a question waited.
enum class Ending { kQuit, kErrorReport, kInputEnded };

}  // namespace numenhold
