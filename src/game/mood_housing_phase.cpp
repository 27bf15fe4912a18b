// Mood and housing: the food, hunger and plague terms that the turn's fear reads, the births
// among the civilians, and the housing limit that sends away whoever has no house.
#include "game/mood_housing_phase.hpp"

#include <array>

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
void housingLimitWhole(GameState& g) {
    Counts<6> counts = wholeCounts(g, kHousingOrder);
    const Whole heads = wholeHeadCount(g);
    const Whole gone = removeInPasses(counts, heads - Whole::fromFloat(g.houses));
    storeCounts(g, kHousingOrder, counts);
    g.followers = (heads - gone).toFloat();
}

void housingLimitSteps(GameState& g) {
    bool changed = false;
    do {
        changed = false;
        assignNoting(g.followers, store(headCount(g)), changed);
        for (Occupation occupation : kHousingOrder) {
            float& count = g.*occupation;
            if (g.followers > g.houses && count > 0) {
                assignNoting(count, store(Extended{count} - 1), changed);
                assignNoting(g.followers, store(headCount(g)), changed);
            }
        }
    } while (g.followers > g.houses && changed);
}

namespace {

void limitToHouses(GameState& g) {
    if (allWhole({g.civilians, g.doctors, g.soldiers, g.farmers, g.woodcutters, g.firefighters,
                  g.followers, g.houses})) {
        housingLimitWhole(g);
    } else {
        housingLimitSteps(g);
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
