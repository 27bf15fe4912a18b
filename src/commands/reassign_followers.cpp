// The reassignment dialog: which occupation to take followers from, how many, which occupation
// to give them to, a confirmation, and then the move or one of its two refusals. Every answer
// is kept in a GameState field (choice, amount, plagueFear, lastLoss) and tested as stored.
#include <array>

#include "commands/commands.hpp"
#include "commands/menu.hpp"

namespace numenhold {
namespace {

// An occupation as the dialog offers it: its lines in the two menus, its name and its count.
struct OccupationEntry {
    const char* sourceMenuLine;
    const char* targetMenuLine;  // differs from the source menu only for the wood cutters
    const char* name;            // the name used inside sentences
    float GameState::*count;
};

// Indexed by occupation number minus one.
constexpr std::array<OccupationEntry, 6> kOccupations{{
    {"1 Civilian", "1 Civilian", "civilians", &GameState::civilians},
    {"2 farmer", "2 farmer", "farmers", &GameState::farmers},
    {"3 Doctor", "3 Doctor", "doctors", &GameState::doctors},
    {"4 Soldiger", "4 Soldiger", "soldigers", &GameState::soldiers},
    {"5 Wood Cuter", "5 wood cuter", "wood cuter", &GameState::woodcutters},
    {"6 fire fighter", "6 fire fighter", "fire fighter", &GameState::firefighters},
}};

constexpr float kDoctorLimit = 99;

// The occupation an answer names, or nullptr: only the six whole numbers name one. An answer
// such as 2.5 passes the range tests and then names nothing, so its name is left out of every
// sentence and no count is taken from or given to it.
const OccupationEntry* occupationNamed(float answer) {
    for (std::size_t number = 1; number <= kOccupations.size(); ++number) {
        if (answer == static_cast<float>(number)) {
            return &kOccupations[number - 1];
        }
    }
    return nullptr;
}

void printName(Console& console, const OccupationEntry* occupation) {
    if (occupation != nullptr) {
        console.printText(occupation->name);
    }
}

}  // namespace

Task<> reassignFollowers(GameState& g, Console& console) {
    do {
        console.printLine("Input the number coresponding to the type of follower you you want");
        console.printLine("to change.");
        console.printLine("(Input 0 to cancel.)");
        g.choice = store(co_await askMenu(console, kOccupations, &OccupationEntry::sourceMenuLine,
                                          QuestionId::kReassignFrom));
        if (g.choice == 0) {
            co_return;
        }
    } while (g.choice < 1 || g.choice > 6);
    const OccupationEntry* source = occupationNamed(g.choice);

    do {
        console.printText("Input how many ");
        printName(console, source);
        console.printText(" you want to change.");
        console.endLine();
        console.printLine("(Input 0 to cancel.)");
        g.amount = store(co_await console.inputNumber(QuestionId::kReassignAmount));
        if (g.amount == 0) {
            co_return;
        }
    } while (g.amount < 0);

    do {
        console.printText("input the number corosponding to the type you want to change the ");
        console.printNumber(g.amount);
        console.endLine();
        printName(console, source);
        console.printText(" to.");
        console.endLine();
        console.printLine("(Input 0 to cancel.)");
        g.plagueFear = store(co_await askMenu(
            console, kOccupations, &OccupationEntry::targetMenuLine, QuestionId::kReassignTo));
    } while (g.plagueFear < 0 || g.plagueFear > 6);
    if (g.plagueFear == 0) {
        co_return;
    }
    const OccupationEntry* target = occupationNamed(g.plagueFear);

    // Printed in pieces: behind a name the long tail no longer fits on the line and moves down.
    console.printText("Make ");
    console.printNumber(g.amount);
    console.printText(" ");
    printName(console, source);
    console.printText(" into ");
    printName(console, target);
    console.printText(" correct? (input 2 for no. input any other number to continue.");
    console.endLine();
    g.lastLoss = store(co_await console.inputNumber(QuestionId::kReassignConfirm));
    if (g.lastLoss == 2) {
        co_return;
    }

    if (source != nullptr && g.amount > g.*source->count) {
        console.printText("(ERROR To few ");
        printName(console, source);
        console.printText(".)");
        console.endLine();
        g.lastLoss = store(co_await console.inputNumber(QuestionId::kReassignTooFew));
        co_return;
    }
    if (g.plagueFear == 3 && Extended{g.amount} + g.doctors > kDoctorLimit) {
        console.printLine("(ERROR You can't have more than 99 doctors.)");
        g.choice = store(co_await console.inputNumber(QuestionId::kReassignTooManyDoctors));
        co_return;
    }
    if (source != nullptr) {
        g.*source->count = store(Extended{g.*source->count} - g.amount);
    }
    if (target != nullptr) {
        g.*target->count = store(Extended{g.*target->count} + g.amount);
    }
}

}  // namespace numenhold
