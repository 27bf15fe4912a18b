// The keys of a screen the game holds for the whole run (a terminal, a Windows console), and the
// frames it draws on it: the drive loop reads the bytes and calls drawFrame after every key.
#pragma once

#include "console/keys.hpp"

namespace numenhold {

class ScreenKeys : public ByteSource {
  public:
    // Brings the screen up to date, after the game has taken a key (or started).
    virtual void drawFrame() = 0;
    // The last frame, at the end of the run: the screen stays and the cursor stands at the
    // console's cursor.
    virtual void presentLast() = 0;
};

}  // namespace numenhold
