// The limit on the extra-birth trials of one turn close.
#pragma once

#include <cstdint>

namespace numenhold {

// A gain of followers beyond 2^24 can no longer be counted down in steps of one, so the birth
// trials of one turn stop after this many.
inline constexpr std::uint32_t kMaxBirthTrials = (std::uint32_t{1} << 24) + 1;

}  // namespace numenhold
