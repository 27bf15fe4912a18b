#include "console/keys.hpp"

namespace numenhold {
namespace {

using keyByte::kBackspace;
using keyByte::kCarriageReturn;
using keyByte::kDelete;
using keyByte::kEscape;
using keyByte::kLineFeed;

constexpr Key noCharacterKey() {
    return {Key::Kind::kCharacter, 0};
}

bool isParameterOrIntermediate(std::uint8_t byte) {
    return byte >= 0x20 && byte <= 0x3F;
}
bool isFinal(std::uint8_t byte) {
    return byte >= 0x40 && byte <= 0x7E;
}

}  // namespace

std::optional<std::uint8_t> KeyDecoder::nextByte() {
    if (pending_) {
        const std::uint8_t byte = *pending_;
        pending_.reset();
        return byte;
    }
    return bytes_->readByte();
}

std::optional<std::uint8_t> KeyDecoder::nextFollowingByte() {
    if (pending_) {
        return nextByte();
    }
    return bytes_->readFollowingByte();
}

std::optional<Key> KeyDecoder::nextKey() {
    for (;;) {
        const std::optional<std::uint8_t> byte = nextByte();
        if (!byte) {
            return std::nullopt;
        }
        const bool afterCarriageReturn = lastWasCarriageReturn_;
        lastWasCarriageReturn_ = *byte == kCarriageReturn;
        switch (*byte) {
            case kCarriageReturn:
                return Key{Key::Kind::kEnter};
            case kLineFeed:
                if (afterCarriageReturn) {
                    continue;  // the LF of a CR LF pair: the CR was the Enter
                }
                return Key{Key::Kind::kEnter};
            case kBackspace:
            case kDelete:
                return Key{Key::Kind::kBackspace};
            case kEscape:
                return decodeEscape();
            default:
                return Key{Key::Kind::kCharacter, *byte};
        }
    }
}

Key KeyDecoder::decodeEscape() {
    const std::optional<std::uint8_t> next = nextFollowingByte();
    if (next && (*next == '[' || *next == 'O')) {
        return finishSequence();
    }
    if (next) {
        pending_ = next;
    }
    return Key{Key::Kind::kEscape};
}

// Reads the rest of an ESC [ or ESC O sequence: parameter and intermediate bytes, then one final
// byte. Only ESC [ D and ESC O D, with nothing between, are the Left arrow. A byte that cannot
// belong to a sequence, or the end of input, ends it early as a key with no character.
Key KeyDecoder::finishSequence() {
    bool bare = true;
    for (;;) {
        const std::optional<std::uint8_t> byte = nextFollowingByte();
        if (!byte) {
            return noCharacterKey();
        }
        if (isFinal(*byte)) {
            return bare && *byte == 'D' ? Key{Key::Kind::kLeft} : noCharacterKey();
        }
        if (!isParameterOrIntermediate(*byte)) {
            pending_ = byte;
            return noCharacterKey();
        }
        bare = false;
    }
}

}  // namespace numenhold
