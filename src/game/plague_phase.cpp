// Plague: with no plague running an outbreak is rolled; an outbreak or a running plague kills
// followers one roll at a time, doctors saving some; a new outbreak is given its level, and the
// doctors bring the level down.
#include <cstdint>

#include "game/phases.hpp"
#include "game/removal_passes.hpp"
#include "numerics/statement_locations.hpp"

namespace numenhold {
namespace {

// Beyond this many victim rolls in one turn the rest are not made: the count of rolls, kept in
// single precision, stops growing at 2^24, and with it the test that ends them.
constexpr std::uint32_t kMostVictimRolls = (std::uint32_t{1} << 24) + 1;

// Occupation numbers as the victim draw gives them (always 1 to 6).
float& occupationNumbered(GameState& g, int number) {
    switch (number) {
        case 1:
            return g.civilians;
        case 2:
            return g.farmers;
        case 3:
            return g.doctors;
        case 4:
            return g.soldiers;
        case 5:
            return g.woodcutters;
        default:
            return g.firefighters;
    }
}

// Fractional counts can leave every occupation below 1 while the followers still add up to
// something; a victim draw could then never find anyone.
bool anyoneToStrike(const GameState& g) {
    return g.civilians >= 1 || g.farmers >= 1 || g.doctors >= 1 || g.soldiers >= 1 ||
           g.woodcutters >= 1 || g.firefighters >= 1;
}

// A settlement of fewer than a hundred counts as one hundred in the doctors' share.
Extended outbreakThreshold(const GameState& g) {
    if (g.followers < 1) {
        return 0;
    }
    Extended hundreds = intQuotient(g.followers, 100, statementLocation::kFollowerHundreds);
    if (hundreds == 0) {
        hundreds = 1;
    }
    return 20 + intQuotient(g.doctors, hundreds, statementLocation::kDoctorsPerHundred);
}

// The save draws of one roll, always all six, by occupation number 1, 2, 4, 3, 5, 6. Only the
// draw of the struck occupation decides anything; the other five are made to keep the sequence.
void rollSaves(GameState& g, RandomSource& random, int victimJob) {
    for (int number : {1, 2, 4, 3, 5, 6}) {
        const Extended value = random.nextRandom();
        if (number == victimJob && floorOf(100 * value + 1) >= g.doctors) {
            float& struck = occupationNumbered(g, number);
            struck = store(Extended{struck} - 1);
        }
    }
}

}  // namespace

void runPlaguePhase(GameState& g, RandomSource& random) {
    g.choice = 0;

    if (g.plague <= 0) {
        g.followers = store(headCount(g));
        g.choice = store(outbreakThreshold(g));
        const Extended outbreak = floorOf((Extended(2) + g.choice) * random.nextRandom());
        if (outbreak < g.choice) {
            return;
        }
        g.choice = 0;
    }

    g.followers = store(headCount(g));
    g.amount = store(floorOf(g.followers / (3 + floorOf(2 * random.nextRandom()))));

    // choice counts the rolls made; amount + 1 of them are made.
    for (std::uint32_t rolls = 0; rolls < kMostVictimRolls;) {
        g.followers = store(headCount(g));
        if (g.followers == 0) {
            return;  // nobody left: no level is drawn and none is lowered
        }
        if (!anyoneToStrike(g)) {
            break;
        }
        g.victimJob = store(1 + floorOf(6 * random.nextRandom()));
        const int victimJob = static_cast<int>(g.victimJob);
        if (occupationNumbered(g, victimJob) < 1) {
            continue;  // an empty occupation: drawn again, and not counted as a roll
        }
        rollSaves(g, random, victimJob);
        ++rolls;
        g.choice = store(Extended{g.choice} + 1);
        if (!(g.choice <= g.amount)) {
            break;
        }
    }

    if (g.plague == 0) {
        g.plague = store(floorOf(250 * random.nextRandom()));
    }
    if (g.plague > 0) {
        g.plague = store(Extended{g.plague} - g.doctors);
    }
}

}  // namespace numenhold
