#include "game/whole.hpp"

#include <bit>
#include <cmath>

namespace numenhold {

bool isWhole(float value) {
    return std::isfinite(value) && std::trunc(value) == value;
}

Whole Whole::fromFloat(float wholeValue) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(wholeValue);
    const int biasedExponent = static_cast<int>((bits >> 23) & 0xFF);
    if (biasedExponent == 0) {
        return Whole{};  // zero; a whole subnormal does not exist
    }
    // value = significand * 2^shift, with a 24-bit significand.
    const std::uint32_t significand = (bits & 0x7FFFFF) | 0x800000;
    const int shift = biasedExponent - 127 - 23;
    Whole result;
    if (shift <= 0) {
        result = Whole{static_cast<std::int64_t>(significand >> -shift)};
    } else {
        // The significand moved up by `shift` bits spans at most two limbs.
        const std::uint64_t moved = std::uint64_t{significand} << (shift % 32);
        result.limbs_[shift / 32] = static_cast<std::uint32_t>(moved);
        if (shift / 32 + 1 < kLimbs) {
            result.limbs_[shift / 32 + 1] = static_cast<std::uint32_t>(moved >> 32);
        }
    }
    return (bits >> 31) != 0 ? -result : result;
}

float Whole::toFloat() const {
    if (negative()) {
        return -(-*this).toFloat();
    }
    int limb = kLimbs - 1;
    while (limb >= 0 && limbs_[limb] == 0) {
        --limb;
    }
    if (limb < 2) {
        // Below 2^64: the conversion rounds once, to nearest with ties to even.
        return static_cast<float>(std::uint64_t{limbs_[1]} << 32 | limbs_[0]);
    }
    // The 64 highest bits, the lowest of them also standing for every bit below (they decide
    // only a tie, and the rounding falls 40 bits above it), then moved up by the bits left out.
    const int top = limb * 32 + 31 - std::countl_zero(limbs_[limb]);  // highest set bit
    const int dropped = top - 63;
    const int low = dropped / 32;
    const int shift = dropped % 32;
    const std::uint64_t lowWord = std::uint64_t{limbs_[low + 1]} << 32 | limbs_[low];
    const std::uint64_t above = low + 2 < kLimbs ? limbs_[low + 2] : 0;
    const std::uint64_t high = shift == 0 ? lowWord : (lowWord >> shift) | (above << (64 - shift));
    bool sticky = (limbs_[low] & ((std::uint32_t{1} << shift) - 1)) != 0;
    for (int i = 0; i < low; ++i) {
        sticky = sticky || limbs_[i] != 0;
    }
    const float rounded = static_cast<float>(high | (sticky ? 1u : 0u));
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(rounded);
    const std::uint32_t exponent = ((bits >> 23) & 0xFFu) + static_cast<std::uint32_t>(dropped);
    if (exponent >= 0xFFu) {
        return kFMax;  // beyond the single range: held at FMAX
    }
    return std::bit_cast<float>((bits & 0x807FFFFFu) | (exponent << 23));
}

Whole operator+(Whole a, const Whole& b) {
    std::uint64_t carry = 0;
    for (int i = 0; i < Whole::kLimbs; ++i) {
        const std::uint64_t sum = std::uint64_t{a.limbs_[i]} + b.limbs_[i] + carry;
        a.limbs_[i] = static_cast<std::uint32_t>(sum);
        carry = sum >> 32;
    }
    return a;
}

Whole Whole::operator-() const {
    Whole inverted;
    for (int i = 0; i < kLimbs; ++i) {
        inverted.limbs_[i] = ~limbs_[i];
    }
    return inverted + Whole{1};
}

Whole operator*(Whole a, std::uint32_t factor) {
    const bool negative = a.negative();
    if (negative) {
        a = -a;
    }
    std::uint64_t carry = 0;
    for (int i = 0; i < Whole::kLimbs; ++i) {
        const std::uint64_t product = std::uint64_t{a.limbs_[i]} * factor + carry;
        a.limbs_[i] = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    return negative ? -a : a;
}

Whole floorDiv(const Whole& a, std::uint32_t divisor) {
    const bool negative = a.negative();
    Whole magnitude = negative ? -a : a;
    std::uint64_t remainder = 0;
    for (int i = Whole::kLimbs - 1; i >= 0; --i) {
        const std::uint64_t current = (remainder << 32) | magnitude.limbs_[i];
        magnitude.limbs_[i] = static_cast<std::uint32_t>(current / divisor);
        remainder = current % divisor;
    }
    if (!negative) {
        return magnitude;
    }
    // -(q) when exact, -(q + 1) otherwise: toward minus infinity.
    return remainder == 0 ? -magnitude : -(magnitude + Whole{1});
}

std::strong_ordering operator<=>(const Whole& a, const Whole& b) {
    if (a.negative() != b.negative()) {
        return a.negative() ? std::strong_ordering::less : std::strong_ordering::greater;
    }
    for (int i = Whole::kLimbs - 1; i >= 0; --i) {
        if (a.limbs_[i] != b.limbs_[i]) {
            return a.limbs_[i] <=> b.limbs_[i];
        }
    }
    return std::strong_ordering::equal;
}

}  // namespace numenhold
