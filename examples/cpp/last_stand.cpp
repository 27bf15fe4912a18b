// Plays Numenhold by making 200 of the 350 civilians farmers and then always going on to the
// next turn, and prints how long the people last and what they have left, for a few seeds.
#include <numenhold/numenhold.hpp>

#include <cstdio>
#include <string>

namespace {

// The question that waits, from the line above the prompt.
std::string lineAbovePrompt(const numenhold::Game& game) {
    const int row = game.cursor().row;
    return row > 1 ? game.row(row - 1) : std::string();
}

// Turns played until nobody is left, or until the limit.
int turnsLasted(numenhold::Game& game, int limit) {
    game.answer("");  // the title screen
    game.answer("");  // the introduction
    int turns = 0;
    bool farming = false;
    while (turns < limit && !game.ended()) {
        if (game.row(1) == "Events:") {
            game.answer("");
        } else if (lineAbovePrompt(game) == "to quit OR restart.") {
            if (game.field("followers") <= 0) {
                break;  // the answer would be met by "Game Over you lose"
            }
            if (!farming) {
                // Reassign: from civilians, 200 of them, to farmers, confirmed.
                for (const char* answer : {"2", "1", "200", "2", "1"}) {
                    game.answer(answer);
                }
                farming = true;
                continue;
            }
            game.answer("1");
            ++turns;
        } else {
            game.answer("1");
        }
    }
    return turns;
}

}  // namespace

int main() {
    std::printf("numenhold %s\n", std::string(numenhold::kLibraryVersion).c_str());
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        numenhold::Game game = numenhold::Game::fromState(seed);
        const int turns = turnsLasted(game, 500);
        std::printf("seed %u: %d turns, %g followers, %g food\n", seed, turns,
                    static_cast<double>(game.field("followers")),
                    static_cast<double>(game.field("food")));
    }
    return 0;
}
