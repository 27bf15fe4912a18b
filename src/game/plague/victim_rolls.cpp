// The victim rolls on the generator's integer draws (see victim_rolls.hpp): they give the same
// results as the rolls made one draw at a time, at a cost that does not grow with the rolls the
// way the literal ones do. The followers are recounted only where the rolls must look afresh.
#include "game/plague/victim_rolls.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>

#include "game/counting/removal_passes.hpp"
#include "numerics/draw_search.hpp"
#include "numerics/unit_steps.hpp"

namespace numenhold {
namespace {

// The occupations by the face of the victim draw: face f is occupation number f + 1.
constexpr std::array<OccupationField, 6> kByFace{&GameState::civilians,   &GameState::farmers,
                                                 &GameState::doctors,     &GameState::soldiers,
                                                 &GameState::woodcutters, &GameState::firefighters};
constexpr std::uint32_t kDoctorsFace = 2;

// Fractional counts can leave every occupation below 1 while the followers still add up to
// something; a victim draw could then never find anyone.
bool anyoneToStrike(const GameState& g) {
    return g.civilians >= 1 || g.farmers >= 1 || g.doctors >= 1 || g.soldiers >= 1 ||
           g.woodcutters >= 1 || g.firefighters >= 1;
}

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

// What the rolls need to know of the occupations, taken afresh after the rolls look again.
struct Settlement {
    std::uint32_t present = 0;     // faces of the occupations holding 1 or more
    std::uint32_t changeable = 0;  // of those, the ones a failed save lowers
    std::uint32_t failingSaves = 0;
    std::uint32_t leastFailingSave = 0;  // the save draw's bits from which it fails
};

// Doctors die too, and fewer doctors save fewer.
void setDoctors(Settlement& s, float doctors) {
    s.failingSaves = failingSavesAgainst(doctors);
    s.leastFailingSave = drawSegments::leastFailingSave(s.failingSaves);
}

Settlement survey(const GameState& g) {
    Settlement s;
    setDoctors(s, g.doctors);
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

// Many rolls are made without the recount that begins each: the rolls tell by themselves where
// they must look afresh, which is where an occupation falls below 1 and where the followers are
// counted as 0. The second needs no recount after every death:
// - The recount never rises while the rolls go on. A death lowers one count (by 1, 2 or
//   nothing), the negative and tiny counts are never struck, and a sum whose every addition is
//   rounded to nearest can only fall, or stay, when one of its terms falls.
// - Between two looks every occupation the rolls find holds 1 or more at each roll (one falling
//   below 1 ends them), and no count falls below what the rolls left could make of it.
// So when the recount of those lowest counts is above 0, the followers are never counted as 0
// before the next look: the total is watched only where that recount is 0 or below and the
// recount at the look is above 0, which needs a total of a handful or one held up by rounding
// beside counts that cancel. There, a segment whose deaths leave the recount above 0 had it
// above 0 at every roll; the one segment where it falls to 0 or below is walked with a recount
// after each death, and once below 0 it stays below for the rest of the turn. So a turn
// recounts after each death in at most one segment (up to 8,192 rolls) and in its last rolls,
// too few to go in batches.
// The recount the rolls leave behind is the one made as the last roll began, before its death.
bool totalCanReachZero(const GameState& g, const Settlement& settlement, std::uint32_t rolls) {
    if (settlement.changeable == 0 || !(store(headCount(g)) > 0)) {
        return false;
    }
    GameState lowest = g;
    for (std::uint32_t face = 0; face < 6; ++face) {
        if ((settlement.changeable >> face & 1u) != 0) {
            float& count = lowest.*kByFace[face];
            count = std::max(1.0f, afterUnitSteps(count, UnitStep::kDown, rolls));
        }
    }
    return !(store(headCount(lowest)) > 0);
}

// Where the rolls are in the generator's sequence: the draw a roll looks at next (the first is
// 1) and the generator state before it.
struct Place {
    std::uint64_t draw;
    std::uint32_t before;
};

struct Hit {
    std::uint64_t draw;
    std::uint32_t state;  // after the victim draw
    std::uint32_t face;
};

Hit nextHit(const Place& at, std::uint32_t wanted) {
    const FaceFound found = findFace(at.before, 6, wanted);
    return {at.draw + found.draws - 1, found.state, found.face};
}

// The next roll begins after the hit's six save draws.
Place afterRoll(const Hit& hit) {
    return {hit.draw + 7, kStepsAhead[5].apply(hit.state)};
}

// Rolls counted but not yet made: how many, and the deaths among them on each face.
struct Tally {
    std::uint64_t rolls = 0;
    std::array<std::uint64_t, 6> deaths{};

    Tally& operator+=(const Tally& other) {
        rolls += other.rolls;
        for (std::size_t f = 0; f < deaths.size(); ++f) {
            deaths[f] += other.deaths[f];
        }
        return *this;
    }
    Tally& operator-=(const Tally& other) {
        rolls -= other.rolls;
        for (std::size_t f = 0; f < deaths.size(); ++f) {
            deaths[f] -= other.deaths[f];
        }
        return *this;
    }
};

using drawSegments::kSegments;

// The rolls between two looks at the occupations. They go in batches of kSegments segments,
// which the vector lanes parse together, each as if a roll began at its first draw; then
// segment by segment the true parse takes over the lane's counts from where the two meet, and
// a segment's deaths are made at once when none of them changes what the rolls look for.
// Where they would (an occupation falling below 1, a doctor dying, nobody left), and for the
// last of the rolls, the segment is walked roll by roll.
class RollsBetweenLooks {
  public:
    RollsBetweenLooks(GameState& g, const Settlement& settlement, Place at, std::uint32_t rolls,
                      drawSegments::Parse parse)
        : g_(g), settlement_(settlement), at_(at), left_(rolls), parse_(parse) {
        watchTotal_ = totalCanReachZero(g, settlement, rolls);
    }

    void run() {
        if (settlement_.changeable == 0 && (settlement_.present & 0x3Fu) == 0x3Fu) {
            rollsOnEveryFace();
            return;
        }
        std::uint32_t longest = kFirstLongest;
        while (left_ > 0 && !mustLookAgain_) {
            if (left_ < kFewestRollsInBatches) {
                recountEachDeath_ = watchTotal_;
                while (left_ > 0 && rollOne()) {
                }
                return;
            }
            const bool clean = batch(segmentLength(longest));
            longest = clean ? std::min(2 * longest, drawSegments::kLongestSegment) : kFirstLongest;
        }
    }

    Place place() const { return at_; }
    std::uint32_t made() const { return made_; }
    std::uint32_t lastFace() const { return lastFace_; }

    // The followers as the last roll counted them, before it struck.
    float followersAtLastRoll() const {
        if (lastStruck_ == nullptr) {
            return store(headCount(g_));
        }
        const float after = *lastStruck_;
        *lastStruck_ = beforeLastDeath_;
        const float followers = store(headCount(g_));
        *lastStruck_ = after;
        return followers;
    }

  private:
    // Segments start short and grow while no death makes the rolls parse afresh: a few doctors
    // who die early then cost little.
    static constexpr std::uint32_t kFirstLongest = 7 * 128;
    static constexpr std::uint32_t kShortest = 7 * 32;
    // Fewer rolls than this are walked one by one.
    static constexpr std::uint32_t kFewestRollsInBatches = 2048;

    // A length (a multiple of 7, so that with every face wanted each lane starts on a roll) for
    // the draws the rolls left are expected to take.
    std::uint32_t segmentLength(std::uint32_t longest) const {
        const auto faces = static_cast<std::uint64_t>(std::popcount(settlement_.present & 0x3Fu));
        const std::uint64_t draws = std::uint64_t{left_} * (6 + 6 / faces + 1);
        const std::uint64_t length = draws / kSegments / 7 * 7;
        return static_cast<std::uint32_t>(std::clamp<std::uint64_t>(length, kShortest, longest));
    }

    // Every draw is wanted and nobody dies: each roll is its victim draw and six save draws.
    void rollsOnEveryFace() {
        const std::uint64_t before = std::uint64_t{7} * (left_ - 1);
        const std::uint32_t last = stepOver(before + 1).apply(at_.before);
        lastFace_ = wholeOfScaledDraw(last >> 1, 6);
        at_ = {at_.draw + before + 7, kStepsAhead[5].apply(last)};
        made_ += left_;
        left_ = 0;
    }

    bool kills(const Hit& hit) const {
        if ((settlement_.changeable >> hit.face & 1u) == 0) {
            return false;
        }
        const std::uint32_t save = kStepsAhead[kSaveDrawOfFace[hit.face] - 1].apply(hit.state) >> 1;
        return save >= settlement_.leastFailingSave;
    }

    void count(Tally& tally, const Hit& hit) const {
        ++tally.rolls;
        if (kills(hit)) {
            ++tally.deaths[hit.face];
        }
    }

    // One roll made for real. False when the rolls must look again.
    bool rollOne() {
        const Hit hit = nextHit(at_, settlement_.present);
        at_ = afterRoll(hit);
        ++made_;
        --left_;
        lastFace_ = hit.face;
        lastStruck_ = nullptr;
        if (!kills(hit)) {
            return true;
        }
        float& struck = g_.*kByFace[hit.face];
        lastStruck_ = &struck;
        beforeLastDeath_ = struck;
        struck = unitStep(struck, UnitStep::kDown);
        if (hit.face == kDoctorsFace) {
            setDoctors(settlement_, g_.doctors);
        }
        // A walked segment's last roll can reach past its end, beyond the deaths it was judged by.
        if (watchTotal_ && (recountEachDeath_ || hit.draw >= walkEnd_)) {
            const float followers = store(headCount(g_));
            if (followers == 0) {
                mustLookAgain_ = true;
                return false;
            }
            if (followers < 0) {
                watchTotal_ = false;  // it never rises again
                recountEachDeath_ = false;
            }
        }
        if (struck < 1) {
            mustLookAgain_ = true;
            return false;
        }
        return true;
    }

    // One batch of segments of `length` draws from where the rolls are. False when a segment
    // had to be walked roll by roll and the rest of the batch was left.
    bool batch(std::uint32_t length) {
        const drawSegments::Plan plan =
            drawSegments::makePlan(settlement_.present, settlement_.changeable, kSaveDrawOfFace,
                                   std::max<std::uint32_t>(settlement_.failingSaves, 1), length);
        const GeneratorStep segment = stepOver(length);
        std::array<std::uint32_t, kSegments + 1> before{};  // the state before each segment
        drawSegments::States first{};
        before[0] = at_.before;
        for (int k = 0; k < kSegments; ++k) {
            first[k] = kOneDraw.apply(before[k]);
            before[k + 1] = segment.apply(before[k]);
        }
        drawSegments::Parsed parsed;
        parse_(plan, first, parsed);

        const std::uint64_t start = at_.draw;
        for (int k = 0; k < kSegments; ++k) {
            const std::uint64_t segmentStart = start + std::uint64_t{length} * k;
            const std::uint64_t segmentEnd = segmentStart + length;
            Tally lane;
            lane.rolls = parsed.rolls[k];
            for (int c = 0; c < plan.counted; ++c) {
                lane.deaths[plan.countedFace[c]] = parsed.deaths[c][k];
            }
            const std::uint32_t overshoot = parsed.overshoot[k];
            const Place laneExit{segmentEnd + overshoot,
                                 stepOver(std::uint64_t{length} + overshoot).apply(before[k])};
            const Place entry = at_;
            Place exit = laneExit;
            const Tally truth = trueTally(Place{segmentStart, before[k]}, lane, laneExit,
                                          segmentEnd, Place{segmentEnd, before[k + 1]}, exit);
            const SegmentDeaths deaths = deathsOf(truth);
            if (truth.rolls >= left_ || !deaths.atOnce) {
                recountEachDeath_ = !deaths.leaveFollowers;
                walkEnd_ = segmentEnd;
                at_ = entry;
                while (left_ > 0 && at_.draw < segmentEnd && rollOne()) {
                }
                return false;
            }
            makeAtOnce(truth, deaths);
            at_ = exit;
        }
        return true;
    }

    // The true parse's rolls in one segment, from where it entered (at_) to `exit`: the lane's,
    // corrected for the draws before the two parses meet, or walked when they do not meet
    // within the segment.
    Tally trueTally(Place lanePlace, const Tally& lane, const Place& laneExit,
                    std::uint64_t segmentEnd, const Place& atEnd, Place& exit) const {
        Tally truth;
        Place at = at_;
        if (at.draw == lanePlace.draw) {
            exit = laneExit;
            return lane;
        }
        Tally lanePrefix;
        const std::uint32_t wanted = settlement_.present;
        while (at.draw < segmentEnd) {
            while (lanePlace.draw < at.draw) {
                const Hit hit = nextHit(lanePlace, wanted);
                if (hit.draw >= at.draw) {
                    lanePlace = at;  // the true parse looks at that draw too: they meet there
                    break;
                }
                count(lanePrefix, hit);
                lanePlace = afterRoll(hit);
            }
            if (lanePlace.draw == at.draw) {
                truth += lane;
                truth -= lanePrefix;
                exit = laneExit;
                return truth;
            }
            const Hit hit = nextHit(at, wanted);
            if (hit.draw >= lanePlace.draw && lanePlace.draw < segmentEnd) {
                at = lanePlace;  // the lane's parse looks at that draw too
                continue;
            }
            if (hit.draw >= segmentEnd) {
                exit = atEnd;  // the roll goes on into the next segment
                return truth;
            }
            count(truth, hit);
            at = afterRoll(hit);
        }
        exit = at;
        return truth;
    }

    // The counts after a segment's deaths, and whether they can be made at once: when none of
    // them changes what the rolls look for.
    struct SegmentDeaths {
        std::array<float, 6> after{};
        bool atOnce = true;
        bool leaveFollowers = true;  // the recount after them is above 0, if it is watched
    };

    SegmentDeaths deathsOf(const Tally& tally) const {
        SegmentDeaths d;
        // A doctor's death changes the saves after it: fewer doctors save fewer.
        d.atOnce = tally.deaths[kDoctorsFace] == 0;
        for (std::uint32_t face = 0; face < 6; ++face) {
            const float count = g_.*kByFace[face];
            d.after[face] = afterUnitSteps(count, UnitStep::kDown, tally.deaths[face]);
            if (tally.deaths[face] > 0 && d.after[face] < 1) {
                d.atOnce = false;
            }
        }
        if (watchTotal_) {
            GameState afterwards = g_;
            for (std::uint32_t face = 0; face < 6; ++face) {
                afterwards.*kByFace[face] = d.after[face];
            }
            d.leaveFollowers = store(headCount(afterwards)) > 0;
            d.atOnce = d.atOnce && d.leaveFollowers;
        }
        return d;
    }

    void makeAtOnce(const Tally& tally, const SegmentDeaths& deaths) {
        for (std::uint32_t face = 0; face < 6; ++face) {
            g_.*kByFace[face] = deaths.after[face];
        }
        made_ += static_cast<std::uint32_t>(tally.rolls);
        left_ -= static_cast<std::uint32_t>(tally.rolls);
    }

    GameState& g_;
    Settlement settlement_;
    Place at_;
    std::uint32_t left_;
    drawSegments::Parse parse_;
    std::uint32_t made_ = 0;
    std::uint32_t lastFace_ = 0;
    bool watchTotal_ = false;        // the followers could be counted as 0 before the next look
    bool recountEachDeath_ = false;  // in the rolls walked one by one, where they could
    std::uint64_t walkEnd_ = std::numeric_limits<std::uint64_t>::max();
    bool mustLookAgain_ = false;
    float* lastStruck_ = nullptr;  // the count the last roll lowered, if it killed
    float beforeLastDeath_ = 0;
};

}  // namespace

// Each pass ends where an occupation emptied or nobody is counted: the rolls look again.
DrawRun::End VictimRolls::from(std::uint32_t state) {
    GameState& g = g_;
    const std::uint32_t allowed = rollsAllowed(g);
    Place at{1, state};
    std::uint32_t rolls = 0;
    std::uint32_t lastFace = 0;
    while (rolls < allowed) {
        g.followers = store(headCount(g));
        if (g.followers == 0 || !anyoneToStrike(g)) {
            break;
        }
        RollsBetweenLooks between(g, survey(g), at, allowed - rolls, parse_);
        between.run();
        at = between.place();
        rolls += between.made();
        lastFace = between.lastFace();
        g.followers = between.followersAtLastRoll();
    }
    if (rolls > 0) {
        g.victimJob = store(Extended(lastFace + 1));
    }
    g.choice = afterUnitSteps(g.choice, UnitStep::kUp, rolls);
    return {at.before, at.draw - 1};
}

}  // namespace numenhold
