// The turn close: the population change of the turn, the people's fear, a monster that arrives
// and fights the soldiers or rampages when none are left, and the extra births.
#include "game/turn_close.hpp"

#include <array>

#include "game/phases.hpp"
#include "game/whole.hpp"

namespace numenhold {
namespace {

Extended headCount(const GameState& g) {
    return Extended{g.farmers} + g.civilians + g.doctors + g.soldiers + g.woodcutters +
           g.firefighters;
}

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

std::array<float*, 5> victimOrder(GameState& g) {
    return {&g.civilians, &g.farmers, &g.doctors, &g.woodcutters, &g.firefighters};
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

}  // namespace

void takeVictimsClosedForm(GameState& g) {
    const auto occupations = victimOrder(g);
    std::array<Whole, 5> counts;
    Whole followers = Whole::fromFloat(g.soldiers);
    for (int i = 0; i < 5; ++i) {
        counts[i] = Whole::fromFloat(*occupations[i]);
        followers = followers + counts[i];
    }
    Whole victims = Whole::fromFloat(g.monsterVictims);
    // Runs of passes that take one victim from each occupation still standing are taken whole:
    // a run lasts until an occupation is gone, the victims are too few for a full pass, or the
    // head count falls below 1. At most five runs and one last, partial pass.
    for (;;) {
        std::uint32_t standing = 0;
        Whole smallest;
        for (const Whole& count : counts) {
            if (count > Whole{0}) {
                smallest = standing == 0 ? count : min(smallest, count);
                ++standing;
            }
        }
        if (standing == 0 || victims <= Whole{0}) {
            break;  // a pass would take no one
        }
        if (victims < Whole{standing}) {
            // Too few victims to take one from every occupation: this pass is the last.
            for (Whole& count : counts) {
                if (victims > Whole{0} && count > Whole{0}) {
                    count = count - 1;
                    victims = victims - 1;
                    followers = followers - 1;
                }
            }
        } else {
            // The first pass is made whatever the head count; after it the count is tested.
            const Whole passesUntilFollowersGone =
                followers >= Whole{1} ? floorDiv(followers + (standing - 1), standing) : Whole{1};
            const Whole passes =
                min(min(smallest, floorDiv(victims, standing)), passesUntilFollowersGone);
            for (Whole& count : counts) {
                if (count > Whole{0}) {
                    count = count - passes;
                }
            }
            victims = victims - passes * standing;
            followers = followers - passes * standing;
        }
        if (!(followers >= Whole{1} && victims >= Whole{1})) {
            break;
        }
    }
    for (int i = 0; i < 5; ++i) {
        if (counts[i] != Whole::fromFloat(*occupations[i])) {
            *occupations[i] = counts[i].toFloat();
        }
    }
    if (victims != Whole::fromFloat(g.monsterVictims)) {
        g.monsterVictims = victims.toFloat();
    }
    g.followers = followers.toFloat();
}

void takeVictimsStepwise(GameState& g) {
    for (;;) {
        bool changed = false;
        for (float* occupation : victimOrder(g)) {
            if (g.monsterVictims > 0 && *occupation > 0) {
                const float countBefore = *occupation;
                const float victimsBefore = g.monsterVictims;
                *occupation = store(Extended{*occupation} - 1);
                g.monsterVictims = store(Extended{g.monsterVictims} - 1);
                changed =
                    changed || *occupation != countBefore || g.monsterVictims != victimsBefore;
            }
        }
        g.followers = store(headCount(g));
        // Beyond 2^24 taking one can leave every count as it was; the passes would never end.
        if (!changed || !(g.followers >= 1 && g.monsterVictims >= 1)) {
            return;
        }
    }
}

void takeVictims(GameState& g) {
    bool whole = isWhole(g.monsterVictims) && isWhole(g.soldiers) && isWhole(g.followers);
    for (const float* occupation : victimOrder(g)) {
        whole = whole && isWhole(*occupation);
    }
    if (whole) {
        takeVictimsClosedForm(g);
    } else {
        takeVictimsStepwise(g);
    }
}

namespace {

void cleanUpMonster(GameState& g) {
    if (g.monsterHealth < 0) {
        g.monsterHealth = 0;
    }
    if (g.monsterHealth == 0) {
        g.monsterStrength = 0;
    }
}

// One trial more than the whole part of the gain of followers, each a civilian born with a
// chance that grows with the doctors.
void giveExtraBirths(GameState& g, RandomSource& random) {
    g.choice = store((Extended{g.startFollowers} - g.extraLoss) - g.followers);
    if (g.choice > 0) {
        g.choice = 0;
    }
    g.choice = store(-Extended(1) * g.choice);
    for (std::uint32_t trials = 0; g.choice >= 0 && trials < kMaxBirthTrials; ++trials) {
        const Extended birth = 1 + floorOf(Extended(100) * random.nextRandom());
        if (birth < g.doctors) {
            g.civilians = store(Extended{g.civilians} + 1);
        }
        g.choice = store(Extended{g.choice} - 1);
    }
}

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

}  // namespace numenhold
