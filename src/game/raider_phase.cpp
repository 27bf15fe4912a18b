// Raiders: a band that is still attacking may be reinforced, a new band may arrive, the
// soldiers fight the band in one exchange, and every raider who survives kills a follower.
#include "game/counting/counting_loops.hpp"
#include "game/phases.hpp"

namespace numenhold {

void runRaiderPhase(GameState& g, RandomSource& random) {
    if (g.raiders > 0) {
        const Extended reinforcement = 1 + floorOf(3 * random.nextRandom());
        if (reinforcement > 1) {
            g.raiders = store(Extended{g.raiders} + floorOf(20 * random.nextRandom() + 1));
        }
    }
    // A band that was just reinforced is above 0, so no band gets both in one turn.
    if (g.raiders == 0) {
        const Extended newRaid = floorOf(8 * random.nextRandom() + 1);
        if (newRaid == 1) {
            g.raiders = store(floorOf(25 * random.nextRandom() + 1));
        }
    }

    // The exchange is fought every turn; with no band the soldiers lose nobody. raiders takes
    // its loss from the soldiers as they were before the exchange.
    g.soldiersLeft = store(Extended{g.soldiers} - g.raiders);
    g.raiders = store(Extended{g.raiders} - g.soldiers);
    g.soldiers = g.soldiersLeft;
    if (g.raiders < 0) {
        g.raiders = 0;
    }
    if (g.soldiers < 0) {
        g.soldiers = 0;
    }

    // The survivors kill, and the band stays for the next turn.
    g.raidKills = g.raiders;
    killFollowers(g);
}

}  // namespace numenhold
