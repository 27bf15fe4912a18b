/*
 * Passes the page's key bytes straight to the decoder, keeping no buffer of its own.
 */
#include "platform/web/page_keys.hpp"

#include "platform/web/page_bridge.hpp"

namespace numenhold {

std::optional<std::uint8_t> PageBytes::readByte() {
    return page::queuedByte();
}

std::optional<std::uint8_t> PageBytes::readFollowingByte() {
    return page::followingByte();
}

}  // namespace numenhold
