#include "platform/console_key_bytes.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys.hpp"
#include "support/key_names.hpp"

namespace numenhold {
namespace {

using Kind = Key::Kind;

// The console front end hands the decoder one event's bytes at a time: an Escape's following
// bytes are only those of its own event, so a lone Escape needs no wait.
std::vector<Key> keysOf(const std::vector<ConsoleKeyEvent>& events) {
    ConsoleKeyBytes translate;
    std::vector<Key> keys;
    for (const ConsoleKeyEvent& event : events) {
        MemoryBytes bytes(translate.bytesOf(event));
        KeyDecoder decoder(bytes);
        while (const std::optional<Key> key = decoder.nextKey()) {
            keys.push_back(*key);
        }
    }
    return keys;
}

using testing::backspace;
using testing::enter;
using testing::escape;
using testing::left;
using testing::noCharacter;
constexpr Key code(int value) {
    return {Kind::kCharacter, static_cast<std::uint8_t>(value)};
}

struct EventCase {
    const char* what;
    std::vector<ConsoleKeyEvent> events;
    std::vector<Key> keys;
};

// Virtual keys: Enter 0x0D, Backspace 0x08, Escape 0x1B, Left 0x25, Up 0x26, F1 0x70, Shift 0x10,
// Ctrl 0x11, Alt 0x12, Caps Lock 0x14, left Windows key 0x5B; letters their capitals.
const std::vector<EventCase> kCases = {
    {"digits and a point",
     {{'1', u'1'}, {0xBE, u'.'}, {'E', u'e'}},
     {code('1'), code('.'), code('e')}},
    {"Enter", {{0x0D, u'\r'}}, {enter}},
    {"Ctrl+J is Enter, as in a terminal", {{'J', u'\n'}}, {enter}},
    {"Enter twice is two answers", {{0x0D, u'\r'}, {0x0D, u'\r'}}, {enter, enter}},
    {"Backspace", {{0x08, u'\b'}}, {backspace}},
    {"Ctrl+Backspace sends DEL, also Backspace", {{0x08, u'\x7f'}}, {backspace}},
    {"Left arrow", {{0x25, 0}}, {left}},
    {"Enter, Backspace and Escape without their characters, as Wine sends them",
     {{0x0D, 0}, {0x08, 0}, {0x1B, 0}},
     {enter, backspace, escape}},
    {"Escape alone, however fast the next key",
     {{0x1B, u'\x1b'}, {0xDB, u'['}, {'D', u'D'}},
     {escape, code('['), code('D')}},
    {"other keys without a character",
     {{0x26, 0}, {0x70, 0}, {0x2E, 0}},
     {noCharacter, noCharacter, noCharacter}},
    {"modifiers and locks send nothing",
     {{0x10, 0}, {0x11, 0}, {0x12, 0}, {0x14, 0}, {0x5B, 0}, {'A', u'A'}},
     {code('A')}},
    {"control characters are characters", {{'C', u'\x03'}, {'Z', u'\x1a'}}, {code(3), code(26)}},
    {"e acute as a UTF-8 terminal sends it", {{0xDE, u'\u00e9'}}, {code(0xC3), code(0xA9)}},
    {"the euro sign", {{'E', u'\u20ac'}}, {code(0xE2), code(0x82), code(0xAC)}},
    {"a character in two halves",
     {{0, u'\xd83d'}, {0, u'\xde00'}},
     {code(0xF0), code(0x9F), code(0x98), code(0x80)}},
    {"a first half alone, then a digit",
     {{0, u'\xd83d'}, {'1', u'1'}},
     {code(0xEF), code(0xBF), code(0xBD), code('1')}},
    {"a second half alone", {{0, u'\xde00'}}, {code(0xEF), code(0xBF), code(0xBD)}},
};

TEST(ConsoleKeyBytes, KeysDecodeAsTheTerminalGameDecodesTheSameKeys) {
    for (const EventCase& c : kCases) {
        EXPECT_EQ(keysOf(c.events), c.keys) << c.what;
    }
}

}  // namespace
}  // namespace numenhold
