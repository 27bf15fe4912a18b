// numenhold-replay: plays one program run from a fixed seed with keys from standard input and
// prints the screen at every question and at the end.
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "numenhold/vocabulary.hpp"  // kLastTick
#include "platform/descriptor_io.hpp"
#include "platform/standard_streams.hpp"
#include "replay.hpp"

namespace {

std::string usage() {
    return "usage: numenhold-replay --state S | --ticks T   (0 <= S <= 4294967295, 0 <= T <= " +
           std::to_string(numenhold::kLastTick) + ")\n";
}

// Takes digits only, since from_chars accepts no sign or leading blank here, and leaves value
// untouched on failure. The limit must itself fit in 32 bits, or the final cast would drop high
// bits.
bool parseDecimal(std::string_view text, std::uint64_t limit, std::uint32_t& value) {
    // Ten digits reach 4294967295, and even 9999999999 cannot overflow the 64-bit parse; leading
    // zeros count toward the ten.
    if (text.empty() || text.size() > 10) {
        return false;
    }
    std::uint64_t parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // For 12x the parse succeeds with 12 but stops before the x, so the end must be checked too.
    if (error != std::errc{} || end != text.data() + text.size() || parsed > limit) {
        return false;
    }
    value = static_cast<std::uint32_t>(parsed);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    numenhold::Seed seed{};
    bool ok = argc == 3;
    if (ok) {
        const std::string_view option = argv[1];
        if (option == "--state") {
            seed.kind = numenhold::Seed::Kind::kState;
            ok = parseDecimal(argv[2], 4294967295u, seed.value);
        } else if (option == "--ticks") {
            seed.kind = numenhold::Seed::Kind::kTicks;
            ok = parseDecimal(argv[2], numenhold::kLastTick, seed.value);
        } else {
            ok = false;
        }
    }
    if (!ok) {
        std::fputs(usage().c_str(), stderr);
        return 2;
    }
    numenhold::useBinaryStandardStreams();
    const std::string keys = numenhold::readAll(STDIN_FILENO);
    // The whole run is played before anything is written, and its ending does not reach the exit
    // status: an error report also gives 0.
    numenhold::writeAll(STDOUT_FILENO, numenhold::replay(seed, keys), nullptr);
    return 0;
}
