// The page's side of the game in a browser: the calls between the game, compiled to WebAssembly,
// and the script of the page (page.js), which owns the terminal widget and the keys.
//
// Nothing here waits. The game is a program run that suspends at each question (see
// play/program_run.hpp), so the page calls into the module when keys arrive (numenhold_keys),
// the module takes them, draws the frame and returns, and the browser runs on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace numenhold::page {

// The generator state the page's address asks for (?state=N, for tests); nothing when it does
// not ask, and the game seeds from the time of day.
std::optional<std::uint32_t> requestedState();

// The next piece of key bytes the widget delivered (a typed key, a cursor key's sequence, a
// paste), in one call; nothing when none waits.
std::optional<std::string> nextPiece();

// Hands the widget the bytes that bring it up to date. `questions` counts the questions asked
// so far; `ended` is set for the last frame of a run, and the page then offers to play again.
void show(std::string_view bytes, std::uint64_t questions, bool ended);

}  // namespace numenhold::page
