// Plague: with no plague running an outbreak is rolled; an outbreak or a running plague kills
// followers one roll at a time, doctors saving some; a new outbreak is given its level, and the
// doctors bring the level down.

#include <array>
#include <cstdint>

#include "game/phases.hpp"
#include "game/removal_passes.hpp"
#include "numerics/draw_search.hpp"
#include "numerics/draw_walk.hpp"
#include "numerics/statement_locations.hpp"
#include "numerics/unit_steps.hpp"

namespace numenhold {
namespace {

// Beyond this many victim rolls in one turn the rest are not made: the count of rolls, kept in
// single precision, stops growing at 2^24, and with it the test that ends them.
constexpr std::uint32_t kMostVictimRolls = (std::uint32_t{1} << 24) + 1;

// The occupations by the face of the victim draw: face f is occupation number f + 1.
constexpr std::array<Occupation, 6> kByFace{&GameState::civilians,   &GameState::farmers,
                                            &GameState::doctors,     &GameState::soldiers,
                                            &GameState::woodcutters, &GameState::firefighters};

// The six save draws go by occupation number 1, 2, 4, 3, 5, 6: which of them is each face's.
constexpr std::array<std::uint32_t, 6> kSaveDrawOfFace{0, 1, 3, 2, 4, 5};

float& occupationNumbered(GameState& g, int number) {
    return g.*kByFace[static_cast<std::size_t>(number - 1)];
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

// The rolls one draw at a time, as they are written. `amount` + 1 rolls, each counted in
// `choice`. False when they ended for want of followers.
bool victimRollsOneByOne(GameState& g, RandomSource& random) {
    for (std::uint32_t rolls = 0; rolls < kMostVictimRolls;) {
        g.followers = store(headCount(g));
        if (g.followers == 0) {
            return false;  // nobody left: no level is drawn and none is lowered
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
    return true;
}

// --- The same rolls on the generator's integer draws.

// The rolls `amount` allows: the count in `choice`, from 0, reaches 2^24 and stays there.
std::uint32_t rollsAllowed(const GameState& g) {
    if (!(g.amount >= 1)) {
        return 1;
    }
    if (g.amount >= 16777216.0f) {
        return kMostVictimRolls;
    }
    return static_cast<std::uint32_t>(g.amount) + 1;
}

// The saves that fail against d doctors: the rolls from the least whole number of d or more
// (but at least 1) up to 100.
std::uint32_t failingSavesAgainst(float d) {
    if (d <= 1) {
        return 100;
    }
    if (d > 100) {
        return 0;
    }
    const auto whole = static_cast<std::uint32_t>(d);
    return 101 - (static_cast<float>(whole) < d ? whole + 1 : whole);
}

struct Roll {
    std::uint32_t state;  // the generator after the roll's last save draw
    std::uint64_t draws;
    std::uint32_t face;  // the struck occupation's face
};

// `rolls` (1 or more) rolls that change nothing: each finds an occupation of those present,
// then makes the six save draws.
Roll rollsLeavingEveryoneAlive(std::uint32_t state, std::uint32_t present, std::uint64_t rolls) {
    const RollsMade made = rollsOfSixFaces(state, present, 6, rolls);
    return {made.state, made.draws, made.face};
}

// What the rolls need to know of the occupations, taken afresh after a count changed.
struct Settlement {
    std::uint32_t present = 0;     // faces of the occupations holding 1 or more
    std::uint32_t changeable = 0;  // of those, the ones a failed save lowers
    std::uint32_t failingSaves = 0;
};

Settlement survey(const GameState& g) {
    Settlement s;
    s.failingSaves = failingSavesAgainst(g.doctors);
    for (std::uint32_t face = 0; face < 6; ++face) {
        const float count = g.*kByFace[face];
        if (count >= 1) {
            s.present |= 1u << face;
            if (s.failingSaves > 0 && unitStep(count, UnitStep::kDown) != count) {
                s.changeable |= 1u << face;
            }
        }
    }
    return s;
}

// The walk over the wanted draws sees every roll that can kill, and must stop where the rolls
// would look afresh: where an occupation falls below 1, and where the followers are counted as
// 0. It can tell both in two cases:
// - Every count is 0 or more. Then whoever holds 1 or more keeps the recount above 0, so the
//   followers are never 0 while the walk goes on; any count may be large or tiny.
// - Every count is below 2^24 and a whole number of 2^-36, negative ones among them. A death is
//   then an exact step, and so is the six-term recount: the followers are an integer total (in
//   2^-36) that a death lowers by 2^36.
// The recount the rolls leave behind is the one made as the last roll began, before its death.
constexpr float kCountUnits = 0x1p36f;
constexpr std::int64_t kOneInUnits = std::int64_t{1} << 36;

bool countsInUnits(const GameState& g) {
    for (Occupation occupation : kByFace) {
        const float count = g.*occupation;
        if (!(count > -16777216.0f && count < 16777216.0f) || !isWhole(count * kCountUnits)) {
            return false;
        }
    }
    return true;
}

bool noCountBelowZero(const GameState& g) {
    for (Occupation occupation : kByFace) {
        if (!(g.*occupation >= 0)) {
            return false;
        }
    }
    return true;
}

std::int64_t followersInUnits(const GameState& g) {
    std::int64_t total = 0;
    for (Occupation occupation : kByFace) {
        total += static_cast<std::int64_t>(g.*occupation * kCountUnits);
    }
    return total;
}

struct DeathsOnTheWalk {
    GameState& g;
    Settlement settlement;
    bool countsTotal;    // some count is below 0: the total in units tells when nobody is left
    std::int64_t total;  // in units, when counted
    float* lastStruck = nullptr;  // the count the last roll lowered, if it killed
    float beforeLastDeath = 0;

    [[gnu::always_inline]] bool operator()(std::uint32_t atFound, std::uint32_t face) {
        lastStruck = nullptr;
        if ((settlement.changeable >> face & 1u) == 0) {
            return true;
        }
        const std::uint32_t save = kStepsAhead[kSaveDrawOfFace[face]].apply(atFound) >> 1;
        if (wholeOfScaledDraw(save, 100) < 100 - settlement.failingSaves) {
            return true;
        }
        float& struck = g.*kByFace[face];
        lastStruck = &struck;
        beforeLastDeath = struck;
        struck = unitStep(struck, UnitStep::kDown);
        if (face == 2) {
            settlement.failingSaves = failingSavesAgainst(g.doctors);  // fewer doctors save fewer
        }
        if (countsTotal) {
            total -= kOneInUnits;
            if (total == 0) {
                return false;
            }
        }
        return struck >= 1;
    }

    // The followers as the last roll counted them, before it struck.
    float followersAtLastRoll() const {
        if (lastStruck == nullptr) {
            return store(headCount(g));
        }
        const float after = *lastStruck;
        *lastStruck = beforeLastDeath;
        const float followers = store(headCount(g));
        *lastStruck = after;
        return followers;
    }
};

RollsMade walkDeathsPlain(std::uint32_t state, std::uint32_t present, std::uint64_t rolls,
                          DeathsOnTheWalk& deaths, std::uint64_t& made) {
    return drawWalk::walkAnyRanges(state, present, 6, rolls, deaths, made);
}

NUMENHOLD_DRAW_WALK_AVX2 RollsMade walkDeathsWithAvx2(std::uint32_t state, std::uint32_t present,
                                                      std::uint64_t rolls, DeathsOnTheWalk& deaths,
                                                      std::uint64_t& made) {
    return drawWalk::walkAnyRanges(state, present, 6, rolls, deaths, made);
}

// The rolls on the generator: a victim draw that lands on an empty occupation is passed over
// with the candidates, the save draws that decide nothing are advanced over, the followers are
// recounted only after a count changed, and rolls that can change nothing are made in bulk.
bool victimRollsOnTheGenerator(GameState& g, Generator& generator) {
    const std::uint32_t allowed = rollsAllowed(g);
    std::uint32_t state = generator.state();
    std::uint64_t draws = 0;
    std::uint32_t rolls = 0;
    std::uint32_t lastFace = 0;
    bool followersLeft = true;
    bool recount = true;
    Settlement settlement;
    while (rolls < allowed) {
        if (recount) {
            g.followers = store(headCount(g));
            if (g.followers == 0) {
                followersLeft = false;
                break;
            }
            if (!anyoneToStrike(g)) {
                break;
            }
            settlement = survey(g);
            recount = false;
        }
        if (settlement.changeable == 0) {
            const Roll bulk = rollsLeavingEveryoneAlive(state, settlement.present, allowed - rolls);
            state = bulk.state;
            draws += bulk.draws;
            lastFace = bulk.face;
            rolls = allowed;
            break;
        }
        const bool noneBelowZero = noCountBelowZero(g);
        if (noneBelowZero || countsInUnits(g)) {
            DeathsOnTheWalk deaths{g, settlement, !noneBelowZero,
                                   noneBelowZero ? 0 : followersInUnits(g)};
            std::uint64_t made = 0;
            const RollsMade walked =
                drawWalk::hasAvx2()
                    ? walkDeathsWithAvx2(state, settlement.present, allowed - rolls, deaths, made)
                    : walkDeathsPlain(state, settlement.present, allowed - rolls, deaths, made);
            state = walked.state;
            draws += walked.draws;
            lastFace = walked.face;
            rolls += static_cast<std::uint32_t>(made);
            g.followers = deaths.followersAtLastRoll();
            recount = true;  // an occupation emptied or nobody is counted: look again
            continue;
        }
        const FaceFound found = findFace(state, 6, settlement.present);
        lastFace = found.face;
        draws += std::uint64_t{found.draws} + 6;
        if ((settlement.changeable >> found.face & 1u) != 0) {
            const std::uint32_t saveDraw = kSaveDrawOfFace[found.face];
            const std::uint32_t save = kStepsAhead[saveDraw].apply(found.state) >> 1;
            if (wholeOfScaledDraw(save, 100) >= 100 - settlement.failingSaves) {
                float& struck = g.*kByFace[found.face];
                struck = unitStep(struck, UnitStep::kDown);
                recount = true;
            }
        }
        state = kStepsAhead[5].apply(found.state);
        ++rolls;
    }
    if (rolls > 0) {
        g.victimJob = store(Extended(lastFace + 1));
    }
    g.choice = afterUnitSteps(g.choice, UnitStep::kUp, rolls);
    generator.advanceTo(state, draws);
    return followersLeft;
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
    Generator* generator = random.generator();
    const bool followersLeft = generator != nullptr ? victimRollsOnTheGenerator(g, *generator)
                                                    : victimRollsOneByOne(g, random);
    if (!followersLeft) {
        return;
    }

    if (g.plague == 0) {
        g.plague = store(floorOf(250 * random.nextRandom()));
    }
    if (g.plague > 0) {
        g.plague = store(Extended{g.plague} - g.doctors);
    }
}

}  // namespace numenhold
