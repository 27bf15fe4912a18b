#include "play/new_game.hpp"

#include "game/initial_state.hpp"

namespace numenhold {

Task<> newGame(GameState& g, Console& console) {
    console.clearScreen();
    console.printLine("Numenhold");
    console.printLine("Version: .73 BETA");
    console.printLine("");
    g.choice = store(co_await console.inputNumber(QuestionId::kTitle));

    console.clearScreen();
    console.printLine("This is a beta realese it does not include certain fetures including:");
    console.printLine("other gods, convertion of non beleivers, and only partialy includes");
    console.printLine("the magic and beleif systems.");
    console.printLine(
        "later vertions will include: magic items, technology, stratigic battle system,");
    console.printLine("and more.");
    g.choice = store(co_await console.inputNumber(QuestionId::kIntroduction));

    console.clearScreen();
    // The reset touches only the world: the generator continues, so a restarted game does not
    // repeat the random events of the one before.
    g = initialState();
}

}  // namespace numenhold
