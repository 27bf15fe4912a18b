// The game in a web page: the same core as in the terminal, seeded once per program run from the
// local time of day (or from the page's address, for tests), drawn into the page's terminal
// widget. The run lives between the page's calls: main() starts it, every key event of the page
// calls numenhold_keys(), which hands the run each piece of bytes the widget delivered in one
// call and then draws the frame, and when a run has ended its last screen stays until the page
// calls numenhold_play_again().
#include <emscripten.h>

#include <optional>
#include <string>

#include "console/screen.hpp"
#include "numerics/random.hpp"
#include "platform/system_clock.hpp"
#include "platform/terminal_renderer.hpp"
#include "platform/web/page_bridge.hpp"
#include "play/program_run.hpp"

namespace {

using namespace numenhold;

Seed pageSeed() {
    if (const auto state = page::requestedState()) {
        return {Seed::Kind::kState, *state};
    }
    SystemClock clock;
    return {Seed::Kind::kTicks, clock.ticksSinceMidnight()};
}

// One program run in the widget, which is always exactly the console's size.
class PageGame {
  public:
    PageGame() : renderer_(sizedRenderer()), run_(pageSeed(), renderer_) {}

    // Every piece of key bytes the page has queued, then the frame that shows what they did.
    // The widget delivers a key's bytes in one piece (a cursor key is ESC [ D at once), so a
    // sequence open at the end of a piece is complete: a lone Escape is the Escape key.
    void takeKeys() {
        while (const std::optional<std::string> piece = page::nextPiece()) {
            run_.feed(*piece);
        }
        page::show(renderer_.frame(run_.screen()), run_.questions(), run_.ended());
    }

  private:
    static TerminalRenderer sizedRenderer() {
        TerminalRenderer renderer;
        renderer.setSize({kScreenRows, kScreenColumns});
        renderer.repaintAll();
        return renderer;
    }

    TerminalRenderer renderer_;
    // The widget sends CR for Enter; a line feed (Ctrl+J) is Enter as well, as everywhere.
    ProgramRun run_;
};

// The page has one game at a time; it lives from one call of the page to the next.
std::optional<PageGame> game;

void startGame() {
    game.emplace();
    game->takeKeys();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void numenhold_keys() {
    game->takeKeys();
}

EMSCRIPTEN_KEEPALIVE void numenhold_play_again() {
    startGame();
}

}  // extern "C"

int main() {
    startGame();
}
