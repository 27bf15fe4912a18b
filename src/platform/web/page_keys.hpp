// The page's key bytes for the key decoder, the same decoder as in a terminal.
#pragma once

#include <cstdint>
#include <optional>

#include "console/keys.hpp"

namespace numenhold {

// The bytes the widget has delivered and the game has not yet taken; their end is not the end
// of the input, only of what has been typed so far.
class PageBytes : public ByteSource {
  public:
    std::optional<std::uint8_t> readByte() override;
    // The widget delivers a cursor or function key's bytes in one piece, so a byte that belongs
    // to the same key is there at once; there is no need to wait for it as in a terminal.
    std::optional<std::uint8_t> readFollowingByte() override;
};

}  // namespace numenhold
