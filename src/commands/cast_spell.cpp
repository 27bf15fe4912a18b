// The spell dialog, opened by the menu answer 6 that the menu text never offers: five spells
// paid in divine energy. Nothing in the game raises energy, so in play every spell is refused,
// but the dialog works for any energy value.
#include <array>

#include "commands/commands.hpp"
#include "commands/menu.hpp"

namespace numenhold {
namespace {

void floorRaidersAtZero(GameState& g) {
    if (g.raiders < 0) {
        g.raiders = 0;
    }
}

struct Spell {
    const char* menuLine;
    float price;
    void (*effect)(GameState&);
};

// Indexed by spell number minus one.
constexpr std::array<Spell, 5> kSpells{{
    {"1 Create 10 civilians at a cost of 600 energy", 600,
     [](GameState& g) { g.civilians = store(Extended(10) + g.civilians); }},
    {"2 Create 30 food at a cost of 1100 energy", 1100,
     [](GameState& g) { g.food = store(Extended(30) + g.food); }},
    {"3 Stop a plague at a cost of 3000 energy", 3000, [](GameState& g) { g.plague = 0; }},
    {"4 kill 25 raiders at a cost of 1250 energy", 1250,
     [](GameState& g) {
         g.raiders = store(Extended{g.raiders} - 25);
         floorRaidersAtZero(g);
     }},
    {"5 kill all raiders at a cost of 5000", 5000, [](GameState& g) { g.raiders = 0; }},
}};

constexpr std::size_t kRaiderKilling = 4;

}  // namespace

Task<> castSpell(GameState& g, Console& console) {
    console.printLine("input the number of the spell you want to cast or input 0 to cancel.");
    g.choice = store(co_await askMenu(console, kSpells, &Spell::menuLine, QuestionId::kSpell));
    if (g.choice == 0) {
        co_return;
    }
    for (std::size_t number = 1; number <= kSpells.size(); ++number) {
        if (g.choice != static_cast<float>(number)) {
            continue;
        }
        const Spell& spell = kSpells[number - 1];
        // Three separate tests of the same energy; only the last one spends it, so the effect
        // and the payment always go together.
        if (g.energy >= spell.price) {
            spell.effect(g);
        }
        // The raider spell floors the raiders a second time; after the floor in its effect
        // this finds nothing left to do.
        if (number == kRaiderKilling && g.raiders < 0 && g.energy >= spell.price) {
            g.raiders = 0;
        }
        if (g.energy >= spell.price) {
            g.energy = store(Extended{g.energy} - spell.price);
        }
    }
}

}  // namespace numenhold
