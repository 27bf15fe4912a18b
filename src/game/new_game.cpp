#include "game/new_game.hpp"

namespace numenhold {

void newGame(GameState& g, Console& console) {
    console.clearScreen();
    console.printLine("Numenhold");
    console.printLine("Version: .73 BETA");
    console.printLine("");
    g.choice = store(console.inputNumber());

    console.clearScreen();
    console.printLine("This is a beta realese it does not include certain fetures including:");
    console.printLine("other gods, convertion of non beleivers, and only partialy includes");
    console.printLine("the magic and beleif systems.");
    console.printLine(
        "later vertions will include: magic items, technology, stratigic battle system,");
    console.printLine("and more.");
    g.choice = store(console.inputNumber());

    console.clearScreen();
    // The reset touches only the world: the generator continues, so a restarted game does not
    // repeat the random events of the one before.
    g = initialState();
}

GameState initialState() {
    GameState g;
    g.food = 1400;
    g.civilians = 350;
    g.trees = 1000;
    g.houses = 375;
    g.fields = 375;
    return g;
}

}  // namespace numenhold
