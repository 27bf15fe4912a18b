/*
 * Keeps the C runtime from translating line ends or ending input at Ctrl+Z.
 */
#include "platform/standard_streams.hpp"

#include <fcntl.h>
#include <io.h>

#include <cstdio>

namespace numenhold {

void useBinaryStandardStreams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
}

}  // namespace numenhold
