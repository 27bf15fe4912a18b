// The Windows console's key events as the bytes a terminal would send for the same keys, so that
// the one key decoder turns them into the game's keys exactly as it does for the terminal game:
// Enter is CR (and Ctrl+J LF), Backspace BS (Ctrl+Backspace DEL), Left arrow ESC [ D, Escape a
// lone ESC, every other key without a character a sequence that decodes to a key of code 0, and
// a character outside ASCII its UTF-8 bytes, each of which the screen shows as "?", as it shows
// the bytes a UTF-8 terminal sends. Keys that only modify others (Shift, Ctrl, Alt, the locks,
// the Windows keys) send nothing. Plain data here; the console front end reads the events.
#pragma once

#include <cstdint>
#include <string>

namespace numenhold {

// The parts of a key-down event that decide its bytes.
struct ConsoleKeyEvent {
    std::uint16_t virtualKey;
    // The UTF-16 unit the key types, 0 for none.
    char16_t character;
};

class ConsoleKeyBytes {
  public:
    // The bytes of one key press (a held key's repeats are presses of their own).
    std::string bytesOf(ConsoleKeyEvent key);

  private:
    // The first half of a character outside the Basic Multilingual Plane, waiting for its second.
    char16_t highSurrogate_ = 0;
};

}  // namespace numenhold
