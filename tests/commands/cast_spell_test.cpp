#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "commands/commands.hpp"
#include "commands/dialog_run.hpp"
#include "numerics/numbers.hpp"

namespace numenhold {
namespace {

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

GameState settlement(float energy, float raiders = 40, float plague = 3) {
    GameState g;
    g.civilians = 100;
    g.food = 50;
    g.plague = plague;
    g.raiders = raiders;
    g.energy = energy;
    return g;
}

// What a spell cast leaves: the count it changes, and the energy left after its price.
struct Cast {
    float GameState::*changed;
    float count;
    float energyLeft;
};

// Nothing is cast and nothing is paid.
const std::optional<Cast> kNothingCast;

Cast leaves(float GameState::*changed, float count, float energyLeft) {
    return {changed, count, energyLeft};
}

struct SpellCase {
    const char* what;
    std::string answer;
    GameState before;
    std::optional<Cast> cast;
};

TEST(CastSpell, CastsOnlyWithEnoughEnergyAndPaysTheExactPrice) {
    const std::vector<SpellCase> cases = {
        {"civilians, exactly enough", "1", settlement(600), leaves(&GameState::civilians, 110, 0)},
        {"civilians, one short", "1", settlement(599), kNothingCast},
        {"civilians, a fraction short", "1", settlement(599.5f), kNothingCast},
        {"civilians with energy held at FMAX", "1", settlement(kFMax),
         leaves(&GameState::civilians, 110, kFMax)},
        {"food, exactly enough", "2", settlement(1100), leaves(&GameState::food, 80, 0)},
        {"food, one short", "2", settlement(1099), kNothingCast},
        {"plague, exactly enough", "3", settlement(3000), leaves(&GameState::plague, 0, 0)},
        {"plague below 0 is set to 0", "3", settlement(3500, 40, -2),
         leaves(&GameState::plague, 0, 500)},
        {"plague, one short", "3", settlement(2999), kNothingCast},
        {"25 raiders, exactly enough", "4", settlement(1250), leaves(&GameState::raiders, 15, 0)},
        {"25 raiders, one short", "4", settlement(1249), kNothingCast},
        {"25 raiders of 10 floors at 0", "4", settlement(1250, 10),
         leaves(&GameState::raiders, 0, 0)},
        {"25 raiders of -5 floors at 0", "4", settlement(2000, -5),
         leaves(&GameState::raiders, 0, 750)},
        {"raiders below 0 stay without the energy", "4", settlement(1249, -5), kNothingCast},
        {"all raiders, exactly enough", "5", settlement(5000), leaves(&GameState::raiders, 0, 0)},
        {"all raiders, one short", "5", settlement(4999), kNothingCast},
        {"no raiders: the price is still paid", "5", settlement(5000, 0),
         leaves(&GameState::raiders, 0, 0)},
        {"no energy, as in every game", "1", settlement(0), kNothingCast},
        {"negative energy", "2", settlement(-1), kNothingCast},
        {"cancel", "0", settlement(9999), kNothingCast},
        {"a number beyond the spells", "7", settlement(9999), kNothingCast},
        {"a negative number", "-1", settlement(9999), kNothingCast},
        {"a fraction", "2.5", settlement(9999), kNothingCast},
        {"a huge number", "1E40", settlement(9999), kNothingCast},
    };
    for (const SpellCase& c : cases) {
        SCOPED_TRACE(c.what);
        GameState g = c.before;
        TestConsole t(c.answer + "\n");
        runDialog(castSpell, g, t);

        // Nothing is printed after the answer, whether a spell was cast or not.
        EXPECT_EQ(t.shownLines(), kSpellMenu + "? " + c.answer + "\n");
        GameState expected = c.before;
        if (c.cast) {
            expected.*(c.cast->changed) = c.cast->count;
            expected.energy = c.cast->energyLeft;
        }
        expected.choice = c.answer == "1E40" ? kFMax : std::stof(c.answer);
        EXPECT_EQ(fieldsOf(g), fieldsOf(expected));
    }
}

}  // namespace
}  // namespace numenhold
