// Standard input and output as bytes. The Windows C runtime opens them in text mode, which
// writes every LF as CR LF and reads Ctrl+Z as the end of the input: the game, the replay tool
// and the soak must read and write the same bytes on every system, so they switch both streams
// to binary mode before their first read or write. Elsewhere the streams are bytes already.
#pragma once

namespace numenhold {

// The standard streams' descriptors, the same on every system.
inline constexpr int kStandardInput = 0;
inline constexpr int kStandardOutput = 1;
inline constexpr int kStandardError = 2;

void useBinaryStandardStreams();

}  // namespace numenhold
