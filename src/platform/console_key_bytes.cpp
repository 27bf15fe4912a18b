#include "platform/console_key_bytes.hpp"

#include <array>

#include "console/keys.hpp"

namespace numenhold {
namespace {

// The console's virtual-key codes that matter here.
constexpr std::uint16_t kKeyLeft = 0x25;
constexpr std::uint16_t kKeyEnter = 0x0D;
constexpr std::uint16_t kKeyBackspace = 0x08;
constexpr std::uint16_t kKeyEscape = 0x1B;
constexpr std::array<std::uint16_t, 14> kModifierKeys = {
    0x10, 0x11, 0x12,              // Shift, Ctrl, Alt
    0x14, 0x90, 0x91,              // Caps Lock, Num Lock, Scroll Lock
    0x5B, 0x5C,                    // the Windows keys
    0xA0, 0xA1, 0xA2, 0xA3, 0xA4,  // left and right Shift, Ctrl, Alt
    0xA5,
};

// Decodes to a key with no character (CSI, then its final byte).
constexpr std::string_view kKeyWithoutCharacter = "\x1b[~";
constexpr std::string_view kLeftArrow = "\x1b[D";
constexpr char32_t kReplacementCharacter = 0xFFFD;

bool isModifier(std::uint16_t virtualKey) {
    for (std::uint16_t modifier : kModifierKeys) {
        if (modifier == virtualKey) {
            return true;
        }
    }
    return false;
}

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

std::string utf8(char32_t code) {
    std::string bytes;
    const auto byte = [&bytes](char32_t value) { bytes += static_cast<char>(value); };
    if (code < 0x80) {
        byte(code);
    } else if (code < 0x800) {
        byte(0xC0 | (code >> 6));
        byte(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        byte(0xE0 | (code >> 12));
        byte(0x80 | ((code >> 6) & 0x3F));
        byte(0x80 | (code & 0x3F));
    } else {
        byte(0xF0 | (code >> 18));
        byte(0x80 | ((code >> 12) & 0x3F));
        byte(0x80 | ((code >> 6) & 0x3F));
        byte(0x80 | (code & 0x3F));
    }
    return bytes;
}

}  // namespace

std::string ConsoleKeyBytes::bytesOf(ConsoleKeyEvent key) {
    const char16_t waiting = highSurrogate_;
    highSurrogate_ = 0;
    // A first half whose second never came is a character of its own, shown like any other the
    // screen cannot show.
    std::string bytes = waiting != 0 && !isLowSurrogate(key.character) ? utf8(kReplacementCharacter)
                                                                       : std::string();

    if (key.virtualKey == kKeyLeft) {
        return bytes += kLeftArrow;
    }
    // Wine's console sends these three with no character.
    if (key.character == 0 && key.virtualKey == kKeyEnter) {
        return bytes += static_cast<char>(keyByte::kCarriageReturn);
    }
    if (key.character == 0 && key.virtualKey == kKeyBackspace) {
        return bytes += static_cast<char>(keyByte::kBackspace);
    }
    if (key.character == 0 && key.virtualKey == kKeyEscape) {
        return bytes += static_cast<char>(keyByte::kEscape);
    }
    if (key.character == 0) {
        return isModifier(key.virtualKey) ? bytes : bytes += kKeyWithoutCharacter;
    }
    if (isHighSurrogate(key.character)) {
        highSurrogate_ = key.character;
        return bytes;
    }
    if (isLowSurrogate(key.character)) {
        if (waiting == 0) {
            return bytes += utf8(kReplacementCharacter);
        }
        const char32_t code = 0x10000 + ((static_cast<char32_t>(waiting) - 0xD800) << 10) +
                              (static_cast<char32_t>(key.character) - 0xDC00);
        return bytes += utf8(code);
    }
    return bytes += utf8(key.character);
}

}  // namespace numenhold
