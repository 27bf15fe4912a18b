// Whole writes and reads on file descriptors, for the terminal, the plain stream and the tools.
// Every call is retried when a signal interrupts it, and a descriptor that someone else left
// non-blocking is waited on instead of being spun on. One implementation per system: posix/ and
// windows/.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace numenhold {

enum class WriteResult { kWritten, kAbandoned, kFailed };

// Writes all the bytes. When a signal interrupts the write (before any byte or after some),
// `abandon` is asked whether to give up (kAbandoned) instead of going on. kFailed: the descriptor
// cannot take them (a closed pipe or stream, a terminal that is gone).
WriteResult writeAll(int fd, std::string_view bytes, const std::function<bool()>& abandon);

struct ReadResult {
    enum class Kind { kByte, kEnd, kFailed };
    Kind kind;
    std::uint8_t byte = 0;
    // The errno of kFailed.
    int error = 0;
};

// Reads one byte, waiting as long as it takes; kEnd at the end of input.
ReadResult readOneByte(int fd);

// What a read of one byte that returned `got` gave: the byte, or the end (0); nothing for an
// error, which the system's errno tells.
inline std::optional<ReadResult> byteOrEnd(long long got, std::uint8_t byte) {
    if (got == 1) {
        return ReadResult{ReadResult::Kind::kByte, byte};
    }
    if (got == 0) {
        return ReadResult{ReadResult::Kind::kEnd};
    }
    return std::nullopt;
}

inline constexpr int kHangUpStatus = 128 + 1;
inline constexpr int kInputFailedStatus = 1;

// Reading the keys failed, and not because they came to an end. EIO is the terminal behind the
// input gone: the run ends as on SIGHUP. Any other error (the input is a directory, a descriptor
// that is not open, ...) means the input is broken, and a broken input must never be taken for the
// end of a script: the program entry gives the terminal back, names the error in one line on
// standard error and exits with kInputFailedStatus.
struct InputFailed {
    int error;

    bool terminalGone() const { return error == EIO; }
    std::string line() const {
        return std::string("numenhold: cannot read standard input: ") + std::strerror(error) + "\n";
    }
};

// How many bytes can be read from `fd` at once without waiting (0 when that is not known).
std::size_t bytesWaiting(int fd);

// Reads everything up to the end of input, or what came before a read failed.
std::string readAll(int fd);

// Waits until `input` has something to read (a byte, its end or an error) and returns true; or
// returns false as soon as `output` shows that nothing written to it can arrive any more (a pipe
// whose reader has gone, a terminal that hung up, a descriptor that is not open). Without this a
// game whose output went away would sit waiting for keys nobody will type.
bool waitForInput(int input, int output);

}  // namespace numenhold
