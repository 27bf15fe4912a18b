#include "platform/descriptor_io.hpp"

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <unistd.h>

#include <cerrno>

namespace numenhold {
namespace {

enum class Direction { kRead, kWrite };

// select, not poll: the descriptor may be a terminal, which poll does not support everywhere
// (macOS).
void waitFor(int fd, Direction direction) {
    fd_set ready;
    FD_ZERO(&ready);
    FD_SET(fd, &ready);
    // Interrupted or not, the caller tries its read or write again.
    select(fd + 1, direction == Direction::kRead ? &ready : nullptr,
           direction == Direction::kWrite ? &ready : nullptr, nullptr, nullptr);
}

}  // namespace

WriteResult writeAll(int fd, std::string_view bytes, const std::function<bool()>& abandon) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
            // A blocking write stops short when a signal interrupts it after part of the bytes
            // went out: that is an interruption too.
            if (!bytes.empty() && abandon && abandon()) {
                return WriteResult::kAbandoned;
            }
            continue;
        }
        if (written < 0 && errno == EINTR) {
            if (abandon && abandon()) {
                return WriteResult::kAbandoned;
            }
            continue;
        }
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            waitFor(fd, Direction::kWrite);
            continue;
        }
        return WriteResult::kFailed;
    }
    return WriteResult::kWritten;
}

ReadResult readOneByte(int fd) {
    for (;;) {
        std::uint8_t byte = 0;
        const ssize_t got = read(fd, &byte, 1);
        if (const std::optional<ReadResult> result = byteOrEnd(got, byte)) {
            return *result;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            waitFor(fd, Direction::kRead);
            continue;
        }
        return {ReadResult::Kind::kFailed, 0, errno};
    }
}

std::size_t bytesWaiting(int fd) {
    int count = 0;
    if (ioctl(fd, FIONREAD, &count) != 0 || count < 0) {
        return 0;
    }
    return static_cast<std::size_t>(count);
}

std::string readAll(int fd) {
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got > 0) {
            bytes.append(buffer, static_cast<std::size_t>(got));
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            waitFor(fd, Direction::kRead);
        } else {
            return bytes;
        }
    }
}

bool waitForInput(int input, int output) {
    constexpr short kGone = POLLERR | POLLHUP | POLLNVAL;
    for (;;) {
        // Asking for no event on the output still reports its errors and hang-up.
        pollfd entries[2] = {{input, POLLIN, 0}, {output, 0, 0}};
        if (poll(entries, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return true;  // the read will tell
        }
        // Where poll does not support terminals (macOS) it reports one as not open: the wait is
        // then for the input alone, and an output that went away shows at the next write.
        const bool terminalRefused = ((entries[0].revents | entries[1].revents) & POLLNVAL) != 0 &&
                                     (isatty(input) == 1 || isatty(output) == 1);
        if (terminalRefused) {
            waitFor(input, Direction::kRead);
            return true;
        }
        if ((entries[1].revents & kGone) != 0) {
            return false;
        }
        if (entries[0].revents != 0) {
            return true;
        }
    }
}

}  // namespace numenhold
