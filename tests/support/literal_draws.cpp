/*
 * Plays victim rolls and birth trials one random value at a time, as a reference for the game's
 * faster forms. The loops count in the game state itself, so their counters are compared too. The
 * number and order of draws matter as much as the results, because both generators must end at the
 * same place.
 */
#include "support/literal_draws.hpp"

#include <gtest/gtest.h>

#include <cstdint>

#include "game/plague/victim_rolls.hpp"
#include "game/turn_close.hpp"
#include "support/state_bits.hpp"

namespace numenhold::testing {
namespace {

float& occupationNumbered(GameState& g, int number) {
    float* const byNumber[] = {&g.civilians, &g.farmers,     &g.doctors,
                               &g.soldiers,  &g.woodcutters, &g.firefighters};
    return *byNumber[number - 1];
}

// Keeps the redraw loop from running forever: six occupations of 0.5 add up to 3 followers, yet
// none can be struck.
bool anyoneToStrike(const GameState& g) {
    return g.civilians >= 1 || g.farmers >= 1 || g.doctors >= 1 || g.soldiers >= 1 ||
           g.woodcutters >= 1 || g.firefighters >= 1;
}

// The save draws of one roll, always all six, by occupation number 1, 2, 4, 3, 5, 6. Only the
// draw of the struck occupation decides anything.
void rollSaves(GameState& g, RandomSource& random, int victimJob) {
    for (int number : {1, 2, 4, 3, 5, 6}) {
        const Extended value = random.nextRandom();
        // The roll is 1 to 100 and saves when below doctors: with 30 doctors, 1 to 29 save and 30
        // to 100 cost one person.
        if (number == victimJob && floorOf(100 * value + 1) >= g.doctors) {
            float& struck = occupationNumbered(g, number);
            struck = store(Extended{struck} - 1);
        }
    }
}

}  // namespace

void victimRollsLiterally(GameState& g, RandomSource& random) {
    for (std::uint32_t rolls = 0; rolls < kMostVictimRolls;) {
        g.followers = store(headCount(g));
        if (g.followers == 0 || !anyoneToStrike(g)) {
            return;
        }
        g.victimJob = store(1 + floorOf(6 * random.nextRandom()));
        const int victimJob = static_cast<int>(g.victimJob);
        if (occupationNumbered(g, victimJob) < 1) {
            continue;  // an empty occupation: drawn again, and not counted as a roll
        }
        rollSaves(g, random, victimJob);
        ++rolls;
        // From choice 0 with amount 2, three rolls are made. At 2^24 adding 1 no longer changes a
        // single, so the cap on rolls ends the loop.
        g.choice = store(Extended{g.choice} + 1);
        // Written as a negation so that a NaN also ends the run.
        if (!(g.choice <= g.amount)) {
            return;
        }
    }
}

void birthTrialsLiterally(GameState& g, RandomSource& random) {
    // A choice of 3 gives four trials, at 3, 2, 1 and 0.
    for (std::uint32_t trials = 0; g.choice >= 0 && trials < kMaxBirthTrials; ++trials) {
        const Extended birth = 1 + floorOf(Extended(100) * random.nextRandom());
        if (birth < g.doctors) {
            g.civilians = store(Extended{g.civilians} + 1);
        }
        g.choice = store(Extended{g.choice} - 1);
    }
}

void expectSameAsLiterally(const std::function<void(GameState&, RandomSource&)>& part,
                           const GameState& start, std::uint32_t seed) {
    Generator onTheGenerator(seed);
    Generator oneByOne(seed);
    DrawsOneByOne literalSource(oneByOne);
    GameState fast = start;
    GameState literal = start;
    part(fast, onTheGenerator);
    part(literal, literalSource);
    expectSameBits(fast, literal, start);
    EXPECT_EQ(onTheGenerator.state(), oneByOne.state());
    EXPECT_EQ(onTheGenerator.draws(), oneByOne.draws());
}

// A new kind of run needs a branch here; otherwise the test fails and nothing is drawn.
void makeLiterally(DrawRun& run, RandomSource& values) {
    if (auto* rolls = dynamic_cast<VictimRolls*>(&run)) {
        victimRollsLiterally(rolls->game(), values);
    } else if (auto* trials = dynamic_cast<BirthTrials*>(&run)) {
        birthTrialsLiterally(trials->game(), values);
    } else {
        ADD_FAILURE() << "a run of draws with no literal form";
    }
}

}  // namespace numenhold::testing
