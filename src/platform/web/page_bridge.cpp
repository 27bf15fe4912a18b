#include "platform/web/page_bridge.hpp"

#include <emscripten.h>

// The JavaScript halves. `Module.page` is the object page.js hands the module when it creates it.
// clang-format off
EM_JS(double, numenhold_requested_state, (), {
    return Module.page.requestedState();
});
EM_JS(int, numenhold_piece_length, (), {
    return Module.page.pieceLength();
});
EM_JS(void, numenhold_take_piece, (char* into), {
    HEAPU8.set(Module.page.takePiece(), into);
});
EM_JS(void, numenhold_show, (const char* bytes, int length, double questions, int ended), {
    Module.page.show(UTF8ToString(bytes, length), questions, ended !== 0);
});
// clang-format on

// Emscripten does not look inside the functions above for the runtime functions they call, and
// since 3.1.35 leaves out UTF8ToString unless something asks for it; older versions, which
// always have it, lack the macro that asks.
#ifdef EM_JS_DEPS
EM_JS_DEPS(numenhold_show_deps, "$UTF8ToString");
#endif

namespace numenhold::page {
std::optional<std::uint32_t> requestedState() {
    const double state = numenhold_requested_state();
    if (state < 0) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(state);
}

std::optional<std::string> nextPiece() {
    const int length = numenhold_piece_length();
    if (length < 0) {
        return std::nullopt;
    }
    std::string piece(static_cast<std::size_t>(length), '\0');
    numenhold_take_piece(piece.data());
    return piece;
}

void show(std::string_view bytes, std::uint64_t questions, bool ended) {
    numenhold_show(bytes.data(), static_cast<int>(bytes.size()), static_cast<double>(questions),
                   ended ? 1 : 0);
}

}  // namespace numenhold::page
