#include "platform/descriptor_io.hpp"

#include <io.h>

#include <algorithm>
#include <cerrno>
#include <climits>

namespace numenhold {

// The C runtime's descriptors, in binary mode (see standard_streams.hpp). Windows has no signals
// that interrupt a call and no descriptor left non-blocking by someone else: a call that fails
// has failed.

WriteResult writeAll(int fd, std::string_view bytes, const std::function<bool()>&) {
    while (!bytes.empty()) {
        const auto chunk = static_cast<unsigned>(std::min<std::size_t>(bytes.size(), INT_MAX));
        const int written = _write(fd, bytes.data(), chunk);
        if (written <= 0) {
            return WriteResult::kFailed;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return WriteResult::kWritten;
}

ReadResult readOneByte(int fd) {
    std::uint8_t byte = 0;
    const int got = _read(fd, &byte, 1);
    if (const std::optional<ReadResult> result = byteOrEnd(got, byte)) {
        return *result;
    }
    return {ReadResult::Kind::kFailed, 0, errno};
}

// Nothing tells how much a console or pipe holds without a wait: the bytes are read one by one.
std::size_t bytesWaiting(int) {
    return 0;
}

std::string readAll(int fd) {
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const int got = _read(fd, buffer, sizeof buffer);
        if (got <= 0) {
            return bytes;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

// A pipe cannot be waited on together with its reader's going away: the read simply waits, and
// an output that went away shows at the next write, which ends the run.
bool waitForInput(int, int) {
    return true;
}

}  // namespace numenhold
