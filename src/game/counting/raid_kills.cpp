// The raiders' kills among the followers.
#include <array>
#include <cstdint>

#include "game/counting/counting_loops.hpp"
#include "game/counting/removal_passes.hpp"

namespace numenhold {
namespace {

// Soldiers are never among the victims: they fell in the exchange or there are no kills.
constexpr std::array<OccupationField, 5> kKillOrder{&GameState::farmers, &GameState::doctors,
                                                    &GameState::civilians, &GameState::woodcutters,
                                                    &GameState::firefighters};

// Computed directly, so that a band of 1E30 costs no more than a band of 7. The passes end
// either when the kills run out, which can happen part way through a pass, or when the recount
// at the end of a pass finds no followers, which ends on a whole pass; in play the two meet,
// but a count below 0 can make the recount reach 0 first.
template <typename Number>
void killExactly(GameState& g) {
    auto counts = wholeCounts<Number>(g, kKillOrder);
    const Number kills = exactOf<Number>(g.raidKills);
    const Number heads = wholeHeadCount<Number>(g);
    Number dead = 0;
    if (kills > 0) {
        bool recountEndsFirst = false;
        if (heads <= positiveTotal(counts)) {
            // The first pass after which the recount is 0 or below.
            const Number passes =
                heads > 0 ? fullPassesWithin(counts, Number{heads - 1}) + 1 : Number{1};
            const Number taken = fullPassRemovals(counts, passes);
            if (taken < kills) {
                removeFullPasses(counts, passes);
                dead = taken;
                recountEndsFirst = true;
            }
        }
        if (!recountEndsFirst) {
            dead = removeInPasses(counts, kills);
        }
    }
    storeCounts(g, kKillOrder, counts);
    storeWhole(g.raidKills, kills - dead);
    g.followers = roundedToField(Number{heads - dead});
}

// One pass with its recount; true when the passes go on after it.
bool killPass(GameState& g) {
    bool changed = false;
    for (OccupationField occupation : kKillOrder) {
        float& count = g.*occupation;
        if (count > 0 && g.raidKills > 0) {
            assignNoting(count, store(Extended{count} - 1), changed);
            assignNoting(g.raidKills, store(Extended{g.raidKills} - 1), changed);
        }
    }
    assignNoting(g.followers, store(headCount(g)), changed);
    return g.raidKills > 0 && g.followers > 0 && changed;
}

// Full passes, as many as take every occupation above 0 and leave kills and followers.
void killRun(GameState& g) {
    const PassingOccupations<5> passing = passingOccupations(g, kKillOrder);
    const RunningCount kills(g.raidKills, UnitStep::kDown, passing.taking);
    const auto after = [&](std::uint64_t n) {
        GameState later = g;
        storeAfterPasses(later, kKillOrder, passing, n);
        later.raidKills = kills.afterPasses(n);
        later.followers = store(headCount(later));
        return later;
    };
    const std::uint64_t passes = longestRun(runLimitOf(passing, kills), [&](std::uint64_t n) {
        const GameState later = after(n);
        return allStillTaking(passing, n) && later.raidKills > 0 && later.followers > 0;
    });
    if (passes > 0) {
        g = after(passes);
    }
}

constexpr RemovalLoopForms kKillForms{&killExactly<Small>, &killExactly<Whole>, killPass, killRun};

}  // namespace

void killFollowers(GameState& g) {
    removeInItsForm<kKillForms>(g, {g.farmers, g.doctors, g.civilians, g.woodcutters,
                                    g.firefighters, g.soldiers, g.raidKills, g.followers});
}

}  // namespace numenhold
