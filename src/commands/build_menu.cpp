// The building dialog: houses at 25 wood and fields at 5 wood, as many as the player asks for.
// It loops until the player goes back or one build is carried out. Any amount is taken as
// typed: zero, negative (which pays wood back) or fractional.
#include "commands/commands.hpp"

namespace numenhold {
namespace {

constexpr float kHouse = 1;
constexpr float kField = 2;
constexpr float kGoBack = 3;
constexpr Extended kHousePrice = 25;
constexpr Extended kFieldPrice = 5;

}  // namespace

Task<> buildMenu(GameState& g, Console& console) {
    for (;;) {
        console.printLine("What do you want to build?");
        console.printLine("1 house at a cost of 25 wood");
        console.printLine("2 feild at a cost of 5 wood");
        console.printLine("input 3 to go back");
        g.choice = store(co_await console.inputNumber(QuestionId::kBuildWhat));
        if (g.choice == kGoBack) {
            co_return;
        }

        // Every other answer, also one that names nothing to build, is asked how many.
        console.clearScreen();
        console.printLine("how many do you want to build?");
        g.amount = store(co_await console.inputNumber(QuestionId::kBuildAmount));

        if ((g.choice == kHouse && g.amount * kHousePrice > g.wood) ||
            (g.choice == kField && g.amount * kFieldPrice > g.wood)) {
            console.printLine("To little wood");
            g.choice = store(co_await console.inputNumber(QuestionId::kBuildTooLittleWood));
            continue;
        }
        if (g.choice == kHouse) {
            g.houses = store(Extended{g.amount} + g.houses);
            g.wood = store(Extended{g.wood} - g.amount * kHousePrice);
        }
        if (g.choice == kField) {
            g.fields = store(Extended{g.amount} + g.fields);
            g.wood = store(Extended{g.wood} - g.amount * kFieldPrice);
        }
        if (g.choice == kHouse || g.choice == kField) {
            co_return;
        }
    }
}

}  // namespace numenhold
