#include "platform/plain_stream.hpp"

#include "platform/descriptor_io.hpp"

namespace numenhold {
namespace {

// A long run of output without a question (a line of input far beyond any answer, say) is sent
// in pieces rather than held.
constexpr std::size_t kFlushSize = 4096;

}  // namespace

void DescriptorSink::append(std::string_view bytes) {
    pending_ += bytes;
    if (pending_.size() >= kFlushSize) {
        flush();
    }
}

void DescriptorSink::flush() {
    const std::string bytes = std::move(pending_);
    pending_.clear();
    if (writeAll(fd_, bytes, nullptr) != WriteResult::kWritten) {
        throw OutputClosed{};
    }
}

void PlainStream::screenCleared(const Screen&) {
    sink_.append("\f\n");
}

void PlainStream::lineFinished(const Screen& screen, int row) {
    sink_.append(screen.rowText(row));
    sink_.append("\n");
}

void PlainStream::finish(const Screen& screen) {
    if (!screen.lineFull()) {
        const std::string line = screen.rowText(screen.cursorRow());
        if (!line.empty()) {
            sink_.append(line);
            sink_.append("\n");
        }
    }
    sink_.flush();
}

std::optional<std::uint8_t> StreamBytes::readByte() {
    if (ended_) {
        return std::nullopt;
    }
    // Bytes known to be there (a long paste, a file) are read without a wait for each.
    if (knownWaiting_ == 0) {
        if (!waitForInput(fd_, output_)) {
            throw OutputClosed{};
        }
        knownWaiting_ = bytesWaiting(fd_);
    }
    const ReadResult result = readOneByte(fd_);
    if (knownWaiting_ > 0) {
        --knownWaiting_;
    }
    if (result.kind == ReadResult::Kind::kFailed) {
        throw InputFailed{result.error};
    }
    if (result.kind == ReadResult::Kind::kEnd) {
        // The end is kept, so that a terminal's end-of-file key is not read past.
        ended_ = true;
        return std::nullopt;
    }
    return result.byte;
}

}  // namespace numenhold
