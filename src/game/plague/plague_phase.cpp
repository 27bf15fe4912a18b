// Plague: with no plague running an outbreak is rolled; an outbreak or a running plague kills
// followers one roll at a time, doctors saving some (victim_rolls.hpp); a new outbreak is given
// its level, and the doctors bring the level down.
#include "game/phases.hpp"
#include "game/plague/victim_rolls.hpp"
#include "numerics/statement_locations.hpp"

namespace numenhold {
namespace {

Extended outbreakThreshold(const GameState& g);

}  // namespace

void runPlaguePhase(GameState& g, RandomSource& random) {
    runPlaguePhaseWith(g, random, drawSegments::parseSegments);
}

void runPlaguePhaseWith(GameState& g, RandomSource& random, drawSegments::Parse parse) {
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

    VictimRolls rolls(g, parse);
    random.make(rolls);
    if (g.followers == 0) {
        return;  // nobody left: no level is drawn and none is lowered
    }

    if (g.plague == 0) {
        g.plague = store(floorOf(250 * random.nextRandom()));
    }
    if (g.plague > 0) {
        g.plague = store(Extended{g.plague} - g.doctors);
    }
}

namespace {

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

}  // namespace
}  // namespace numenhold
