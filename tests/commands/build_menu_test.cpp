/*
 * Drives the build dialog with scripted answers and compares the screen it leaves and the whole
 * game state with what each row expects. The small text helpers rebuild the dialog's screens piece
 * by piece, so a row's expected screen reads as the sequence of questions and answers still
 * showing. Every run starts from the same hand-made settlement, and the expected state is that
 * settlement with the named changes and the stored answers put in.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/commands.hpp"
#include "commands/dialog_run.hpp"
#include "numerics/numbers.hpp"

namespace numenhold {
namespace {

using testing::applyChanges;
using testing::Changes;
using testing::fieldsOf;
using testing::runDialog;
using testing::TestConsole;

const std::string kMenu =
    "What do you want to build?\n"
    "1 house at a cost of 25 wood\n"
    "2 feild at a cost of 5 wood\n"
    "input 3 to go back\n";

// An empty answer leaves a bare question mark, without the blank that precedes typed text.
std::string answered(const std::string& answer) {
    return answer.empty() ? "?\n" : "? " + answer + "\n";
}

std::string howMany(const std::string& answer) {
    return "how many do you want to build?\n" + answered(answer);
}

std::string tooLittleWood(const std::string& acknowledgement) {
    return "To little wood\n" + answered(acknowledgement);
}

std::string backAtTheMenu() {
    return kMenu + answered("3");
}

// 375 houses and 375 fields are the base for the totals in the tables: 4 houses more make 379,
// 1000 fields fewer make -625.
GameState settlement(float wood) {
    GameState g;
    g.civilians = 350;
    g.houses = 375;
    g.fields = 375;
    g.wood = wood;
    return g;
}

// The fields choice and amount hold the last answers stored: after a refusal and a 3 at the menu,
// choice is 3 while amount keeps the refused count.
struct BuildCase {
    const char* what;
    float wood;
    std::string keys;
    Changes after;
    float choice;
    float amount;
    std::string screen;  // the screen once the dialog has ended
};

// A house costs 25 wood and a field 5, so 100 wood pays for exactly 4 houses or 20 fields, and 99
// for neither. A refusal waits for an answer that is not stored (the 8 in one row appears in no
// field) and then prints the menu below. Negative counts pass the wood test and pay back: -10
// houses add 250 wood.
TEST(BuildMenu, BuildsWhatTheWoodPaysForAndAsksAgainOtherwise) {
    const std::vector<BuildCase> cases = {
        {"go back at once", 100, "3\n", Changes{}, 3, 0, backAtTheMenu()},
        {"4 houses for exactly the wood", 100, "1\n4\n", Changes{.wood = 0, .houses = 379}, 1, 4,
         howMany("4")},
        {"4 houses, one wood short", 99, "1\n4\n\n3\n", Changes{}, 3, 4,
         howMany("4") + tooLittleWood("") + backAtTheMenu()},
        {"5 houses for the wood of 4", 100, "1\n5\n8\n3\n", Changes{}, 3, 5,
         howMany("5") + tooLittleWood("8") + backAtTheMenu()},
        {"20 fields for exactly the wood", 100, "2\n20\n", Changes{.wood = 0, .fields = 395}, 2, 20,
         howMany("20")},
        {"20 fields, one wood short", 99, "2\n20\n\n3\n", Changes{}, 3, 20,
         howMany("20") + tooLittleWood("") + backAtTheMenu()},
        {"no wood and nothing to build", 0, "1\n0\n", Changes{}, 1, 0, howMany("0")},
        {"2.5 houses", 62.5f, "1\n2.5\n", Changes{.wood = 0, .houses = 377.5f}, 1, 2.5f,
         howMany("2.5")},
        {"-10 houses pay wood back", 0, "1\n-10\n", Changes{.wood = 250, .houses = 365}, 1, -10,
         howMany("-10")},
        {"-1000 fields go below 0", 0, "2\n-1000\n", Changes{.wood = 5000, .fields = -625}, 2,
         -1000, howMany("-1000")},
        {"a huge number of houses is too expensive", kFMax, "1\n1E40\n\n3\n", Changes{}, 3, kFMax,
         howMany("1E40") + tooLittleWood("") + backAtTheMenu()},
        {"a huge negative number of houses saturates", 0, "1\n-1E40\n",
         Changes{.wood = kFMax, .houses = -kFMax}, 1, -kFMax, howMany("-1E40")},
        {"a huge negative number of fields saturates", 0, "2\n-1E40\n",
         Changes{.wood = kFMax, .fields = -kFMax}, 2, -kFMax, howMany("-1E40")},
        // 671088.75 x 25 is 16777218.75, which single precision would round to 16777218.
        {"the price is compared exactly", 16777218, "1\n671088.75\n\n3\n", Changes{}, 3, 671088.75f,
         howMany("671088.75") + tooLittleWood("") + backAtTheMenu()},
        {"the price is paid exactly", 16777220, "1\n671088.75\n",
         Changes{.wood = 1.25f, .houses = 671463.75f}, 1, 671088.75f, howMany("671088.75")},
        {"a refusal, then a build", 100, "1\n5\n\n1\n4\n", Changes{.wood = 0, .houses = 379}, 1, 4,
         howMany("4")},
        {"each pass clears the screen once", 99, "1\n4\n\n2\n20\n\n3\n", Changes{}, 3, 20,
         howMany("20") + tooLittleWood("") + backAtTheMenu()},
    };
    for (const BuildCase& c : cases) {
        SCOPED_TRACE(c.what);
        GameState g = settlement(c.wood);
        TestConsole t(c.keys);
        runDialog(buildMenu, g, t);
        EXPECT_EQ(t.shownLines(), c.screen);

        // Starting from the same settlement makes the comparison cover the fields a row doesn't
        // name, so a stray change fails too.
        GameState expected = settlement(c.wood);
        applyChanges(expected, c.after);
        expected.choice = c.choice;
        expected.amount = c.amount;
        EXPECT_EQ(fieldsOf(g), fieldsOf(expected));
    }
}

// The count of -40 would pass any wood test, so a wrongly accepted choice would show: as houses it
// would raise wood from 1000 to 2000. Instead the menu returns with no refusal, and 1.5 is not
// rounded to a valid choice.
TEST(BuildMenu, AnAnswerThatNamesNothingStillAsksHowManyAndChangesNothing) {
    for (const std::string answer : {"7", "0", "4", "-1", "1.5", "1E40"}) {
        SCOPED_TRACE(answer);
        GameState g = settlement(1000);
        TestConsole t(answer + "\n-40\n3\n");
        runDialog(buildMenu, g, t);
        EXPECT_EQ(t.shownLines(), howMany("-40") + backAtTheMenu());
        GameState expected = settlement(1000);
        expected.choice = 3;
        expected.amount = -40;
        EXPECT_EQ(fieldsOf(g), fieldsOf(expected));
    }
}

// Going back at once leaves the earlier lines in place, since the screen is cleared after a choice
// to build, not before the menu.
TEST(BuildMenu, FirstMenuIsPrintedBelowWhatIsShown) {
    GameState g = settlement(100);
    TestConsole t("3\n");
    t.console.printLine("to quit OR restart.");
    t.console.printLine("? 3");
    runDialog(buildMenu, g, t);
    EXPECT_EQ(t.shownLines(), "to quit OR restart.\n? 3\n" + backAtTheMenu());
}

}  // namespace
}  // namespace numenhold
