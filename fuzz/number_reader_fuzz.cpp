// The number reader on arbitrary bytes: it never fails, never gives anything but a number, and
// whatever it gives is finite once stored. A leading "-" before a number only flips its sign.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "numerics/number_reader.hpp"
#include "numerics/numbers.hpp"

namespace {

using numenhold::Extended;

void require(bool holds) {
    if (!holds) {
        std::abort();
    }
}

bool startsANumber(std::string_view text) {
    return !text.empty() && ((text[0] >= '0' && text[0] <= '9') || text[0] == '.');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const Extended value = numenhold::readNumber(line);
    require(!numenhold::isNaN(value));
    require(std::isfinite(numenhold::store(value)));

    if (startsANumber(line)) {
        // Appended to the sign, not the sign put in front: GCC 12 at -O3 sees an overlap in
        // the latter that cannot happen (-Wrestrict).
        std::string minusLine("-");
        minusLine += line;
        const Extended negated = numenhold::readNumber(minusLine);
        require(negated == -value && numenhold::signBit(negated) != numenhold::signBit(value));
    }
    return 0;
}
