#include "game/counting/whole.hpp"

#include <bit>
#include <cmath>

namespace numenhold {

bool isWhole(float value) {
    return std::isfinite(value) && std::trunc(value) == value;
}

float Whole::toFloat() const {
    if (negative()) {
        return -(-*this).toFloat();
    }
    int limb = kLimbs - 1;
    while (limb > 0 && limbs_[limb] == 0) {
        --limb;
    }
    if (limb == 0) {
        // Below 2^64: the conversion rounds once, to nearest with ties to even.
        return static_cast<float>(limbs_[0]);
    }
    // The 64 highest bits, the lowest of them also standing for every bit below (they decide
    // only a tie, and the rounding falls 40 bits above it), then moved up by the bits left out.
    const int top = limb * 64 + 63 - std::countl_zero(limbs_[limb]);  // highest set bit
    const int dropped = top - 63;
    const int low = dropped / 64;
    const int shift = dropped % 64;
    const std::uint64_t high =
        shift == 0 ? limbs_[low] : (limbs_[low] >> shift) | (limbs_[low + 1] << (64 - shift));
    bool sticky = shift != 0 && (limbs_[low] & ((std::uint64_t{1} << shift) - 1)) != 0;
    for (int i = 0; i < low; ++i) {
        sticky = sticky || limbs_[i] != 0;
    }
    const float rounded = static_cast<float>(high | (sticky ? 1u : 0u));
    const std::uint32_t bits = bitCast<std::uint32_t>(rounded);
    const std::uint32_t exponent = ((bits >> 23) & 0xFFu) + static_cast<std::uint32_t>(dropped);
    if (exponent >= 0xFFu) {
        return kFMax;  // beyond the single range: held at FMAX
    }
    return bitCast<float>((bits & 0x807FFFFFu) | (exponent << 23));
}

Whole operator*(Whole a, std::uint32_t factor) {
    const bool negative = a.negative();
    if (negative) {
        a = -a;
    }
    std::uint64_t carry = 0;
    for (int i = 0; i < Whole::kLimbs; ++i) {
        const std::uint64_t low = (a.limbs_[i] & 0xFFFFFFFFu) * factor + carry;
        const std::uint64_t high = (a.limbs_[i] >> 32) * factor + (low >> 32);
        a.limbs_[i] = (low & 0xFFFFFFFFu) | (high << 32);
        carry = high >> 32;
    }
    return negative ? -a : a;
}

Whole floorDiv(const Whole& a, std::uint32_t divisor) {
    const bool negative = a.negative();
    Whole magnitude = negative ? -a : a;
    std::uint64_t remainder = 0;
    for (int i = Whole::kLimbs - 1; i >= 0; --i) {
        std::uint64_t quotient = 0;
        for (int half = 1; half >= 0; --half) {
            const std::uint64_t current =
                (remainder << 32) | ((magnitude.limbs_[i] >> (32 * half)) & 0xFFFFFFFFu);
            quotient |= (current / divisor) << (32 * half);
            remainder = current % divisor;
        }
        magnitude.limbs_[i] = quotient;
    }
    if (!negative) {
        return magnitude;
    }
    // -(q) when exact, -(q + 1) otherwise: toward minus infinity.
    return remainder == 0 ? -magnitude : -(magnitude + Whole{1});
}

}  // namespace numenhold
