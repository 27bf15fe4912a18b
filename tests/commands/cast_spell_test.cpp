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

// What a cast leaves; the fields left out are as they were (all of them when nothing is cast
// and nothing is paid).
struct Cast {
    std::optional<float> civilians = std::nullopt;
    std::optional<float> food = std::nullopt;
    std::optional<float> plague = std::nullopt;
    std::optional<float> raiders = std::nullopt;
    std::optional<float> energy = std::nullopt;
};

void setCast(GameState& g, const Cast& after) {
    g.civilians = after.civilians.value_or(g.civilians);
    g.food = after.food.value_or(g.food);
    g.plague = after.plague.value_or(g.plague);
    g.raiders = after.raiders.value_or(g.raiders);
    g.energy = after.energy.value_or(g.energy);
}

struct SpellCase {
    const char* what;
    std::string answer;
    GameState before;
    Cast after;
};

TEST(CastSpell, CastsOnlyWithEnoughEnergyAndPaysTheExactPrice) {
    const std::vector<SpellCase> cases = {
        {"civilians, exactly enough", "1", settlement(600), Cast{.civilians = 110, .energy = 0}},
        {"civilians, one short", "1", settlement(599), Cast{}},
        {"civilians, a fraction short", "1", settlement(599.5f), Cast{}},
        {"civilians with energy held at FMAX", "1", settlement(kFMax), Cast{.civilians = 110}},
        {"food, exactly enough", "2", settlement(1100), Cast{.food = 80, .energy = 0}},
        {"food, one short", "2", settlement(1099), Cast{}},
        {"plague, exactly enough", "3", settlement(3000), Cast{.plague = 0, .energy = 0}},
        {"plague below 0 is set to 0", "3", settlement(3500, 40, -2),
         Cast{.plague = 0, .energy = 500}},
        {"plague, one short", "3", settlement(2999), Cast{}},
        {"25 raiders, exactly enough", "4", settlement(1250), Cast{.raiders = 15, .energy = 0}},
        {"25 raiders, one short", "4", settlement(1249), Cast{}},
        {"25 raiders of 10 floors at 0", "4", settlement(1250, 10),
         Cast{.raiders = 0, .energy = 0}},
        {"25 raiders of -5 floors at 0", "4", settlement(2000, -5),
         Cast{.raiders = 0, .energy = 750}},
        {"raiders below 0 stay without the energy", "4", settlement(1249, -5), Cast{}},
        {"all raiders, exactly enough", "5", settlement(5000), Cast{.raiders = 0, .energy = 0}},
        {"all raiders, one short", "5", settlement(4999), Cast{}},
        {"no raiders: the price is still paid", "5", settlement(5000, 0), Cast{.energy = 0}},
        {"no energy, as in every game", "1", settlement(0), Cast{}},
        {"negative energy", "2", settlement(-1), Cast{}},
        {"cancel", "0", settlement(9999), Cast{}},
        {"a number beyond the spells", "7", settlement(9999), Cast{}},
        {"a negative number", "-1", settlement(9999), Cast{}},
        {"a fraction", "2.5", settlement(9999), Cast{}},
        {"a huge number", "1E40", settlement(9999), Cast{}},
    };
    for (const SpellCase& c : cases) {
        SCOPED_TRACE(c.what);
        GameState g = c.before;
        TestConsole t(c.answer + "\n");
        runDialog(castSpell, g, t);

        // Nothing is printed after the answer, whether a spell was cast or not.
        EXPECT_EQ(t.shownLines(), kSpellMenu + "? " + c.answer + "\n");
        GameState expected = c.before;
        setCast(expected, c.after);
        expected.choice = c.answer == "1E40" ? kFMax : std::stof(c.answer);
        EXPECT_EQ(fieldsOf(g), fieldsOf(expected));
    }
}

}  // namespace
}  // namespace numenhold
