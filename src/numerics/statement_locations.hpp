// The location numbers an arithmetic error report names: one fixed number for each statement
// of the game that can fail, so that a report always points at the same statement.
#pragma once

namespace numenhold::statementLocation {

// The plague outbreak threshold: the followers in whole hundreds, then the doctors per hundred.
inline constexpr int kFollowerHundreds = 1;
inline constexpr int kDoctorsPerHundred = 2;

// Turning a number into text for the screen, which only a value that is not finite fails.
inline constexpr int kNumberToText = 3;

}  // namespace numenhold::statementLocation
