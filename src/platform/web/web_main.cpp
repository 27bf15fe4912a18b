// The game in a web page: the same core as in the terminal, seeded once per program run from the
// local time of day (or from the page's address, for tests), drawn into the page's terminal
// widget. When a run ends, its last screen stays and the page offers to play again.
#include "console/console.hpp"
#include "console/keys.hpp"
#include "console/screen.hpp"
#include "game/game_state.hpp"
#include "numerics/random.hpp"
#include "platform/system_clock.hpp"
#include "platform/web/page_bridge.hpp"
#include "platform/web/page_keys.hpp"
#include "play/turn_cycle.hpp"

namespace {

using namespace numenhold;

Generator seededGenerator() {
    Generator generator;
    if (const auto state = page::requestedState()) {
        generator.setState(*state);
    } else {
        SystemClock clock;
        seedRandom(generator, clock);
    }
    return generator;
}

void playOneRun() {
    Generator generator = seededGenerator();
    PageDisplay display;
    Screen screen(display);
    PageKeys bytes(display, screen);
    // The widget sends CR for Enter; a line feed (Ctrl+J) is Enter as well, as everywhere.
    KeyDecoder keys(bytes);
    Console console(screen, keys);
    GameState state;
    runProgram(state, console, generator);
    bytes.presentLast();
}

}  // namespace

int main() {
    for (;;) {
        playOneRun();
        page::awaitPlayAgain();
    }
}
