// The housing limit: whoever has no house leaves.
#include <array>
#include <cstdint>

#include "game/counting/counting_loops.hpp"
#include "game/counting/removal_passes.hpp"

namespace numenhold {
namespace {

constexpr std::array<OccupationField, 6> kHousingOrder{
    &GameState::civilians, &GameState::doctors,     &GameState::soldiers,
    &GameState::farmers,   &GameState::woodcutters, &GameState::firefighters};

// With whole numbers each departure lowers the count by exactly one, so the passes send away
// exactly the followers beyond the houses, or everyone who can leave when that is not enough
// (houses below 0). Computed directly, so that 1E30 followers cost no more than 112.
template <typename Number>
void limitExactly(GameState& g) {
    const Number heads = wholeHeadCount<Number>(g);
    const Number gone =
        removeFromOccupations(g, kHousingOrder, Number{heads - exactOf<Number>(g.houses)});
    g.followers = roundedToField(Number{heads - gone});
}

// One pass with its recounts; true when the passes go on after it.
bool housingPass(GameState& g) {
    bool changed = false;
    assignNoting(g.followers, store(headCount(g)), changed);
    for (OccupationField occupation : kHousingOrder) {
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
    const auto after = [&](std::uint64_t n) {
        GameState later = g;
        storeAfterPasses(later, kHousingOrder, passing, n);
        later.followers = store(headCount(later));
        return later;
    };
    const std::uint64_t passes = longestRun(runLimitOf(passing), [&](std::uint64_t n) {
        return allStillTaking(passing, n) && after(n).followers > g.houses;
    });
    if (passes > 0) {
        g = after(passes);
    }
}

constexpr RemovalLoopForms kHousingForms{&limitExactly<Small>, &limitExactly<Whole>, housingPass,
                                         housingRun};

}  // namespace

void limitToHouses(GameState& g) {
    removeInItsForm<kHousingForms>(g, {g.civilians, g.doctors, g.soldiers, g.farmers, g.woodcutters,
                                       g.firefighters, g.followers, g.houses});
}

}  // namespace numenhold
