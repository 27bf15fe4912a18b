#include "platform/standard_streams.hpp"

namespace numenhold {

// A POSIX stream has no text mode: nothing to switch.
void useBinaryStandardStreams() {}

}  // namespace numenhold
