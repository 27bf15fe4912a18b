/*
 * Runs the spell dialog once per row, each with a single answer, and compares the screen and the
 * whole state afterwards. A row pairs the settlement before the spell with the fields the spell
 * and its price change; an empty set of changes stands for a spell that was not cast. The prices
 * are probed at the exact amount and just below it, and the effects at values where they meet a
 * floor or a limit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/commands.hpp"
#include "commands/dialog_run.hpp"
#include "numerics/numbers.hpp"

namespace numenhold {
namespace {

using testing::applyChanges;
using testing::Changes;
using testing::fieldsOf;
using testing::runDialog;
using testing::TestConsole;

const std::string kSpellMenu =
    "input the number of the spell you want to cast or input 0 to cancel.\n"
    "1 Create 10 civilians at a cost of 600 energy\n"
    "2 Create 30 food at a cost of 1100 energy\n"
    "3 Stop a plague at a cost of 3000 energy\n"
    "4 kill 25 raiders at a cost of 1250 energy\n"
    "5 kill all raiders at a cost of 5000\n";

// The defaults leave 40 raiders and a plague of 3, so a spell against either has something to
// change unless the row says otherwise.
GameState settlement(float energy, float raiders = 40, float plague = 3) {
    GameState g;
    g.civilians = 100;
    g.food = 50;
    g.plague = plague;
    g.raiders = raiders;
    g.energy = energy;
    return g;
}

// The starting state is held whole because rows vary raiders and plague as well as energy, and the
// expected state is built from a copy of it.
struct SpellCase {
    const char* what;
    std::string answer;
    GameState before;
    Changes after;  // none when nothing is cast and nothing is paid
};

// At FMAX the price of 600 is far below the spacing of single-precision values, so energy stays at
// FMAX and the row names civilians alone. Spell 4 takes 25 raiders but stops at 0: 40 become 15,
// while 10 and -5 both become 0. The answers that name no spell are tried with 9999 energy, enough
// for the dearest one at 5000, so the lack of a cast can't be blamed on the price.
TEST(CastSpell, CastsOnlyWithEnoughEnergyAndPaysTheExactPrice) {
    const std::vector<SpellCase> cases = {
        {"civilians, exactly enough", "1", settlement(600), Changes{.civilians = 110, .energy = 0}},
        {"civilians, one short", "1", settlement(599), Changes{}},
        {"civilians, a fraction short", "1", settlement(599.5f), Changes{}},
        {"civilians with energy held at FMAX", "1", settlement(kFMax), Changes{.civilians = 110}},
        {"food, exactly enough", "2", settlement(1100), Changes{.food = 80, .energy = 0}},
        {"food, one short", "2", settlement(1099), Changes{}},
        {"plague, exactly enough", "3", settlement(3000), Changes{.energy = 0, .plague = 0}},
        {"plague below 0 is set to 0", "3", settlement(3500, 40, -2),
         Changes{.energy = 500, .plague = 0}},
        {"plague, one short", "3", settlement(2999), Changes{}},
        {"25 raiders, exactly enough", "4", settlement(1250), Changes{.energy = 0, .raiders = 15}},
        {"25 raiders, one short", "4", settlement(1249), Changes{}},
        {"25 raiders of 10 floors at 0", "4", settlement(1250, 10),
         Changes{.energy = 0, .raiders = 0}},
        {"25 raiders of -5 floors at 0", "4", settlement(2000, -5),
         Changes{.energy = 750, .raiders = 0}},
        {"raiders below 0 stay without the energy", "4", settlement(1249, -5), Changes{}},
        {"all raiders, exactly enough", "5", settlement(5000), Changes{.energy = 0, .raiders = 0}},
        {"all raiders, one short", "5", settlement(4999), Changes{}},
        {"no raiders: the price is still paid", "5", settlement(5000, 0), Changes{.energy = 0}},
        {"no energy, as in every game", "1", settlement(0), Changes{}},
        {"negative energy", "2", settlement(-1), Changes{}},
        {"cancel", "0", settlement(9999), Changes{}},
        {"a number beyond the spells", "7", settlement(9999), Changes{}},
        {"a negative number", "-1", settlement(9999), Changes{}},
        {"a fraction", "2.5", settlement(9999), Changes{}},
        {"a huge number", "1E40", settlement(9999), Changes{}},
    };
    for (const SpellCase& c : cases) {
        SCOPED_TRACE(c.what);
        GameState g = c.before;
        TestConsole t(c.answer + "\n");
        runDialog(castSpell, g, t);

        // Nothing is printed after the answer, whether a spell was cast or not.
        EXPECT_EQ(t.shownLines(), kSpellMenu + "? " + c.answer + "\n");
        GameState expected = c.before;
        applyChanges(expected, c.after);
        // The answer is stored even when nothing is cast. 1E40 is handled apart because std::stof
        // throws out_of_range for it, while the dialog holds it at FMAX.
        expected.choice = c.answer == "1E40" ? kFMax : std::stof(c.answer);
        EXPECT_EQ(fieldsOf(g), fieldsOf(expected));
    }
}

}  // namespace
}  // namespace numenhold
