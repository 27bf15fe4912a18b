#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/phases.hpp"
#include "plague_hunt_states.hpp"
#include "support/awkward_values.hpp"
#include "support/occupations.hpp"
#include "support/scripted_random.hpp"
#include "support/state_bits.hpp"

namespace numenhold {
namespace {

using testing::ScriptedRandom;

struct People {
    float civilians = 0;
    float farmers = 0;
    float doctors = 0;
    float soldiers = 0;
    float woodcutters = 0;
    float firefighters = 0;
};

GameState settlement(People p, float plague) {
    GameState g;
    testing::setOccupations(g, p);
    g.plague = plague;
    return g;
}

// floorOf((2 + T) * value) comes out as r.
Extended outbreakDraw(int r, int threshold) {
    return ScriptedRandom::face(r + 1, threshold + 2);
}
const Extended kDivisorThree = ScriptedRandom::face(1, 2);
const Extended kDivisorFour = ScriptedRandom::face(2, 2);
Extended job(int number) {
    return ScriptedRandom::face(number, 6);
}
Extended saveDraw(int s) {
    return ScriptedRandom::face(s, 100);
}
Extended levelDraw(int level) {
    return ScriptedRandom::face(level + 1, 250);
}

// One victim roll on an occupation: its draw, then the six save draws in their order
// (occupations 1, 2, 4, 3, 5, 6).
void addRoll(std::vector<Extended>& script, int number, std::vector<int> saves) {
    script.push_back(job(number));
    for (int s : saves) {
        script.push_back(saveDraw(s));
    }
}

// The same roll `count` times, every save draw giving s.
void addRolls(std::vector<Extended>& script, int count, int number, int s) {
    for (int i = 0; i < count; ++i) {
        addRoll(script, number, {s, s, s, s, s, s});
    }
}

// The phase played on `g` with every draw scripted; each must be drawn, and no more.
void playScripted(GameState& g, const std::vector<Extended>& script) {
    ScriptedRandom random{script};
    runPlaguePhase(g, random);
    EXPECT_TRUE(random.usedExactly()) << testing::describe(g);
}

// An outbreak drawn at threshold T, the divisor, `rolls` rolls on the civilians with every save
// draw s, and then the level drawn, if one is given.
std::vector<Extended> outbreakOnCivilians(int threshold, Extended divisor, int rolls, int s,
                                          std::vector<int> level = {}) {
    std::vector<Extended> script{outbreakDraw(threshold, threshold), divisor};
    addRolls(script, rolls, 1, s);
    for (int l : level) {
        script.push_back(levelDraw(l));
    }
    return script;
}

TEST(PlaguePhase, OutbreakThresholdCountsDoctorsPerWholeHundredFollowers) {
    struct Case {
        People people;
        int threshold;
    };
    // Below a hundred followers the settlement counts as one hundred.
    for (Case c :
         {Case{{.civilians = 350}, 20}, Case{{.civilians = 320, .doctors = 30}, 30},
          Case{{.civilians = 901, .doctors = 99}, 29}, Case{{.civilians = 240, .doctors = 10}, 25},
          Case{{.civilians = 139, .doctors = 10}, 30}, Case{{.civilians = 40, .doctors = 10}, 30},
          Case{{.civilians = 94, .doctors = 5}, 25}, Case{{.civilians = 1}, 20},
          Case{{.doctors = 1}, 21}}) {
        // r = T - 1 is below the threshold: no outbreak, and nothing more is drawn.
        GameState g = settlement(c.people, 0);
        g.amount = 77;
        playScripted(g, {outbreakDraw(c.threshold - 1, c.threshold)});
        EXPECT_EQ(g.choice, c.threshold) << g.followers << " followers";
        EXPECT_EQ(g.plague, 0);
        EXPECT_EQ(g.amount, 77);
    }
}

TEST(PlaguePhase, ADrawAtTheThresholdBreaksOutAndDrawsTheLevel) {
    // 3 civilians and 2 doctors: T = 22. Victims 5 / 3 = 1, so two rolls, then a level of 100
    // lowered at once by the doctors.
    GameState g = settlement({.civilians = 3, .doctors = 2}, 0);
    playScripted(g, outbreakOnCivilians(22, kDivisorThree, 2, 100, {100}));
    EXPECT_EQ(g.amount, 1);
    EXPECT_EQ(g.choice, 2);
    EXPECT_EQ(g.civilians, 1);
    EXPECT_EQ(g.plague, 98);
}

TEST(PlaguePhase, ANewLevelOfZeroLeavesNoPlague) {
    GameState g = settlement({.civilians = 3}, 0);
    playScripted(g, outbreakOnCivilians(20, kDivisorFour, 1, 1, {0}));
    EXPECT_EQ(g.civilians, 2);
    EXPECT_EQ(g.plague, 0);
}

TEST(PlaguePhase, WithNobodyLeftTheOutbreakIsCertainAndNoLevelIsDrawn) {
    for (Extended outbreak : {0.0L, 0.99L}) {
        GameState g = settlement({}, 0);
        playScripted(g, {outbreak, kDivisorThree});
        EXPECT_EQ(g.choice, 0);
        EXPECT_EQ(g.amount, 0);
        EXPECT_EQ(g.plague, 0);
    }
}

TEST(PlaguePhase, AnActivePlagueRollsAThirdOrAQuarterOfTheFollowersAndOneMore) {
    struct Case {
        float civilians;
        Extended divisor;
        float amount;
        float left;
    };
    for (Case c : {Case{10, kDivisorThree, 3, 6}, Case{10, kDivisorFour, 2, 7},
                   Case{2, kDivisorThree, 0, 1}, Case{1, kDivisorFour, 0, 0}}) {
        GameState g = settlement({.civilians = c.civilians}, 50);
        std::vector<Extended> script{c.divisor};
        addRolls(script, static_cast<int>(c.amount) + 1, 1, 1);
        playScripted(g, script);
        EXPECT_EQ(g.amount, c.amount);
        EXPECT_EQ(g.civilians, c.left);
        EXPECT_EQ(g.plague, 50);  // no doctors to bring it down
    }
}

TEST(PlaguePhase, ADoctorSavesWhenTheDrawIsBelowTheirNumber) {
    struct Case {
        float doctors;
        int save;
        bool dies;
    };
    for (Case c : {Case{0, 1, true}, Case{1, 1, true}, Case{50, 49, false}, Case{50, 50, true},
                   Case{100, 100, true}, Case{101, 100, false}}) {
        // Every roll strikes the soldiers, whose save draw is the third.
        GameState g = settlement({.doctors = c.doctors, .soldiers = 1000}, 5);
        const int rolls = static_cast<int>((1000 + c.doctors) / 4) + 1;
        std::vector<Extended> script{kDivisorFour};
        for (int i = 0; i < rolls; ++i) {
            addRoll(script, 4, {100, 100, c.save, 100, 100, 100});
        }
        playScripted(g, script);
        EXPECT_EQ(g.soldiers, c.dies ? 1000 - rolls : 1000) << c.doctors << " doctors";
    }
}

TEST(PlaguePhase, OnlyTheStruckOccupationsOwnSaveDrawCounts) {
    // Save draws run by occupation number 1, 2, 4, 3, 5, 6: the doctors' draw is the fourth.
    struct Case {
        std::vector<int> saves;
        float doctorsLeft;
    };
    for (const Case& c :
         {Case{{100, 100, 1, 100, 100, 100}, 60 - 16}, Case{{1, 1, 100, 1, 1, 1}, 60}}) {
        GameState g = settlement({.doctors = 60}, 5);
        std::vector<Extended> script{kDivisorFour};
        for (int i = 0; i < 16; ++i) {
            addRoll(script, 3, c.saves);
        }
        playScripted(g, script);
        EXPECT_EQ(g.doctors, c.doctorsLeft);
        EXPECT_EQ(g.plague, store(5.0L - c.doctorsLeft));
    }
}

TEST(PlaguePhase, ADrawOnAnEmptyOccupationIsDrawnAgainWithoutCounting) {
    GameState g = settlement({.civilians = 3}, 5);
    std::vector<Extended> script{kDivisorThree, job(2)};
    addRolls(script, 1, 1, 1);
    script.push_back(job(6));
    script.push_back(job(3));
    addRolls(script, 1, 1, 1);
    playScripted(g, script);
    EXPECT_EQ(g.choice, 2);
    EXPECT_EQ(g.civilians, 1);
    EXPECT_EQ(g.victimJob, 1);
}

TEST(PlaguePhase, DoctorsLowerTheLevelPastZero) {
    // A plague of 10 and 30 doctors ends at -20.
    GameState g = settlement({.doctors = 30}, 10);
    std::vector<Extended> script{kDivisorFour};
    addRolls(script, 8, 3, 1);
    playScripted(g, script);
    EXPECT_EQ(g.doctors, 30);
    EXPECT_EQ(g.plague, -20);

    // Below 0 an outbreak still kills, but no level is drawn and none is lowered.
    g = settlement({.civilians = 3, .doctors = 0}, -20);
    playScripted(g, outbreakOnCivilians(20, kDivisorThree, 2, 1));
    EXPECT_EQ(g.civilians, 1);
    EXPECT_EQ(g.plague, -20);
}

TEST(PlaguePhase, RollsEndWhenNoOccupationHoldsAWholeFollower) {
    // Fractions add up to 3.5 followers, so two rolls are due; after the first nobody holds 1
    // or more, and the phase goes on to the level without another draw.
    GameState g = settlement(
        {.civilians = 1.5f, .farmers = 0.5f, .woodcutters = 0.9f, .firefighters = 0.6f}, 0);
    playScripted(g, outbreakOnCivilians(20, kDivisorThree, 1, 1, {10}));
    EXPECT_EQ(g.amount, 1);
    EXPECT_EQ(g.choice, 1);
    EXPECT_EQ(g.civilians, 0.5f);
    EXPECT_EQ(g.plague, 10);

    // With an active plague and nobody whole from the start, only the divisor is drawn.
    g = settlement({.civilians = 0.5f, .farmers = 0.5f, .doctors = 0.5f}, 5);
    playScripted(g, {kDivisorThree});
    EXPECT_EQ(g.followers, 1.5f);
    EXPECT_EQ(g.choice, 0);
    EXPECT_EQ(g.plague, 4.5f);
}

// The rolls on the game's generator against the same rolls drawn one by one as they are
// written: every field, the generator's state and the number of draws, bit for bit.
void expectTheLiteralRolls(const GameState& start, std::uint32_t seed,
                           drawSegments::Parse parse = drawSegments::parseSegments) {
    Generator onTheGenerator(seed);
    Generator oneByOne(seed);
    testing::DrawsOneByOne literal(oneByOne);
    GameState fast = start;
    GameState slow = start;
    runPlaguePhaseWith(fast, onTheGenerator, parse);
    runPlaguePhase(slow, literal);
    testing::expectSameBits(fast, slow, start);
    EXPECT_EQ(onTheGenerator.state(), oneByOne.state()) << testing::describe(start);
    EXPECT_EQ(onTheGenerator.draws(), oneByOne.draws()) << testing::describe(start);
}

struct Plague {
    const char* what;
    People people;
};

// Tiny counts and counts of 2^24 and over beside counts that deaths lower, doctors who save some
// and die, occupations that die out, and negative fractions, which can bring the followers'
// recount to 0 or below while the rolls go on.
const Plague kAwkwardPlagues[] = {
    {"1E-30 doctors", {.civilians = 3000, .doctors = 1e-30f, .soldiers = 2000}},
    {"half a doctor", {.farmers = 4000.5f, .doctors = 0.5f, .firefighters = 1e-30f}},
    {"one doctor, who dies", {.civilians = 900, .doctors = 1, .woodcutters = 1e-30f}},
    {"a doctor and a half", {.civilians = 2500, .doctors = 1.5f, .soldiers = 1e-30f}},
    {"sixty doctors who die", {.civilians = 2000, .doctors = 60, .woodcutters = 1e-30f}},
    {"an occupation that dies out", {.civilians = 5, .farmers = 6000, .soldiers = 1e-30f}},
    {"fractions dying out",
     {.civilians = 3.5f, .farmers = 1500.25f, .doctors = 2.75f, .firefighters = 1e-30f}},
    {"a negative fraction", {.civilians = 3000, .farmers = -0.5f, .doctors = 1e-30f}},
    {"negative fractions in units", {.civilians = 3000, .farmers = -2.5f, .soldiers = 10}},
    {"nearly nobody, counted in units", {.civilians = 300, .farmers = -298.5f}},
    {"forty doctors beside 1E-30", {.civilians = 3000, .doctors = 40, .woodcutters = 1e-30f}},
    {"doctors above 100 and a tiny count", {.civilians = 4000, .doctors = 150, .soldiers = 1e-30f}},
    {"half a soldier starved below 0 beside 1E-30",
     {.civilians = 3000, .soldiers = -0.5f, .firefighters = 1e-30f}},
    {"a negative fraction beside 1E-30 and 2^24 and over",
     {.farmers = 2500.75f, .doctors = 1e-30f, .soldiers = -0.5f, .woodcutters = 16777218}},
    {"a handful less a negative fraction", {.civilians = 5, .farmers = -4.5f, .doctors = 1e-30f}},
    {"nearly nobody beside 1E-30", {.civilians = 7, .farmers = -6.25f, .woodcutters = 1e-30f}},
};

// Counts that cancel: the recount of -2^85 farmers, 2^85 woodcutters and civilians a little
// over 2^20 rounds to 2^21, and falls to 0 when the civilians reach 2^20, thousands of rolls
// into a plague of hundreds of thousands. With a negative count more it falls below 0 without
// reaching it, and the rolls go on to the end.
const Plague kCancellingPlagues[] = {
    {"the followers counted as 0 partway",
     {.civilians = 1049576, .farmers = -0x1p85f, .woodcutters = 0x1p85f}},
    {"the followers counted as 0 partway, with doctors who save",
     {.civilians = 1049576, .farmers = -0x1p85f, .doctors = 30, .woodcutters = 0x1p85f}},
    {"the followers counted below 0 partway",
     {.civilians = 1049576,
      .farmers = -0x1p85f,
      .soldiers = 2000,
      .woodcutters = 0x1p85f,
      .firefighters = -5}},
    {"the followers counted as 0 at the first death",
     {.civilians = 1048577, .farmers = -0x1p85f, .woodcutters = 0x1p85f}},
};

TEST(PlaguePhase, RollsWithAwkwardCountsMatchTheLiteralRolls) {
    for (const Plague& plague : kAwkwardPlagues) {
        for (std::uint32_t seed : {1u, 2654435761u, 4000000000u}) {
            SCOPED_TRACE(plague.what);
            expectTheLiteralRolls(settlement(plague.people, 50), seed);
        }
    }
}

TEST(PlaguePhase, RollsWhereTheFollowersCountedFallToZeroMatchTheLiteralRolls) {
    for (const Plague& plague : kCancellingPlagues) {
        for (std::uint32_t seed : {5u, 3141592653u}) {
            SCOPED_TRACE(plague.what);
            expectTheLiteralRolls(settlement(plague.people, 50), seed);
            expectTheLiteralRolls(settlement(plague.people, 0), seed);  // an outbreak
            GameState g = settlement(plague.people, 50);
            Generator generator(seed);
            runPlaguePhase(g, generator);
            EXPECT_LE(g.followers, 0);  // the rolls did get there
        }
    }
}

// The rolls through the game's generator, in batches of segments, for every set of occupations
// a roll can find: each with enough people for thousands of rolls, deaths everywhere, and 60
// doctors among them (who save some and die) or none; the others hold half a follower or
// 1E-30, so that the rolls pass them over.
TEST(PlaguePhase, RollsOnEverySetOfOccupationsMatchTheLiteralRolls) {
    for (std::uint32_t present = 1; present < 64 && !HasFailure(); ++present) {
        GameState g = settlement({}, 50);
        float GameState::*const occupations[] = {&GameState::civilians,   &GameState::farmers,
                                                 &GameState::doctors,     &GameState::soldiers,
                                                 &GameState::woodcutters, &GameState::firefighters};
        for (std::uint32_t face = 0; face < 6; ++face) {
            const bool here = (present >> face & 1u) != 0;
            g.*occupations[face] = here ? (face == 2 ? 60.0f : 9000.0f + static_cast<float>(face))
                                        : (face % 2 == 0 ? 0.5f : 1e-30f);
        }
        SCOPED_TRACE(present);
        expectTheLiteralRolls(g, present * 2654435761u);
    }
}

// Roll counts on either side of where the rolls go in batches, from a single roll up.
TEST(PlaguePhase, RollCountsFromOneUpMatchTheLiteralRolls) {
    for (float civilians : {1.0f, 2.0f, 6141.0f, 6144.0f, 6147.0f, 8190.0f, 200000.0f}) {
        for (std::uint32_t seed : {3u, 77u}) {
            SCOPED_TRACE(civilians);
            expectTheLiteralRolls(settlement({.civilians = civilians, .soldiers = 1e-30f}, 50),
                                  seed);
            expectTheLiteralRolls(
                settlement({.civilians = civilians, .doctors = 30, .woodcutters = 5}, 50), seed);
        }
    }
}

// Millions of rolls: every face wanted, a count of 2^24 and over beside the ones that die, and
// the most rolls a turn makes.
const Plague kLongPlagues[] = {
    {"every face, one doctor, 2^24 woodcutters",
     {.civilians = 5000,
      .farmers = 3000,
      .doctors = 1,
      .soldiers = 2000,
      .woodcutters = 16777216,
      .firefighters = 1000}},
    {"8388607.5 beside 1E-30", {.civilians = 8388607.5f, .soldiers = 1e-30f}},
    {"counts of 2^24 and over that a death moves",
     {.civilians = 16777216, .farmers = 16777218, .doctors = 1e-30f, .soldiers = 2000}},
    {"a count that no death moves", {.civilians = 3000, .doctors = 20, .woodcutters = 30000000}},
};

TEST(PlaguePhase, LongRollsWithAwkwardCountsMatchTheLiteralRolls) {
    for (const Plague& plague : kLongPlagues) {
        SCOPED_TRACE(plague.what);
        expectTheLiteralRolls(settlement(plague.people, 50), 12345);
    }
}

// The plagues that long farming games meet among tens of millions, each as its game
// (tests/reference/games/farming_*.keys) reached it, with the generator's state after that
// turn's food phase.
struct FarmingPlague {
    const char* what;
    People people;
    float plague;
    std::uint32_t generatorState;
};

// Farmers of 2^24 and more stay as they are when a roll strikes them, so the rolls go on among
// them for as long as the people is large; beside them the smaller occupations die out. The
// plagues of sixteen million rolls and more are left out: one by one, each takes longer than a
// unit test should.
const FarmingPlague kFarmingPlagues[] = {
    {"farming_53, turn 77: 27,976,024 farmers and 815,751 soldiers who die out",
     {.farmers = 27976024, .soldiers = 815751},
     101,
     91898110u},
    {"farming_59, turn 41: an outbreak on 3,220,401 civilians and 13,324,743 farmers, who die",
     {.civilians = 3220401, .farmers = 13324743, .soldiers = 30},
     -61,
     167225465u},
    {"farming_42, turn 62: 16,000,000 civilians who die beside 17,001,736 farmers",
     {.civilians = 16000000, .farmers = 17001736, .soldiers = 30},
     167,
     3641351432u},
    {"farming_85, turn 35: five occupations and 99 doctors, who save and die out",
     {.civilians = 1, .farmers = 3577816, .doctors = 99, .soldiers = 30, .woodcutters = 1443693},
     -57,
     1847413548u},
    {"farming_222, turn 54: an outbreak on 16,000,000 civilians and 23,395,648 farmers, with 1E-30 "
     "doctors who save nobody",
     {.civilians = 16000000, .farmers = 23395648, .doctors = 1e-30f, .soldiers = 30},
     -26,
     4293116462u},
};

TEST(PlaguePhase, FarmingGamesPlaguesMatchTheLiteralRolls) {
    for (const FarmingPlague& plague : kFarmingPlagues) {
        SCOPED_TRACE(plague.what);
        expectTheLiteralRolls(settlement(plague.people, plague.plague), plague.generatorState);
    }
}

// The hunt's hard states (its benchmark plays thousands), those whose rolls are few enough to
// be made one by one here: small totals, totals near 0, and huge counts that cancel; with every
// form of the parse this machine runs.
TEST(PlaguePhase, HuntStatesWithSmallTotalsMatchTheLiteralRolls) {
    for (const drawSegments::Variant& form : drawSegments::variants()) {
        if (!form.runsHere()) {
            continue;
        }
        SCOPED_TRACE(form.name);
        for (std::uint32_t index = 0; index < 600 && !HasFailure(); ++index) {
            const plagueHunt::HuntState s = plagueHunt::huntState(1, index);
            const float followers = store(headCount(s.start));
            if (followers > 60000 || followers < -60000) {
                continue;
            }
            SCOPED_TRACE(plagueHunt::describeHuntState(s));
            expectTheLiteralRolls(s.start, s.generatorState, form.parse);
        }
    }
}

// Counts the draws of the game's own generator.
class CountingGenerator : public testing::OneValueAtATime {
  public:
    Extended nextRandom() override {
        ++draws;
        return generator.nextRandom();
    }
    Generator generator{12345};
    std::uint64_t draws = 0;
};

TEST(PlaguePhase, VictimRollsStopAfterTwoToThe24PlusOne) {
    // 6E30 followers: the roll count stops growing at 2^24 and would stay at or below the
    // victims due for ever. Doctors beyond 100 save every victim.
    GameState g = settlement({1e30f, 1e30f, 1e30f, 1e30f, 1e30f, 1e30f}, 1);
    CountingGenerator random;
    runPlaguePhase(g, random);
    constexpr std::uint64_t kRolls = (std::uint64_t{1} << 24) + 1;
    EXPECT_EQ(random.draws, 1 + kRolls * 7);
    EXPECT_EQ(g.choice, 0x1p24f);
    EXPECT_EQ(g.civilians, 1e30f);
    EXPECT_EQ(g.plague, -1e30f);
}

}  // namespace
}  // namespace numenhold
