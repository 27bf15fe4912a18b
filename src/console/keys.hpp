// Keys, and the one decoder that turns input bytes into them: for the terminal, for a plain
// stream of bytes and for the replay tool alike.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace numenhold {

struct Key {
    // A byte wide, so that a key is two bytes wherever keys are kept (the library's record).
    enum class Kind : std::uint8_t { kEnter, kBackspace, kLeft, kEscape, kCharacter };
    Kind kind;
    // For kCharacter: the code stored and echoed; 0 for a key that produces no character (a
    // function key, a cursor key other than Left).
    std::uint8_t code = 0;

    friend bool operator==(const Key&, const Key&) = default;
};

// The bytes the decoder knows keys by, as a terminal sends them (and as the Windows console's key
// events are turned into, platform/console_key_bytes.hpp).
namespace keyByte {
inline constexpr std::uint8_t kLineFeed = 10;
inline constexpr std::uint8_t kCarriageReturn = 13;
inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kDelete = 127;
inline constexpr std::uint8_t kEscape = 27;
}  // namespace keyByte

// Where the decoder's bytes come from.
class ByteSource {
  public:
    virtual ~ByteSource() = default;
    // The next byte; nothing at the end of input.
    virtual std::optional<std::uint8_t> readByte() = 0;
    // The next byte if one follows an Escape soon enough to be part of a sequence (a terminal
    // waits 50 ms; a stream of bytes simply reads on); nothing at the end of input or after
    // the wait.
    virtual std::optional<std::uint8_t> readFollowingByte() = 0;
};

// One burst of bytes that the caller holds, as a stream whose end is the burst's end: for the
// runs that are handed their input a burst at a time (the library, the page).
class BurstBytes : public ByteSource {
  public:
    void set(std::string_view bytes) {
        bytes_ = bytes;
        at_ = 0;
    }
    std::optional<std::uint8_t> readByte() override {
        if (at_ >= bytes_.size()) {
            return std::nullopt;
        }
        return static_cast<std::uint8_t>(bytes_[at_++]);
    }
    std::optional<std::uint8_t> readFollowingByte() override { return readByte(); }

  protected:
    // The same bytes and more, where they now are: the place read up to stays.
    void extend(std::string_view bytes) { bytes_ = bytes; }

  private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

// Bytes held in memory, as a stream that can be added to: for the replay tool and the tests.
class MemoryBytes : public BurstBytes {
  public:
    explicit MemoryBytes(std::string_view bytes = {}) : held_(bytes) { extend(held_); }
    // The stream reads its own bytes: a copy would read another's.
    MemoryBytes(const MemoryBytes&) = delete;
    MemoryBytes& operator=(const MemoryBytes&) = delete;
    void append(std::string_view bytes) {
        held_ += bytes;
        extend(held_);
    }

  private:
    std::string held_;
};

// Where a front end reads its keys from, to hand them to the game.
class KeySource {
  public:
    virtual ~KeySource() = default;
    // The next key; nothing when the input has ended.
    virtual std::optional<Key> nextKey() = 0;
};

// CR and LF are both Enter, and a CR LF pair is one Enter: in a terminal too, where keys typed
// before the game took the terminal arrive with every CR already turned into LF by the terminal
// driver, and Ctrl+J sends LF.
class KeyDecoder : public KeySource {
  public:
    explicit KeyDecoder(ByteSource& bytes) : bytes_(&bytes) {}

    std::optional<Key> nextKey() override;
    // The bytes to decode from now on: a program run's one decoder reads whatever its front end
    // hands it (a burst, or a source that waits), and what it carries goes on across them.
    void readFrom(ByteSource& bytes) { bytes_ = &bytes; }

    // Whether the last byte decoded was a CR, so that an LF next is no key of its own: all a
    // decoder carries from one burst of bytes to the next (what it holds besides is used up
    // before it reports the end of its bytes).
    bool afterCarriageReturn() const { return lastWasCarriageReturn_; }
    void setAfterCarriageReturn(bool after) { lastWasCarriageReturn_ = after; }

  private:
    std::optional<std::uint8_t> nextByte();
    std::optional<std::uint8_t> nextFollowingByte();
    Key decodeEscape();
    Key finishSequence();

    ByteSource* bytes_;
    // A byte that ended a sequence early; it is decoded afresh as the next key.
    std::optional<std::uint8_t> pending_;
    bool lastWasCarriageReturn_ = false;
};

}  // namespace numenhold
