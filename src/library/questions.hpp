// The library's own: the public Question of the console's QuestionId.
#pragma once

#include <optional>

#include "console/question.hpp"
#include "numenhold/numenhold.hpp"

namespace numenhold {

// Nothing for a question the game does not name.
std::optional<Question> publicQuestion(QuestionId id);

}  // namespace numenhold
