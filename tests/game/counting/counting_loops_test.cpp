// The counting loops as the game runs them against their literal steps, on values of every kind:
// whole, fractional, negative, tiny, huge, near 2^23, 2^24 and 2^25, and FMAX. Bit for bit: every
// field, the generator's state and the number of draws.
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

}  // namespace
}  // namespace numenhold
