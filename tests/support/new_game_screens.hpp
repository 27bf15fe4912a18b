// The text of the first turn's status screen and main menu, as every display shows it.
#pragma once

namespace numenhold::testing {

inline constexpr const char* kFirstStatusAndMenu =
    "You have 350 civilians.\n"
    "You have 0 farmers.\n"
    "You have 0 doctors.\n"
    "You have 0 soldgers.\n"
    "You have 0 wood cuters\n"
    "You have 0 fire fighters\n"
    "You have 1400 food.\n"
    "You have 0 wood.\n"
    "You have 1000 tree's in your forest.\n"
    "You have 375 feilds.\n"
    "You have 375 houses.\n"
    "You have 0 energy.\n"
    "Your pepole have 50 happines.\n"
    "Your pepole have 50 belief\n"
    "Your pepole have 0 fear\n"
    "Your pepole have 0 fear of you\n"
    "You have 350 folowers.\n"
    "\n"
    "Input 1 to continue, input 2 to reasien the types of your folowers,\n"
    "input 3 to build somthing, input 4 to redisplay events, or input 5\n"
    "to quit OR restart.\n";

}  // namespace numenhold::testing
