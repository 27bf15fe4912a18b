// Layer console: the names of the game's questions.
//
// Each question the game asks carries a name, so that a program driving the game (a bot, the
// library) can tell which one waits without reading the screen. The name changes nothing the
// player sees.
#pragma once

#include <cstdint>

namespace numenhold {

enum class QuestionId : std::uint8_t {
    kUnnamed,  // a question asked outside the game (the console's own tests)
    kTitle,
    kIntroduction,
    kEvents,       // the events screen that opens every turn
    kEventsAgain,  // the events shown again from the main menu (answer 4)
    kMainMenu,
    kReassignFrom,
    kReassignAmount,
    kReassignTo,
    kReassignConfirm,
    kReassignTooFew,
    kReassignTooManyDoctors,
    kSpell,
    kBuildWhat,
    kBuildAmount,
    kBuildTooLittleWood,
    kQuit,
    kGameOver,
};

}  // namespace numenhold
