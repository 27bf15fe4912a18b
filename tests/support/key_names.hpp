// The keys a test writes by name, for the tables of decoded keys.
#pragma once

#include "console/keys.hpp"

namespace numenhold::testing {

inline constexpr Key enter{Key::Kind::kEnter};
inline constexpr Key backspace{Key::Kind::kBackspace};
inline constexpr Key left{Key::Kind::kLeft};
inline constexpr Key escape{Key::Kind::kEscape};
inline constexpr Key noCharacter{Key::Kind::kCharacter, 0};

}  // namespace numenhold::testing
