/*
 * Feeds byte sequences to KeyDecoder and compares the keys that come out. decodeAll appends the
 * whole input before the first read, so a sequence that breaks off at the end of a row's bytes has
 * nothing more to wait for and must still yield its key.
 */
#include "console/keys.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/key_names.hpp"
#include "support/test_console.hpp"

namespace numenhold {
namespace {

using Kind = Key::Kind;

std::vector<Key> decodeAll(const std::string& bytes) {
    MemoryBytes source;
    source.append(bytes);
    KeyDecoder decoder(source);
    std::vector<Key> keys;
    while (const std::optional<Key> key = decoder.nextKey()) {
        keys.push_back(*key);
    }
    return keys;
}

using testing::backspace;
using testing::enter;
using testing::escape;
using testing::left;
using testing::noCharacter;
// The cast keeps '\xff' at 255 where char is signed.
constexpr Key ch(char c) {
    return {Kind::kCharacter, static_cast<std::uint8_t>(c)};
}

struct DecodeCase {
    std::string bytes;
    std::vector<Key> keys;
};

// The same table for a terminal and a stream of bytes: keys typed ahead of the game reach it
// with every CR turned into LF, and Ctrl+J sends LF.
TEST(KeyDecoder, Table) {
    // CR followed directly by LF is one Enter, but LF then CR is two, and a key between CR and LF
    // separates them. An Escape or CR inside an unfinished sequence ends it as one key without
    // character and is then decoded itself. The zero byte needs an explicit length, since a C
    // string would end before it.
    const DecodeCase cases[] = {
        {"\r", {enter}},
        {"\n", {enter}},
        {"\r\n", {enter}},
        {"\n\r", {enter, enter}},
        {"\r\r\n", {enter, enter}},
        {"\n\n\n5\n3\n", {enter, enter, enter, ch('5'), enter, ch('3'), enter}},
        {"\r\n\r\n", {enter, enter}},
        {"\r\x1b[A\n", {enter, noCharacter, enter}},
        {"\b\x7f", {backspace, backspace}},
        {"\x1b[D", {left}},
        {"\x1bOD", {left}},
        {"\x1b[1D", {noCharacter}},
        {"\x1b[A", {noCharacter}},
        {"\x1b[15~", {noCharacter}},
        {"\x1bOP", {noCharacter}},
        {"\x1b", {escape}},
        {"\x1bx", {escape, ch('x')}},
        {"\x1b\x1b[D", {escape, left}},
        {"\x1b[", {noCharacter}},
        {"\x1b[1;", {noCharacter}},
        {"\x1b[1\r", {noCharacter, enter}},
        {"\x1b[1\r\n", {noCharacter, enter}},
        {"\x1b[\x1b[D", {noCharacter, left}},
        {"a\x03\xff", {ch('a'), ch('\x03'), ch('\xff')}},
        {std::string("\0", 1), {ch('\0')}},
    };
    for (const DecodeCase& c : cases) {
        EXPECT_EQ(decodeAll(c.bytes), c.keys) << ::testing::PrintToString(c.bytes);
    }
}

}  // namespace
}  // namespace numenhold
