// The game on plain byte streams, for when standard input or standard output is not a terminal:
// keys come from the bytes of the input, and the screen goes out as a stream of lines (each
// finished line once, the typed answer after its prompt, a form-feed line at each clear screen),
// with no escape sequences. The console model still decides where every line breaks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/keys.hpp"
#include "console/screen.hpp"

namespace numenhold {

// The output went away (a closed pipe, a closed or failing stream): the run ends quietly.
struct OutputClosed {};

// Where the stream of lines goes. Bytes are collected and sent by flush.
class LineSink {
  public:
    virtual ~LineSink() = default;
    virtual void append(std::string_view bytes) = 0;
    // Sends what was collected; throws OutputClosed when the output cannot take it.
    virtual void flush() = 0;
};

// A sink on a file descriptor.
class DescriptorSink : public LineSink {
  public:
    explicit DescriptorSink(int fd) : fd_(fd) {}
    void append(std::string_view bytes) override;
    void flush() override;

  private:
    int fd_;
    std::string pending_;
};

class PlainStream : public Display {
  public:
    explicit PlainStream(LineSink& sink) : sink_(sink) {}

    void cellChanged(const Screen&, int, int) override {}
    void windowScrolled(const Screen&) override {}
    void screenCleared(const Screen&) override;
    void lineFinished(const Screen& screen, int row) override;
    void questionAsked(const Screen&) override {}

    // At the end of the run: the cursor's line if it holds anything (an error report has no
    // line end, an unanswered prompt was never finished), then everything is sent.
    void finish(const Screen& screen);

  private:
    LineSink& sink_;
};

// Bytes from a file descriptor, one read each, so that nothing past the game's last key is
// taken from the input. The drive loop sends what was written after every key (the sink's
// flush), since the next read may wait for someone who wants to see it. While it waits, the output
// descriptor is watched: when its reader goes away (`numenhold | head -1` with keys from the
// terminal) the run ends with OutputClosed instead of waiting for keys. A read that fails throws
// InputFailed.
class StreamBytes : public ByteSource {
  public:
    StreamBytes(int fd, int output) : fd_(fd), output_(output) {}
    std::optional<std::uint8_t> readByte() override;
    // A stream has no typing speed: the bytes of a sequence are simply read on.
    std::optional<std::uint8_t> readFollowingByte() override { return readByte(); }

  private:
    int fd_;
    int output_;
    bool ended_ = false;
    // Bytes the input holds that the game has not read yet, as far as known.
    std::size_t knownWaiting_ = 0;
};

}  // namespace numenhold
