// The page's side of the game in a browser: the calls between the game, compiled to WebAssembly,
// and the script of the page (page.js), which owns the terminal widget and the keys.
//
// Waiting for a key. The core blocks in inputNumber until a key comes; a page must never block,
// or it would draw nothing and take no keys. Of the two ways to serve that wait, the game uses
// Emscripten's Asyncify: the wait for a key is a JavaScript promise, and while it is pending the
// WebAssembly stack is put aside and the browser runs on. The other way, the core in a Web
// Worker blocked on Atomics.wait over a SharedArrayBuffer, needs the page to be cross-origin
// isolated (two response headers that a plain static file host does not send) and a second
// thread; Asyncify needs neither, so the page runs from any static host and even on one thread.
// The price is a larger and somewhat slower WebAssembly module, which the game can afford.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace numenhold::page {

// The generator state the page's address asks for (?state=N, for tests); nothing when it does
// not ask, and the game seeds from the time of day.
std::optional<std::uint32_t> requestedState();

// The next key byte when one is already waiting; nothing otherwise. Never waits.
std::optional<std::uint8_t> queuedByte();
// The next byte of the key being read, when the widget delivered it together with the bytes
// before it (a cursor key arrives as one piece, ESC [ D); nothing otherwise. Never waits.
std::optional<std::uint8_t> followingByte();
// Waits, letting the browser run, until a key byte comes.
std::uint8_t awaitByte();

// Hands the widget the bytes that bring it up to date. `questions` counts the questions asked
// so far; `ended` is set for the last frame of a run.
void show(std::string_view bytes, int questions, bool ended);

// Waits, letting the browser run, until the player asks to play again.
void awaitPlayAgain();

}  // namespace numenhold::page
