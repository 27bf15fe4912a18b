// The library's names of the game's questions, and the public Question from the console's.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "console/question.hpp"
#include "library/questions.hpp"
#include "numenhold/numenhold.hpp"

namespace numenhold {
namespace {

// Indexed by the public Question; the console's QuestionId has kUnnamed first and then the same
// order.
constexpr std::array<std::string_view, kQuestionCount> kQuestionNames{{
    "title",
    "introduction",
    "events",
    "events_again",
    "main_menu",
    "reassign_from",
    "reassign_amount",
    "reassign_to",
    "reassign_confirm",
    "reassign_too_few",
    "reassign_too_many_doctors",
    "spell",
    "build_what",
    "build_amount",
    "build_too_little_wood",
    "quit",
    "game_over",
}};

// Each public question is the console's one place further on.
constexpr std::array<std::pair<Question, QuestionId>, kQuestionCount> kSameQuestion{{
    {Question::kTitle, QuestionId::kTitle},
    {Question::kIntroduction, QuestionId::kIntroduction},
    {Question::kEvents, QuestionId::kEvents},
    {Question::kEventsAgain, QuestionId::kEventsAgain},
    {Question::kMainMenu, QuestionId::kMainMenu},
    {Question::kReassignFrom, QuestionId::kReassignFrom},
    {Question::kReassignAmount, QuestionId::kReassignAmount},
    {Question::kReassignTo, QuestionId::kReassignTo},
    {Question::kReassignConfirm, QuestionId::kReassignConfirm},
    {Question::kReassignTooFew, QuestionId::kReassignTooFew},
    {Question::kReassignTooManyDoctors, QuestionId::kReassignTooManyDoctors},
    {Question::kSpell, QuestionId::kSpell},
    {Question::kBuildWhat, QuestionId::kBuildWhat},
    {Question::kBuildAmount, QuestionId::kBuildAmount},
    {Question::kBuildTooLittleWood, QuestionId::kBuildTooLittleWood},
    {Question::kQuit, QuestionId::kQuit},
    {Question::kGameOver, QuestionId::kGameOver},
}};

constexpr bool inStep() {
    int at = 0;
    for (const auto& [outer, inner] : kSameQuestion) {
        if (static_cast<int>(outer) != at || static_cast<int>(inner) != at + 1) {
            return false;
        }
        ++at;
    }
    return true;
}
static_assert(inStep());

}  // namespace

// Every question of the game is named: kUnnamed is only for questions asked outside it.
std::optional<Question> publicQuestion(QuestionId id) {
    if (id == QuestionId::kUnnamed) {
        return std::nullopt;
    }
    return static_cast<Question>(static_cast<int>(id) - 1);
}

std::string_view questionName(Question question) {
    return kQuestionNames.at(static_cast<std::size_t>(question));
}

}  // namespace numenhold
