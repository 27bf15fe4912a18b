#include "platform/web/page_keys.hpp"

#include "platform/web/page_bridge.hpp"

namespace numenhold {

PageDisplay::PageDisplay() {
    // The widget is always exactly the console's size.
    renderer_.setSize({kRows, kColumns});
    renderer_.repaintAll();
}

std::optional<std::uint8_t> PageKeys::readByte() {
    if (const auto byte = page::queuedByte()) {
        return byte;
    }
    present(false);
    return page::awaitByte();
}

std::optional<std::uint8_t> PageKeys::readFollowingByte() {
    return page::followingByte();
}

void PageKeys::presentLast() {
    present(true);
}

void PageKeys::present(bool ended) {
    page::show(display_.renderer().frame(screen_), display_.questions(), ended);
}

}  // namespace numenhold
