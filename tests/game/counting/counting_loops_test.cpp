// The fast forms of the counting loops and of the draw loops against their literal steps, on
// values of every kind: whole, fractional, negative, tiny, huge, near 2^23, 2^24 and 2^25, and
// FMAX. Bit for bit: every field, the generator's state and the number of draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "game/counting/counting_loops.hpp"
#include "game/phases.hpp"
#include "numerics/random.hpp"
#include "support/awkward_values.hpp"
#include "support/literal_loops.hpp"
#include "support/state_bits.hpp"
#include "support/whole_states.hpp"

namespace numenhold {
namespace {

using testing::AwkwardValues;
using testing::DrawsOneByOne;
using testing::WholeStates;

constexpr double kEndless = std::numeric_limits<double>::infinity();

// How far the literal steps may have to go: a driving value travels until its test fails, which
// takes for ever once a step no longer moves it; a count travels down to 0 at most.
double driverTravel(float value) {
    const double magnitude = std::fabs(static_cast<double>(value));
    return magnitude >= 0x1p24 ? kEndless : magnitude;
}

double countsTravel(std::initializer_list<float> counts) {
    double most = 0;
    for (float count : counts) {
        most = std::max(most, testing::travel(count));
    }
    return most;
}

constexpr double kMostLiteralPasses = 400;

float& occupation(GameState& g, int i) {
    float* fields[] = {&g.civilians, &g.farmers,     &g.doctors,
                       &g.soldiers,  &g.woodcutters, &g.firefighters};
    return *fields[i];
}

void setOccupations(GameState& g, AwkwardValues& values) {
    for (int i = 0; i < 6; ++i) {
        occupation(g, i) = values.chance(25) ? 0 : values.next();
    }
}

// How many passes can take someone; for ever when an occupation is too large to empty.
double occupationsTravel(const GameState& g) {
    double most = 0;
    for (float count :
         {g.civilians, g.farmers, g.doctors, g.soldiers, g.woodcutters, g.firefighters}) {
        most = std::max(most, count >= 0x1p24f ? kEndless : testing::travel(count));
    }
    return most;
}

float recounted(const GameState& g) {
    return store(headCount(g));
}

// Whole occupations below 2^24 for the whole-number cases: every sum stays below it too.
void setWholeOccupations(GameState& g, WholeStates& states, std::int64_t scale) {
    for (int i = 0; i < 6; ++i) {
        occupation(g, i) = states.count(scale);
    }
}

std::int64_t peopleAbove0(const GameState& g) {
    std::int64_t people = 0;
    for (float count :
         {g.civilians, g.farmers, g.doctors, g.soldiers, g.woodcutters, g.firefighters}) {
        people += std::max<std::int64_t>(0, static_cast<std::int64_t>(count));
    }
    return people;
}

// A number of removals for the whole-number cases: mostly cheap for the literal steps, now and
// then enough to take everyone of a large settlement.
std::int64_t someRemovals(WholeStates& states, std::int64_t scale, std::int64_t people) {
    return states.chance(3) && scale <= 100000 ? people + 3
                                               : std::min<std::int64_t>(people + 3, 20000);
}

// One counting loop: the game's form and the literal steps, and the states to hold them on:
// awkward values of every kind, and whole numbers below 2^24, where the exact whole-number
// result must be the literal steps' bit for bit.
struct CountingLoop {
    const char* name;
    std::function<void(GameState&)> fast;
    std::function<void(GameState&)> literal;
    std::function<void(GameState&, AwkwardValues&)> awkward;
    std::function<double(const GameState&)> work;  // an upper bound on the literal passes
    std::function<void(GameState&, WholeStates&, std::int64_t scale)> whole;
};

std::vector<CountingLoop> countingLoops() {
    return {
        {"starvation", starve, testing::starveLiterally,
         [](GameState& g, AwkwardValues& values) {
             setOccupations(g, values);
             g.food = -std::fabs(values.next());
         },
         [](const GameState& g) { return std::min(driverTravel(g.food), occupationsTravel(g)); },
         [](GameState& g, WholeStates& states, std::int64_t scale) {
             setWholeOccupations(g, states, scale);
             const std::int64_t most = someRemovals(states, scale, peopleAbove0(g));
             g.food = static_cast<float>(states.chance(10) ? states.upTo(5) : -states.upTo(most));
         }},
        {"worked_fields", limitWorkedFields, testing::limitWorkedFieldsLiterally,
         [](GameState& g, AwkwardValues& values) {
             g.workedFields = values.next();
             g.fields = values.chance(50) ? values.next()
                                          : store(Extended{g.workedFields} - values.medium());
         },
         [](const GameState& g) {
             return driverTravel(g.workedFields) == kEndless
                        ? 0
                        : std::fabs(double{g.workedFields} - double{g.fields});
         },
         [](GameState& g, WholeStates& states, std::int64_t scale) {
             // Fields at, above or a little below the farmers, and now and then about none.
             g.workedFields = states.count(scale);
             const auto worked = static_cast<std::int64_t>(g.workedFields);
             g.fields = static_cast<float>(
                 states.chance(2)
                     ? states.between(-3, 3)
                     : worked - states.between(-scale, std::min<std::int64_t>(scale, 2000)));
         }},
        {"raid_kills", killFollowers, testing::killFollowersLiterally,
         [](GameState& g, AwkwardValues& values) {
             setOccupations(g, values);
             g.raidKills = values.next();
             g.followers = recounted(g);
         },
         [](const GameState& g) {
             return std::min(driverTravel(g.raidKills), occupationsTravel(g));
         },
         [](GameState& g, WholeStates& states, std::int64_t scale) {
             setWholeOccupations(g, states, scale);
             // Soldiers are gone whenever there are kills in play, but the loop must not care.
             g.soldiers = states.chance(80) ? 0 : states.count(scale);
             const std::int64_t most = someRemovals(states, scale, peopleAbove0(g));
             g.raidKills =
                 static_cast<float>(states.chance(10) ? -states.upTo(3) : states.upTo(most));
             g.followers = states.count(scale);
         }},
        {"housing", limitToHouses, testing::limitToHousesLiterally,
         [](GameState& g, AwkwardValues& values) {
             setOccupations(g, values);
             g.houses = values.chance(50) ? values.next() : store(headCount(g) - values.medium());
         },
         [](const GameState& g) {
             const double heads = double{g.farmers} + double{g.civilians} + double{g.doctors} +
                                  double{g.soldiers} + double{g.woodcutters} +
                                  double{g.firefighters};
             return std::min(driverTravel(static_cast<float>(heads - double{g.houses})),
                             occupationsTravel(g));
         },
         [](GameState& g, WholeStates& states, std::int64_t scale) {
             setWholeOccupations(g, states, scale);
             const auto heads = static_cast<std::int64_t>(headCount(g));
             // Mostly a few thousand too many at most, sometimes houses below 0 or far more
             // followers than houses.
             const std::int64_t excess =
                 states.chance(5) && scale <= 100000
                     ? heads + states.upTo(5)
                     : states.between(
                           -5, std::min<std::int64_t>(std::max<std::int64_t>(heads, 5), 20000));
             g.houses = static_cast<float>(heads - excess);
             g.followers = states.count(scale);
         }},
        {"felling", fellTrees, testing::fellTreesLiterally,
         [](GameState& g, AwkwardValues& values) {
             g.woodcutTurns = values.next();
             g.trees = values.next();
             g.wood = values.next();
         },
         [](const GameState& g) {
             // Only the forest running out, or whole work counting down to 0, ends the felling
             // soon; otherwise the steps go on until none of them moves a count.
             const double forest = g.trees > 0 ? driverTravel(g.trees) : 0;
             const bool countsDown =
                 std::trunc(g.woodcutTurns) == g.woodcutTurns && g.woodcutTurns > 0;
             const double work = countsDown ? driverTravel(g.woodcutTurns) : kEndless;
             const bool stuck =
                 testing::travel(g.woodcutTurns) == 0 && testing::travel(g.wood) == 0;
             return stuck ? 1 : std::min(forest, work);
         },
         [](GameState& g, WholeStates& states, std::int64_t scale) {
             // The forest and the work drive the steps: a few thousand at most, the wood any.
             const std::int64_t steps = std::min<std::int64_t>(scale, 20000);
             g.woodcutTurns = states.count(steps);
             g.trees = states.count(steps);
             g.wood = states.count(scale);
         }},
        {"fire_damage", burnStocks, testing::burnStocksLiterally,
         [](GameState& g, AwkwardValues& values) {
             for (float* stock : {&g.houses, &g.fields, &g.trees, &g.wood, &g.food}) {
                 *stock = values.chance(20) ? 0 : values.next();
             }
             g.fireSpread = values.next();
         },
         [](const GameState& g) {
             // A stock that no unit lowers keeps the fire burning the others until none of
             // them moves any more.
             bool burnsForEver = false;
             for (float stock : {g.houses, g.fields, g.trees, g.wood, g.food}) {
                 burnsForEver = burnsForEver || (stock >= 1 && testing::travel(stock) == 0);
             }
             const double stocks = countsTravel({g.houses, g.fields, g.trees, g.wood, g.food});
             const double spread = driverTravel(g.fireSpread) / 5;
             return std::min(spread, burnsForEver && stocks > 0 ? kEndless : stocks + 1);
         },
         [](GameState& g, WholeStates& states, std::int64_t scale) {
             for (float* stock : {&g.houses, &g.fields, &g.trees, &g.wood, &g.food}) {
                 *stock = states.count(scale);
             }
             g.fireSpread = states.count(std::min<std::int64_t>(scale * 5, 20000));
         }},
        {"rampage", takeVictims, testing::takeVictimsLiterally,
         [](GameState& g, AwkwardValues& values) {
             setOccupations(g, values);
             // In a rampage no soldier is above 0; the loop must agree either way.
             g.soldiers = values.chance(70) ? 0 : g.soldiers;
             // A monster's strength, and with it its victims, is 1 to 50.
             g.monsterVictims = static_cast<float>(values.pick(-2, 55)) + values.fraction();
             g.followers = recounted(g);
         },
         [](const GameState& g) { return std::fabs(double{g.monsterVictims}) + 1; },
         [](GameState& g, WholeStates& states, std::int64_t scale) {
             setWholeOccupations(g, states, scale);
             g.soldiers = states.chance(70) ? 0 : g.soldiers;
             g.monsterVictims = static_cast<float>(states.between(-2, 55));
             g.followers = states.chance(80) ? recounted(g) : states.count(scale);
         }},
    };
}

bool allWhole(GameState g) {
    bool whole = true;
    forEachField(g, [&](float field) { whole = whole && std::trunc(field) == field; });
    return whole;
}

bool anyFrom2To24(GameState g) {
    bool large = false;
    forEachField(g, [&](float field) { large = large || std::fabs(field) >= 0x1p24f; });
    return large;
}

// A test's name shows the loop's.
void PrintTo(const CountingLoop& loop, std::ostream* out) {
    *out << loop.name;
}

// Each loop is a test of its own, so that a slow machine (an emulator) gives each its own time.
class CountingLoopForms : public ::testing::TestWithParam<CountingLoop> {};

TEST_P(CountingLoopForms, MatchesItsLiteralStepsOnAwkwardValues) {
    const CountingLoop& loop = GetParam();
    AwkwardValues values{20261224};
    int compared = 0;
    for (int i = 0; i < 10000; ++i) {
        GameState start;
        loop.awkward(start, values);
        if (!(loop.work(start) < kMostLiteralPasses)) {
            continue;
        }
        GameState literal = start;
        loop.literal(literal);
        // Whole numbers at 2^24 and beyond count exactly, not as the single steps do.
        if (allWhole(start) && (anyFrom2To24(start) || anyFrom2To24(literal))) {
            continue;
        }
        GameState fast = start;
        loop.fast(fast);
        testing::expectSameBits(fast, literal, start);
        ++compared;
        if (::testing::Test::HasFailure()) {
            return;
        }
    }
    EXPECT_GT(compared, 2000);
}

TEST_P(CountingLoopForms, CountsWholeNumbersBelow2To24AsTheLiteralSteps) {
    const CountingLoop& loop = GetParam();
    WholeStates states{20240531};
    for (int i = 0; i < 4000 && !::testing::Test::HasFailure(); ++i) {
        GameState start;
        loop.whole(start, states, states.pickScale());
        GameState literal = start;
        GameState fast = start;
        loop.literal(literal);
        loop.fast(fast);
        testing::expectSameBits(fast, literal, start);
    }
}

INSTANTIATE_TEST_SUITE_P(CountingLoops, CountingLoopForms, ::testing::ValuesIn(countingLoops()),
                         [](const ::testing::TestParamInfo<CountingLoop>& row) {
                             return std::string(row.param.name);
                         });

// The long runs that made these loops slow, each against its literal steps.
TEST(CountingLoops, TheLongRunsMatchTheLiteralSteps) {
    struct Case {
        const char* name;
        std::function<void(GameState&)> literal;
        std::function<void(GameState&)> fast;
        GameState start;
    };
    GameState everyCount;
    for (int i = 0; i < 6; ++i) {
        occupation(everyCount, i) = 8388607.5f;
    }
    GameState starving = everyCount;
    starving.food = -1e30f;
    GameState halfWoodcutter;
    halfWoodcutter.woodcutTurns = 0.5f;
    halfWoodcutter.trees = 1e30f;
    GameState crowded;
    crowded.civilians = 10'000'000;
    crowded.houses = 375.5f;
    GameState fire;
    fire.houses = 1e30f;
    fire.wood = 0.5f;
    fire.fireSpread = FLT_MAX;
    GameState raided = everyCount;
    raided.raidKills = 3e38f;
    const Case cases[] = {
        {"starvation", testing::starveLiterally, starve, starving},
        {"felling", testing::fellTreesLiterally, fellTrees, halfWoodcutter},
        {"housing", testing::limitToHousesLiterally, limitToHouses, crowded},
        {"fire", testing::burnStocksLiterally, burnStocks, fire},
        {"kills", testing::killFollowersLiterally, killFollowers, raided},
    };
    for (const Case& c : cases) {
        GameState literal = c.start;
        GameState fast = c.start;
        c.literal(literal);
        c.fast(fast);
        testing::expectSameBits(fast, literal, c.start);
    }
}

// --- The draw loops: the same phase on the generator and on its draws one by one.

void expectSameTurnPart(const std::function<void(GameState&, RandomSource&)>& part,
                        const GameState& start, std::uint32_t seed) {
    Generator onTheGenerator(seed);
    Generator oneByOne(seed);
    DrawsOneByOne literalSource(oneByOne);
    GameState fast = start;
    GameState literal = start;
    part(fast, onTheGenerator);
    part(literal, literalSource);
    testing::expectSameBits(fast, literal, start);
    EXPECT_EQ(onTheGenerator.state(), oneByOne.state());
    EXPECT_EQ(onTheGenerator.draws(), oneByOne.draws());
}

TEST(FastForms, PlagueRollsMatchTheDrawsOneByOne) {
    AwkwardValues values{7};
    for (int i = 0; i < 3000 && !::testing::Test::HasFailure(); ++i) {
        GameState g;
        for (int j = 0; j < 6; ++j) {
            occupation(g, j) = values.chance(35) ? 0 : values.modest();
        }
        if (values.chance(10)) {
            occupation(g, values.pick(0, 5)) = 0.5f;  // nobody whole in that occupation
        }
        g.doctors = values.chance(50) ? static_cast<float>(values.pick(0, 110)) : g.doctors;
        g.plague = values.chance(70) ? 10.0f : 0.0f;
        expectSameTurnPart(runPlaguePhase, g, static_cast<std::uint32_t>(i) * 2654435761u);
    }
}

TEST(FastForms, PlagueRollsThatChangeNobodyMatchTheDrawsOneByOne) {
    // Rolls in bulk, for every mix of the six occupations. With doctors among them, more than
    // 100 of them save everyone and the counts can be modest, so there are many rolls. Without,
    // the counts must be too large for a death to change them; one occupation below 0 takes
    // their sum back to a few, so that the rolls stay few but still go by the mix.
    constexpr float kVast = 0x1p100f;
    for (std::uint32_t present = 1; present < 64 && !::testing::Test::HasFailure(); ++present) {
        GameState g;
        g.plague = 5;
        const bool withDoctors = (present >> 2 & 1u) != 0;
        int vast = 0;
        for (int j = 0; j < 6; ++j) {
            if ((present >> j & 1u) == 0) {
                occupation(g, j) = 0.75f;
            } else if (withDoctors) {
                occupation(g, j) = j == 2 ? 150.0f : static_cast<float>(700 * (j + 1));
            } else {
                occupation(g, j) = kVast;
                ++vast;
            }
        }
        if (!withDoctors && present != 0x3F) {
            for (int j = 0; j < 6; ++j) {
                if ((present >> j & 1u) == 0) {
                    occupation(g, j) = -static_cast<float>(vast) * kVast;
                    break;
                }
            }
        }
        expectSameTurnPart(runPlaguePhase, g, present * 40503u);
    }
}

TEST(FastForms, LongPlaguesWithDeathsMatchTheDrawsOneByOne) {
    // Hundreds of thousands of rolls that kill: whole and fractional counts, doctors who die
    // and so save fewer, occupations that empty on the way, and counts too small to be counted
    // in the integer total.
    struct Case {
        float civilians, farmers, doctors, soldiers, woodcutters, firefighters;
    };
    const Case cases[] = {
        {300000, 0, 0, 0, 0, 0},
        {250000.5f, 1000.25f, 60, 0, 3, 0},
        {0.5f, 120000, 99.5f, 7, 0, 40000.125f},
        {200000, 5, 2, 1e-30f, 0, 0},
        {150000, 150000, 150000, 150000, 150000, 150000},
    };
    for (const Case& c : cases) {
        GameState g;
        g.civilians = c.civilians;
        g.farmers = c.farmers;
        g.doctors = c.doctors;
        g.soldiers = c.soldiers;
        g.woodcutters = c.woodcutters;
        g.firefighters = c.firefighters;
        g.plague = 50;
        expectSameTurnPart(runPlaguePhase, g, 424242u);
    }
}

TEST(FastForms, BirthTrialsMatchTheDrawsOneByOne) {
    AwkwardValues values{11};
    int mostTrials = 0;
    for (int i = 0; i < 2000 && !::testing::Test::HasFailure(); ++i) {
        GameState g;
        g.startFollowers = values.next();
        g.followers = values.chance(30) ? values.modest() : 0;
        g.civilians = values.next();
        g.doctors = values.chance(60) ? static_cast<float>(values.pick(-1, 102)) : values.next();
        // Up to a few thousand trials, and now and then the most a turn makes.
        const double gain = double{g.civilians} + double{g.doctors} - double{g.startFollowers};
        if (gain > 5000 && !(gain >= 0x1p25 && mostTrials < 2)) {
            continue;
        }
        mostTrials += gain > 5000 ? 1 : 0;
        expectSameTurnPart(runTurnClose, g, static_cast<std::uint32_t>(i) * 69069u + 5u);
    }
}

}  // namespace
}  // namespace numenhold
