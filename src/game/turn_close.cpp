// The turn close: the population change of the turn, the people's fear, a monster that arrives
// and fights the soldiers or rampages when none are left, and the extra births.
#include "game/turn_close.hpp"

#include <algorithm>
#include <array>

#include "game/counting/counting_loops.hpp"
#include "game/phases.hpp"
#include "numerics/draw_search.hpp"
#include "numerics/unit_steps.hpp"

namespace numenhold {
namespace {
void measureGrowth(GameState& g);
void computeFear(GameState& g);
bool fightMonster(GameState& g, RandomSource& random);
void rampage(GameState& g, RandomSource& random);
void cleanUpMonster(GameState& g);
void giveExtraBirths(GameState& g, RandomSource& random);
}  // namespace

void runTurnClose(GameState& g, RandomSource& random) {
    measureGrowth(g);
    computeFear(g);
    if (fightMonster(g, random)) {
        rampage(g, random);
    }
    cleanUpMonster(g);
    giveExtraBirths(g, random);
}

namespace {

void measureGrowth(GameState& g) {
    g.followers = store(headCount(g));
    g.growth = store(Extended{g.followers} - g.startFollowers);
    if (g.growth <= 0) {
        g.lastLoss = g.growth;
    }
}

void computeFear(GameState& g) {
    Extended s = Extended{g.amount} * g.drought;
    s = s + (Extended{g.foodMood} - Extended(2) * g.foodMood);
    s = s + g.plagueFear;
    s = s + (floorOf(Extended(1.5) * g.raiders) - g.soldiers);
    s = s - g.lastLoss;
    s = s + g.fearOfYou;
    g.fear = store(floorOf(s));
}

// Exchanges of the soldiers with a monster until it falls or is not there. True when the
// monster lives on with no soldier able to hurt it, and so rampages.
bool fightMonster(GameState& g, RandomSource& random) {
    for (;;) {
        const Extended arrival = 1 + floorOf(Extended(20) * random.nextRandom());
        if (arrival == 1 || g.monsterHealth >= 1) {
            g.monsterHealth = store(1 + floorOf(Extended(499) * random.nextRandom()));
            g.monsterStrength = store(1 + floorOf(Extended(50) * random.nextRandom()));
        }
        if (g.monsterHealth < 1) {
            return false;
        }
        const float healthBefore = g.monsterHealth;
        g.monsterHealth = store(Extended{g.monsterHealth} - g.soldiers);
        // Soldiers too few to dent the health would trade blows with fresh monsters for ever.
        if (g.monsterHealth == healthBefore) {
            return true;
        }
        if (g.monsterHealth < 1) {
            g.soldiers = store(Extended{g.soldiers} - g.monsterStrength);
        }
        if (g.monsterHealth < 1) {
            return false;
        }
        if (!(g.soldiers > 0)) {
            return true;
        }
    }
}

// The monster lives and no soldier stands in its way: it knocks down houses, trees and fields and
// kills up to its strength in followers.
void rampage(GameState& g, RandomSource& random) {
    g.houses = store(Extended{g.houses} - g.monsterStrength);
    g.trees = store(Extended{g.trees} - g.monsterStrength);
    g.fields = store(Extended{g.fields} - g.monsterStrength);
    g.monsterVictims = store(1 + floorOf(Extended{g.monsterStrength} * random.nextRandom()));
    takeVictims(g);
}

void cleanUpMonster(GameState& g) {
    if (g.monsterHealth < 0) {
        g.monsterHealth = 0;
    }
    if (g.monsterHealth == 0) {
        g.monsterStrength = 0;
    }
}

// How many trials the count in `choice` allows: it goes down by one a trial while it is 0 or
// more, its exact runs taken whole.
std::uint32_t birthTrialsAllowed(float choice) {
    std::uint64_t trials = 0;
    while (choice >= 0 && trials < kMaxBirthTrials) {
        const std::uint64_t exact = exactUnitSteps(choice, UnitStep::kDown);
        if (exact == kEndlessSteps) {
            return kMaxBirthTrials;  // a count this large never gets below 0
        }
        // The trials go on while the count is 0 or more: for its whole part and one more.
        const std::uint64_t whole =
            choice < 67108864.0f ? static_cast<std::uint64_t>(choice) : kEndlessSteps;
        if (whole <= exact) {
            return static_cast<std::uint32_t>(
                std::min<std::uint64_t>(trials + whole + 1, kMaxBirthTrials));
        }
        choice = afterExactUnitSteps(choice, UnitStep::kDown, exact);
        trials += exact;
        if (trials < kMaxBirthTrials) {
            choice = unitStep(choice, UnitStep::kDown);  // across the boundary
            ++trials;
        }
    }
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(trials, kMaxBirthTrials));
}

// How many of the trial rolls 1 to 100 give a birth: those below the doctors.
std::uint32_t birthRolls(const GameState& g) {
    std::uint32_t births = 0;
    for (std::uint32_t roll = 1; roll <= 100; ++roll) {
        if (static_cast<float>(roll) < g.doctors) {
            ++births;
        }
    }
    return births;
}

// The births of `trials` trial draws from `state` on, each a birth when its roll is among the
// lowest `birthRolls`; eight draws ahead are formed together.
std::uint64_t countBirths(std::uint32_t state, std::uint32_t trials, std::uint32_t rolls) {
    std::uint64_t births = 0;
    std::uint32_t left = trials;
    for (; left >= 8; left -= 8) {
        for (const GeneratorStep& ahead : kStepsAhead) {
            births += wholeOfScaledDraw(ahead.apply(state) >> 1, 100) < rolls ? 1 : 0;
        }
        state = kStepsAhead[7].apply(state);
    }
    for (; left > 0; --left) {
        state = kOneDraw.apply(state);
        births += wholeOfScaledDraw(state >> 1, 100) < rolls ? 1 : 0;
    }
    return births;
}

// One trial more than the whole part of the gain of followers, each a civilian born with a
// chance that grows with the doctors.
void giveExtraBirths(GameState& g, RandomSource& random) {
    g.choice = store((Extended{g.startFollowers} - g.extraLoss) - g.followers);
    if (g.choice > 0) {
        g.choice = 0;
    }
    g.choice = store(-Extended(1) * g.choice);
    BirthTrials trials(g);
    random.make(trials);
}

}  // namespace

// Each draw only decides a birth, and the births add up in any order, so the count of trials
// comes first, then the births among their draws, and no draw is looked at when no birth can
// change the civilians.
DrawRun::End BirthTrials::from(std::uint32_t state) {
    const std::uint32_t trials = birthTrialsAllowed(g_.choice);
    const std::uint32_t rolls = birthRolls(g_);
    std::uint64_t births = 0;
    if (rolls == 0 || unitStep(g_.civilians, UnitStep::kUp) == g_.civilians) {
        births = 0;
    } else if (rolls == 100) {
        births = trials;
    } else {
        births = countBirths(state, trials, rolls);
    }
    g_.civilians = afterUnitSteps(g_.civilians, UnitStep::kUp, births);
    g_.choice = afterUnitSteps(g_.choice, UnitStep::kDown, trials);
    return {stepOver(trials).apply(state), trials};
}

}  // namespace numenhold
