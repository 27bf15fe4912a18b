// Mood and housing: the food, hunger and plague terms that the turn's fear reads, the births
// among the civilians, and the housing limit that sends away whoever has no house.
#include "game/mood_housing_phase.hpp"

#include <array>
#include <cstdint>

#include "game/phases.hpp"
#include "game/removal_passes.hpp"

namespace numenhold {
namespace {

constexpr std::array<Occupation, 6> kHousingOrder{
    &GameState::civilians, &GameState::doctors,     &GameState::soldiers,
    &GameState::farmers,   &GameState::woodcutters, &GameState::firefighters};

}  // namespace

// With whole numbers each departure lowers the count by exactly one, so the passes send away
// exactly the followers beyond the houses, or everyone who can leave when that is not enough
// (houses below 0). Computed directly, so that 1E30 followers cost no more than 112.
namespace {

template <typename Number>
void limitExactly(GameState& g) {
    auto counts = wholeCounts<Number>(g, kHousingOrder);
    const Number heads = wholeHeadCount<Number>(g);
    const Number gone = removeInPasses(counts, Number{heads - exactOf<Number>(g.houses)});
    storeCounts(g, kHousingOrder, counts);
    g.followers = roundedToField(Number{heads - gone});
}

}  // namespace

void housingLimitWhole(GameState& g) {
    if (allSmall({g.civilians, g.doctors, g.soldiers, g.farmers, g.woodcutters, g.firefighters,
                  g.followers, g.houses})) {
        limitExactly<Small>(g);
    } else {
        limitExactly<Whole>(g);
    }
}

namespace {

// One pass with its recounts; true when the passes go on after it.
bool housingPass(GameState& g) {
    bool changed = false;
    assignNoting(g.followers, store(headCount(g)), changed);
    for (Occupation occupation : kHousingOrder) {
        float& count = g.*occupation;
        if (g.followers > g.houses && count > 0) {
            assignNoting(count, store(Extended{count} - 1), changed);
            assignNoting(g.followers, store(headCount(g)), changed);
        }
    }
    return g.followers > g.houses && changed;
}

// Full passes, as many as take every occupation above 0 and still leave more followers than
// houses. The recount only falls from one departure to the next, so the last one decides.
void housingRun(GameState& g) {
    const PassingOccupations<6> passing = passingOccupations(g, kHousingOrder);
    if (passing.taking == 0 || !anyMoves(passing)) {
        return;
    }
    const auto after = [&](std::uint64_t n) {
        GameState later = g;
        storeAfterPasses(later, kHousingOrder, passing, n);
        later.followers = store(headCount(later));
        return later;
    };
    const std::uint64_t passes = longestRun(exactPassesOf(passing), [&](std::uint64_t n) {
        return allStillTaking(passing, n) && after(n).followers > g.houses;
    });
    if (passes > 0) {
        g = after(passes);
    }
}

}  // namespace

void housingLimitSteps(GameState& g) {
    while (housingPass(g)) {
    }
}

void housingLimitInRuns(GameState& g) {
    while (housingPass(g)) {
        housingRun(g);
    }
}

namespace {

void limitToHouses(GameState& g) {
    if (allWhole({g.civilians, g.doctors, g.soldiers, g.farmers, g.woodcutters, g.firefighters,
                  g.followers, g.houses})) {
        housingLimitWhole(g);
    } else {
        housingLimitInRuns(g);
    }
}

}  // namespace

void runMoodHousingPhase(GameState& g) {
    g.followers = store(headCount(g));

    // The food ratio keeps its fraction here, unlike the food term of the turn start.
    if (g.food == 0 || g.followers == 0) {
        g.choice = 0;
    } else {
        g.choice = store(Extended{g.food} / g.followers * Extended(12.5));
    }
    if (g.choice < 0) {
        g.foodMood = g.choice;
    } else {
        g.foodMood = 0;
    }
    if (g.choice < 0) {
        g.choice = 0;
    }

    g.amount = 0;
    if (g.choice == 0) {
        g.amount = 5;
    }
    g.plagueFear = 0;
    if (g.plague > 15) {
        g.plagueFear = 20;
    }

    // One birth for every whole seven civilians; the newborn count towards the houses at once.
    g.civilians = store(floorOf(Extended{g.civilians} / 7) + g.civilians);

    limitToHouses(g);
}

}  // namespace numenhold
