/*
 * Drives the dialog that moves followers between occupations: source, count, target, confirmation
 * and, on a refusal, an acknowledgement. The text helpers rebuild each question so that whole
 * screens can be compared, cut to the rows still visible when the transcript is longer than the
 * screen. The early tests cover repeated questions and cancelling, the large table covers the
 * moves and refusals, and the last one replays a whole program run to see what follows the dialog.
 * The dialog stores its answers in general fields of the state, so the expected states name those
 * too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/commands.hpp"
#include "commands/dialog_run.hpp"
#include "numerics/numbers.hpp"
#include "replay.hpp"

namespace numenhold {
namespace {

using testing::applyChanges;
using testing::Changes;
using testing::fieldsOf;
using testing::runDialog;
using testing::TestConsole;
using testing::visibleTail;

// The parenthesis stays open and the leading blank belongs to the text: it is compared as printed.
const std::string kConfirmTail = " correct? (input 2 for no. input any other number to continue.";

std::string answered(const std::string& answer) {
    return answer.empty() ? "?\n" : "? " + answer + "\n";
}

std::string sourceQuestion(const std::string& answer) {
    return "Input the number coresponding to the type of follower you you want\n"
           "to change.\n"
           "(Input 0 to cancel.)\n"
           "1 Civilian\n"
           "2 farmer\n"
           "3 Doctor\n"
           "4 Soldiger\n"
           "5 Wood Cuter\n"
           "6 fire fighter\n" +
           answered(answer);
}

// An empty name, for a source that is no whole number, leaves two blanks in a row.
std::string countQuestion(const std::string& name, const std::string& answer) {
    return "Input how many " + name + " you want to change.\n(Input 0 to cancel.)\n" +
           answered(answer);
}

// The amount is passed with its own leading blank, so two blanks stand before the number. The list
// here spells wood cuter in small letters, unlike the source question.
std::string targetQuestion(const std::string& shownAmount, const std::string& name,
                           const std::string& answer) {
    return "input the number corosponding to the type you want to change the " + shownAmount +
           "\n" + name +
           " to.\n"
           "(Input 0 to cancel.)\n"
           "1 Civilian\n"
           "2 farmer\n"
           "3 Doctor\n"
           "4 Soldiger\n"
           "5 wood cuter\n"
           "6 fire fighter\n" +
           answered(answer);
}

// The six occupations add up to the 225 followers. With 90 doctors, 9 more reach the limit of 99
// and a tenth breaks it; with no soldiers, a move into them shows as the bare count.
GameState settlement() {
    GameState g;
    g.civilians = 100;
    g.farmers = 20;
    g.doctors = 90;
    g.soldiers = 0;
    g.woodcutters = 10;
    g.firefighters = 5;
    g.followers = 225;
    return g;
}

// The four answers end in four fields: the source in choice, the count in amount, the target in
// plagueFear and the confirmation in lastLoss. The total of followers stays the same.
TEST(ReassignFollowers, CompletedMoveAsksEveryQuestionAndMovesTheCount) {
    GameState g = settlement();
    TestConsole t("1\n30\n2\n1\n");
    runDialog(reassignFollowers, g, t);

    const std::string transcript = sourceQuestion("1") + countQuestion("civilians", "30") +
                                   targetQuestion(" 30", "civilians", "2") +
                                   "Make  30  civilians into farmers\n" + kConfirmTail + "\n" +
                                   answered("1");
    // The transcript has 10 + 3 + 10 + 3 = 26 lines, so the first three have scrolled off and the
    // screen begins with the list of sources.
    EXPECT_EQ(t.shownLines(), visibleTail(transcript));

    GameState expected = settlement();
    expected.civilians = 70;
    expected.farmers = 50;
    expected.choice = 1;
    expected.amount = 30;
    expected.plagueFear = 2;
    expected.lastLoss = 1;
    EXPECT_EQ(fieldsOf(g), fieldsOf(expected));
}

// 0.5 and 6.5 are refused, so the accepted range runs from 1 to 6. The cancelling 0 is what choice
// holds at the end, which is why the state equals an untouched settlement.
TEST(ReassignFollowers, SourceAnswersOutOfRangeAskAgainUntilCancelled) {
    for (const std::string answer : {"-1", "0.5", "7", "6.5", "1E40"}) {
        SCOPED_TRACE(answer);
        GameState g = settlement();
        TestConsole t(answer + "\n0\n");
        runDialog(reassignFollowers, g, t);
        EXPECT_EQ(t.shownLines(), sourceQuestion(answer) + sourceQuestion("0"));
        EXPECT_EQ(fieldsOf(g), fieldsOf(settlement()));
    }
}

// A source of 2.5 lies in the range and is accepted, but matches no occupation, so its question
// has no name. Negative counts repeat the question with the same name until 0 cancels.
TEST(ReassignFollowers, CountQuestionNamesOnlyAWholeSourceAndAsksAgainBelowZero) {
    struct Case {
        std::string source;
        std::string name;
    };
    for (const Case& c : std::vector<Case>{{"1", "civilians"},
                                           {"2", "farmers"},
                                           {"3", "doctors"},
                                           {"4", "soldigers"},
                                           {"5", "wood cuter"},
                                           {"6", "fire fighter"},
                                           {"2.5", ""}}) {
        SCOPED_TRACE(c.source);
        GameState g = settlement();
        TestConsole t(c.source + "\n-5\n-1E40\n0\n");
        runDialog(reassignFollowers, g, t);
        EXPECT_EQ(t.shownLines(), sourceQuestion(c.source) + countQuestion(c.name, "-5") +
                                      countQuestion(c.name, "-1E40") + countQuestion(c.name, "0"));
        EXPECT_EQ(g.amount, 0);
        EXPECT_EQ(g.civilians, 100);
    }
}

TEST(ReassignFollowers, TargetAnswersOutOfRangeAskAgainUntilCancelled) {
    GameState g = settlement();
    TestConsole t("3\n2.5\n-1\n7\n0\n");
    runDialog(reassignFollowers, g, t);
    const std::string transcript = sourceQuestion("3") + countQuestion("doctors", "2.5") +
                                   targetQuestion(" 2.5", "doctors", "-1") +
                                   targetQuestion(" 2.5", "doctors", "7") +
                                   targetQuestion(" 2.5", "doctors", "0");
    EXPECT_EQ(t.shownLines(), visibleTail(transcript));
    EXPECT_EQ(g.plagueFear, 0);
    EXPECT_EQ(g.doctors, 90);
}

// Behind a name the tail of the confirmation no longer fits and starts the next line.
TEST(ReassignFollowers, ConfirmationTakesTwoLinesWheneverAnOccupationIsNamed) {
    struct Case {
        std::string source;
        std::string target;
        std::vector<std::string> lines;
    };
    // With neither side named, the start has 16 characters and the tail 62, and these 78 stay on
    // one line. Naming just the farmers makes it 23 + 62 = 85, and the tail moves down.
    const std::vector<Case> cases = {
        {"1", "2", {"Make  30  civilians into farmers", kConfirmTail}},
        {"5", "6", {"Make  30  wood cuter into fire fighter", kConfirmTail}},
        {"2.5", "2", {"Make  30   into farmers", kConfirmTail}},
        {"1", "0.5", {"Make  30  civilians into", kConfirmTail}},
        {"2.5", "0.5", {"Make  30   into " + kConfirmTail}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source + " into " + c.target);
        GameState g = settlement();
        TestConsole t(c.source + "\n30\n" + c.target + "\n2\n");
        runDialog(reassignFollowers, g, t);
        std::string expected;
        for (const std::string& line : c.lines) {
            expected += line + "\n";
        }
        const std::string shown = t.shownLines();
        // The 4 characters added to the length are those of the closing answer, a question mark, a
        // blank, the 2 and the line end. Answering 2 declines the move, so nothing is printed
        // after it.
        EXPECT_EQ(shown.substr(shown.size() - expected.size() - 4), expected + "? 2\n");
    }
}

// The keys give source, count, target and confirmation, then the acknowledgement if the move is
// refused. That acknowledgement overwrites lastLoss when there are too few followers, but choice
// when there would be too many doctors, so these two fields tell which refusal took place. An
// empty acknowledgement is stored as 0.
struct MoveCase {
    const char* what;
    std::string keys;
    float amount, plagueFear;  // the count and the target as typed and stored
    Changes move;
    float lastLoss;
    float choice;
    std::string endOfScreen;
};

const Changes kNothingMoves{};
const Changes kThirtyCiviliansIntoFarmers{.civilians = 70, .farmers = 50};

TEST(ReassignFollowers, MovesOrRefusesAsTheCountsAllow) {
    const std::vector<MoveCase> cases = {
        {"exactly all farmers", "2\n20\n1\n1\n", 20, 1, Changes{.civilians = 120, .farmers = 0}, 1,
         2, kConfirmTail + "\n? 1\n"},
        {"one farmer more than there are", "2\n21\n1\n1\n7\n", 21, 1, kNothingMoves, 7, 2,
         "? 1\n(ERROR To few farmers.)\n? 7\n"},
        {"fire fighters are counted in firefighters", "6\n6\n5\n1\n\n", 6, 5, kNothingMoves, 0, 6,
         "? 1\n(ERROR To few fire fighter.)\n?\n"},
        {"all fire fighters into wood cutters", "6\n5\n5\n1\n", 5, 5,
         Changes{.woodcutters = 15, .firefighters = 0}, 1, 6, kConfirmTail + "\n? 1\n"},
        {"up to 99 doctors", "1\n9\n3\n1\n", 9, 3, Changes{.civilians = 91, .doctors = 99}, 1, 1,
         kConfirmTail + "\n? 1\n"},
        {"one doctor too many", "1\n10\n3\n1\n7\n", 10, 3, kNothingMoves, 1, 7,
         "? 1\n(ERROR You can't have more than 99 doctors.)\n? 7\n"},
        // In single precision 90 + 9.000001 would round to 99 and pass.
        {"the doctor sum is compared exactly", "1\n9.000001\n3\n1\n7\n", 9.000001f, 3,
         kNothingMoves, 1, 7, "? 1\n(ERROR You can't have more than 99 doctors.)\n? 7\n"},
        {"both tests fail: only too few", "2\n21\n3\n1\n7\n", 21, 3, kNothingMoves, 7, 2,
         "? 1\n(ERROR To few farmers.)\n? 7\n"},
        {"doctors into doctors up to 99", "3\n9\n3\n1\n", 9, 3, kNothingMoves, 1, 3,
         kConfirmTail + "\n? 1\n"},
        {"doctors into doctors beyond 99", "3\n10\n3\n1\n\n", 10, 3, kNothingMoves, 1, 0,
         "? 1\n(ERROR You can't have more than 99 doctors.)\n?\n"},
        {"refused with 2", "1\n30\n2\n2\n", 30, 2, kNothingMoves, 2, 1, kConfirmTail + "\n? 2\n"},
        {"confirmed with 0", "1\n30\n2\n0\n", 30, 2, kThirtyCiviliansIntoFarmers, 0, 1,
         kConfirmTail + "\n? 0\n"},
        {"confirmed with -3", "1\n30\n2\n-3\n", 30, 2, kThirtyCiviliansIntoFarmers, -3, 1,
         kConfirmTail + "\n? -3\n"},
        {"confirmed with 2.5", "1\n30\n2\n2.5\n", 30, 2, kThirtyCiviliansIntoFarmers, 2.5, 1,
         kConfirmTail + "\n? 2.5\n"},
        {"a fractional count moves as typed", "1\n2.5\n4\n1\n", 2.5, 4,
         Changes{.civilians = 97.5, .soldiers = 2.5}, 1, 1, kConfirmTail + "\n? 1\n"},
        {"an unnamed source gives without taking", "2.5\n300\n4\n1\n", 300, 4,
         Changes{.soldiers = 300}, 1, 2.5, kConfirmTail + "\n? 1\n"},
        {"an unnamed target takes without giving", "1\n30\n0.5\n1\n", 30, 0.5,
         Changes{.civilians = 70}, 1, 1, kConfirmTail + "\n? 1\n"},
        {"a huge count is held at FMAX and is too many", "1\n1E40\n2\n1\n\n", kFMax, 2,
         kNothingMoves, 0, 1, "? 1\n(ERROR To few civilians.)\n?\n"},
        {"a huge count from nowhere saturates the target", "1.5\n1E40\n1\n1\n", kFMax, 1,
         Changes{.civilians = kFMax}, 1, 1.5, kConfirmTail + "\n? 1\n"},
        {"a huge count from nowhere is too many doctors", "1.5\n1E40\n3\n1\n\n", kFMax, 3,
         kNothingMoves, 1, 0, "? 1\n(ERROR You can't have more than 99 doctors.)\n?\n"},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.what);
        GameState g = settlement();
        TestConsole t(c.keys);
        runDialog(reassignFollowers, g, t);

        GameState expected = settlement();
        applyChanges(expected, c.move);
        expected.lastLoss = c.lastLoss;
        expected.choice = c.choice;
        expected.amount = c.amount;
        expected.plagueFear = c.plagueFear;
        EXPECT_EQ(fieldsOf(g), fieldsOf(expected));

        const std::string shown = t.shownLines();
        // The sizes are unsigned: on a shorter screen the subtraction below would wrap around and
        // substr would throw, so the test stops here first.
        ASSERT_GE(shown.size(), c.endOfScreen.size());
        EXPECT_EQ(shown.substr(shown.size() - c.endOfScreen.size()), c.endOfScreen);
    }
}

// The held value, not the typed 1E40, is what the target question prints. The 0 cancels before any
// count is tested.
TEST(ReassignFollowers, HugeCountIsShownAsFMax) {
    GameState g = settlement();
    TestConsole t("1\n1E40\n0\n");
    runDialog(reassignFollowers, g, t);
    EXPECT_EQ(g.amount, kFMax);
    const std::string shown = t.shownLines();
    EXPECT_NE(shown.find("change the  3.402823E+38\ncivilians to.\n"), std::string::npos);
}

// Seen from the whole program: the dialog ends at the turn-start upkeep, whose events screen
// and status screen show the moved followers without a turn having passed.
TEST(ReassignFollowers, TheTurnStartsAgainWithTheMovedFollowers) {
    // Three empty answers pass the title, the introduction and the first events screen; 2 opens
    // the dialog, and the next four answers move 100 civilians to the farmers. That makes eight
    // inputs, so the ninth is the events screen shown after the dialog.
    const std::string run = replay({ReplaySeed::Kind::kState, 12345}, "\n\n\n2\n1\n100\n2\n1\n\n");
    const std::size_t events = run.rfind("=== input 9 ");
    ASSERT_NE(events, std::string::npos);
    EXPECT_EQ(run.substr(events, run.find('\n', events) - events), "=== input 9 3 3");
    // 32 is the length of the expected text: 8 + 22 + 2 characters, line ends included.
    EXPECT_EQ(run.substr(run.find('\n', events) + 1, 32), "Events:\nEverything is normal.\n?\n");
    // The keys run out after the events screen is answered, so the screen recorded at the end of
    // input carries the status. Searching from the ninth input keeps earlier parts of the replay
    // out.
    const std::size_t status = run.find("=== eof", events);
    ASSERT_NE(status, std::string::npos);
    const std::string statusScreen = run.substr(status);
    // 250 civilians and 100 farmers still add up to the 350 followers, so the move changed the
    // occupations and not the total.
    for (const char* line : {"You have 250 civilians.", "You have 100 farmers.",
                             "You have 1400 food.", "You have 350 folowers."}) {
        EXPECT_NE(statusScreen.find(std::string(line) + "\n"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace numenhold
