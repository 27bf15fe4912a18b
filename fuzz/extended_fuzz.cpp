// The software extended type against the x87, on operands the fuzzer chooses: the first byte
// picks the operation, then two 80-bit operands (10 bytes each, made valid encodings), or, for
// the decimal conversion, 8 bytes of digits (taken modulo 10^18) and 2 of a power of ten. Any
// difference in the result's bits aborts. Only where long double is the x87 format.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "numerics/decimal_conversion.hpp"
#include "numerics/soft_extended.hpp"

namespace {

using numenhold::SoftExtended;
using numenhold::X87Bits;

static_assert(std::numeric_limits<long double>::digits == 64, "needs the x87 long double");

void require(bool holds) {
    if (!holds) {
        std::abort();
    }
}

// The bytes as an x87 value; the integer bit made what the exponent requires, since the x87
// takes the other encodings (unnormals, pseudo-infinities) as invalid operands.
X87Bits operandBits(const std::uint8_t* bytes) {
    X87Bits bits;
    std::memcpy(&bits.significand, bytes, 8);
    std::memcpy(&bits.signAndExponent, bytes + 8, 2);
    const std::uint64_t integerBit = std::uint64_t{1} << 63;
    if ((bits.signAndExponent & 0x7FFF) == 0) {
        bits.significand &= ~integerBit;
    } else {
        bits.significand |= integerBit;
    }
    return bits;
}

long double nativeOf(const X87Bits& bits) {
    long double value = 0;
    std::memcpy(&value, &bits.significand, 8);
    std::memcpy(reinterpret_cast<char*>(&value) + 8, &bits.signAndExponent, 2);
    return value;
}

void requireSame(long double native, const SoftExtended& soft) {
    if (std::isnan(native)) {
        require(soft.isNaN());
        return;
    }
    X87Bits bits;
    std::memcpy(&bits.significand, &native, 8);
    std::memcpy(&bits.signAndExponent, reinterpret_cast<const char*>(&native) + 8, 2);
    require(bits == soft.toX87Bits());
}

void compareDecimal(const std::uint8_t* bytes) {
    std::uint64_t digits;
    std::int16_t power;
    std::memcpy(&digits, bytes, 8);
    std::memcpy(&power, bytes + 8, 2);
    digits %= 1'000'000'000'000'000'000ull;
    power = static_cast<std::int16_t>(power % 5000);
    const std::string text = std::to_string(digits) + "e" + std::to_string(power);
    requireSame(std::strtold(text.c_str(), nullptr),
                numenhold::decimalToSoftExtended(false, digits, power));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 21) {
        return 0;
    }
    const long double a = nativeOf(operandBits(data + 1));
    const long double b = nativeOf(operandBits(data + 11));
    const SoftExtended sa(a), sb(b);
    requireSame(a, sa);
    switch (data[0] % 10) {
        case 0:
            requireSame(a + b, sa + sb);
            break;
        case 1:
            requireSame(a - b, sa - sb);
            break;
        case 2:
            requireSame(a * b, sa * sb);
            break;
        case 3:
            requireSame(a / b, sa / sb);
            break;
        case 4:
            require((a < b) == (sa < sb) && (a == b) == (sa == sb) && (a >= b) == (sa >= sb));
            break;
        case 5:
            requireSame(std::floor(a), sa.floor());
            requireSame(std::nearbyint(a), sa.roundHalfEven());
            requireSame(std::trunc(a), sa.trunc());
            break;
        case 6: {
            const float single = static_cast<float>(a);
            const float softSingle = static_cast<float>(sa);
            require(std::memcmp(&single, &softSingle, sizeof single) == 0 ||
                    (std::isnan(single) && std::isnan(softSingle)));
            const double twice = static_cast<double>(a);
            const double softTwice = static_cast<double>(sa);
            require(std::memcmp(&twice, &softTwice, sizeof twice) == 0 ||
                    (std::isnan(twice) && std::isnan(softTwice)));
            break;
        }
        case 7:
            if (std::fabs(a) < 0x1p63L) {
                require(static_cast<long long>(a) == static_cast<long long>(sa));
            }
            break;
        default:
            compareDecimal(data + 1);
            break;
    }
    return 0;
}
