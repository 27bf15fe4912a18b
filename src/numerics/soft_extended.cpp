/*
 * Completes the software x87 type with its edge cases, its conversions and its whole-number
 * rounding. The header's inline operators handle ordinary operands and call the Special functions
 * here when an operand is zero, infinite or NaN. A 128-bit value with a power of two enters
 * through rounded, which normalises it and passes it to roundAndPack, and that turns to
 * roundSubnormal below the normal range. Results keep the header's form: sig_ has its top bit set,
 * or is 0 or 1 for the special values.
 */
#include "numerics/soft_extended.hpp"

#include <cmath>

namespace numenhold {

namespace wide {

// Two steps of 64 by 32 bits, each quotient digit estimated from the divisor's high half and
// corrected at most twice (the divisor is normalised).
QuotientRemainder dividePortable(std::uint64_t hi, std::uint64_t lo, std::uint64_t d) {
    constexpr std::uint64_t kBase = std::uint64_t{1} << 32;
    const std::uint64_t dHi = d >> 32, dLo = d & 0xFFFFFFFFu;
    const std::uint64_t lo1 = lo >> 32, lo0 = lo & 0xFFFFFFFFu;

    // Once rest reaches 2^32, kBase * rest would overflow, and the estimate can no longer be too
    // large, so the correction stops there.
    auto digit = [&](std::uint64_t top, std::uint64_t next) {
        std::uint64_t q = top / dHi;
        std::uint64_t rest = top - q * dHi;
        while (q >= kBase || q * dLo > kBase * rest + next) {
            --q;
            rest += dHi;
            if (rest >= kBase) {
                break;
            }
        }
        return q;
    };
    const std::uint64_t q1 = digit(hi, lo1);
    // The products wrap modulo 2^64, but the true partial remainder is below d, so the wrapped
    // difference is exact.
    const std::uint64_t middle = hi * kBase + lo1 - q1 * d;
    const std::uint64_t q0 = digit(middle, lo0);
    const std::uint64_t remainder = middle * kBase + lo0 - q0 * d;
    return {q1 * kBase + q0, remainder};
}

}  // namespace wide

namespace {

constexpr int kX87Bias = 16383;

// Selects the branches that copy the ten x87 bytes directly; a 53-bit or a quadruple long double
// fails the digits test.
constexpr bool kLongDoubleIsX87 = std::numeric_limits<long double>::digits == 64 &&
                                  std::numeric_limits<long double>::max_exponent == 16384;

}  // namespace

SoftExtended SoftExtended::roundSubnormal(bool negative, std::uint64_t hi, std::uint64_t lo,
                                          std::int32_t exp) {
    // The value's last place is 2^-16445: keep hi's bits from that place up.
    const std::uint64_t kept = roundedOff(hi, lo != 0, kMinExponent - exp);
    // normalisedSubnormal needs a nonzero significand: for 0 it would shift by 64, which is
    // undefined.
    if (kept == 0) {
        return {0, kZeroExponent, negative};
    }
    // A carry can bring kept to 2^63; it then has no leading zeros and becomes the smallest normal
    // value, 2^-16382.
    return normalisedSubnormal(negative, kept);
}

SoftExtended SoftExtended::rounded(bool negative, std::uint64_t hi, std::uint64_t lo, int power) {
    if (hi == 0 && lo == 0) {
        return {0, kZeroExponent, negative};
    }
    // The top bit of hi weighs 2^127 before the power is applied. With hi 0, lo 1 and power 0,
    // normalise lowers 127 by 64 and then by 63, giving exponent 0, the value 1.
    std::int64_t exp = static_cast<std::int64_t>(power) + 127;
    normalise(hi, lo, exp);
    if (exp > kMaxExponent) {
        return infinity(negative);
    }
    // roundSubnormal would give zero here too, as more than 64 bits would be dropped; leaving
    // early keeps the exponent within 32 bits for the cast below.
    if (exp < kMinExponent - 70) {
        return {0, kZeroExponent, negative};
    }
    return roundAndPack(negative, hi, lo, static_cast<std::int32_t>(exp));
}

SoftExtended SoftExtended::fromX87Bits(X87Bits bits) {
    const bool negative = (bits.signAndExponent & 0x8000) != 0;
    const int biased = bits.signAndExponent & 0x7FFF;
    const std::uint64_t sig = bits.significand;
    if (biased == 0x7FFF) {
        // The shift discards the explicit integer bit, so only the fraction tells infinity from
        // NaN. A NaN keeps its sign but not its payload.
        return (sig << 1) == 0 ? infinity(negative) : SoftExtended{1, kSpecialExponent, negative};
    }
    if (biased == 0) {
        if (sig == 0) {
            return {0, kZeroExponent, negative};
        }
        // A biased exponent of 0 has the scale of 1, so a significand with its top bit already set
        // becomes a normal value at 2^-16382.
        return normalisedSubnormal(negative, sig);
    }
    if (!(sig & kTopBit)) {
        return quietNaN();  // an unnormal: the x87 takes it as an invalid operand
    }
    return {sig, biased - kX87Bias, negative};
}

X87Bits SoftExtended::toX87Bits() const {
    const std::uint16_t sign = negative_ ? 0x8000 : 0;
    if (isZero()) {
        return {sign, 0};
    }
    if (isInfinite()) {
        return {static_cast<std::uint16_t>(sign | 0x7FFF), kTopBit};
    }
    if (isNaN()) {
        return {static_cast<std::uint16_t>(sign | 0x7FFF), kTopBit | (kTopBit >> 1)};
    }
    if (exp_ >= kMinExponent) {
        return {static_cast<std::uint16_t>(sign | (exp_ + kX87Bias)), sig_};
    }
    // Undoes the normalisation. The bits shifted out are zero because the value already lies on
    // the subnormal grid: exponent -16383 shifts by one place.
    return {sign, sig_ >> (kMinExponent - exp_)};
}

SoftExtended::SoftExtended(long double value) {
    if constexpr (kLongDoubleIsX87) {
        unsigned char bytes[sizeof(long double)];
        std::memcpy(bytes, &value, sizeof value);
        X87Bits bits;
        std::memcpy(&bits.significand, bytes, 8);
        std::memcpy(&bits.signAndExponent, bytes + 8, 2);
        *this = fromX87Bits(bits);
    } else if constexpr (std::numeric_limits<long double>::digits <= 53) {
        *this = SoftExtended(static_cast<double>(value));
    } else {
        // A wider format (IEEE quadruple on 64-bit ARM): take 64 bits and what is left below.
        if (std::isnan(value)) {
            *this = quietNaN();
        } else if (std::isinf(value)) {
            *this = infinity(std::signbit(value));
        } else if (value == 0) {
            *this = SoftExtended{0, kZeroExponent, std::signbit(value)};
        } else {
            int power = 0;
            const long double fraction = std::frexp(std::fabs(value), &power);  // [0.5, 1)
            const long double top = std::ldexp(fraction, 64);
            const auto hi = static_cast<std::uint64_t>(top);
            const long double rest = top - static_cast<long double>(hi);  // exact, [0, 1)
            // The top bit of lo is the half and its lowest bit stands for anything else: 0.5 gives
            // a tie, 0.75 sets both and rounds up, 0.25 sets only the lowest and rounds down.
            const std::uint64_t lo = (rest >= 0.5L ? kTopBit : 0) | (rest != 0 && rest != 0.5L);
            *this = rounded(std::signbit(value), hi, lo, power - 128);
        }
    }
}

SoftExtended::operator long double() const {
    if constexpr (kLongDoubleIsX87) {
        const X87Bits bits = toX87Bits();
        long double value = 0;
        // Zeroed so that the padding bytes beyond the ten copied ones have a defined value.
        unsigned char bytes[sizeof(long double)] = {};
        std::memcpy(bytes, &bits.significand, 8);
        std::memcpy(bytes + 8, &bits.signAndExponent, 2);
        std::memcpy(&value, bytes, sizeof value);
        return value;
    } else if constexpr (std::numeric_limits<long double>::digits <= 53) {
        return static_cast<long double>(static_cast<double>(*this));
    } else {
        if (isNaN()) {
            return std::numeric_limits<long double>::quiet_NaN();
        }
        if (isInfinite()) {
            return negative_ ? -std::numeric_limits<long double>::infinity()
                             : std::numeric_limits<long double>::infinity();
        }
        // Zero needs no branch of its own: ldexp leaves 0 as it is, and the negation below
        // restores the sign of -0.
        const long double magnitude = std::ldexp(static_cast<long double>(sig_), exp_ - 63);
        return negative_ ? -magnitude : magnitude;
    }
}

SoftExtended SoftExtended::addSpecial(const SoftExtended& a, const SoftExtended& b) {
    if (a.isNaN() || b.isNaN()) {
        return quietNaN();
    }
    if (a.isInfinite()) {
        // Infinities of opposite sign have no sum, so they give NaN; otherwise the infinity wins
        // over a finite b.
        return b.isInfinite() && b.negative_ != a.negative_ ? quietNaN() : a;
    }
    if (b.isInfinite()) {
        return b;
    }
    if (a.isZero() && b.isZero()) {
        // Only -0 + -0 stays negative; zeros of mixed sign add to +0.
        return {0, kZeroExponent, a.negative_ && b.negative_};
    }
    return a.isZero() ? b : a;
}

SoftExtended SoftExtended::multiplySpecial(const SoftExtended& a, const SoftExtended& b) {
    const bool negative = a.negative_ != b.negative_;
    if (a.isNaN() || b.isNaN()) {
        return quietNaN();
    }
    if (a.isInfinite() || b.isInfinite()) {
        return a.isZero() || b.isZero() ? quietNaN() : infinity(negative);
    }
    // With NaN and infinity ruled out, at least one operand is zero, since two ordinary ones never
    // come here.
    return {0, kZeroExponent, negative};
}

SoftExtended SoftExtended::divideSpecial(const SoftExtended& a, const SoftExtended& b) {
    const bool negative = a.negative_ != b.negative_;
    if (a.isNaN() || b.isNaN()) {
        return quietNaN();
    }
    if (a.isInfinite()) {
        return b.isInfinite() ? quietNaN() : infinity(negative);
    }
    if (b.isInfinite()) {
        return {0, kZeroExponent, negative};
    }
    if (a.isZero()) {
        return b.isZero() ? quietNaN() : SoftExtended{0, kZeroExponent, negative};
    }
    // The earlier tests leave only this case, so their order matters.
    return infinity(negative);  // a nonzero value divided by zero
}

std::int64_t SoftExtended::truncatedSigned() const {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    if (isNaN() || isZero()) {
        return 0;
    }
    if (isInfinite() || exp_ >= 63) {
        return negative_ ? kMin : kMax;  // also the exact -2^63
    }
    if (exp_ < 0) {
        return 0;
    }
    // exp_ is 0 to 62 here, so the magnitude stays below 2^63 and can be negated. For -5.75, exp_
    // is 2 and the shift by 61 leaves 5, giving -5.
    const std::uint64_t magnitude = sig_ >> (63 - exp_);
    return negative_ ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
}

std::uint64_t SoftExtended::truncatedUnsigned() const {
    if (isNaN() || isZero() || (negative_ && !isZero())) {
        return 0;
    }
    if (isInfinite() || exp_ >= 64) {
        return std::numeric_limits<std::uint64_t>::max();
    }
    if (exp_ < 0) {
        return 0;
    }
    // At exponent 63 the shift is 0 and all 64 bits are the integer.
    return sig_ >> (63 - exp_);
}

SoftExtended SoftExtended::trunc() const {
    if (hasNoFraction()) {
        return *this;
    }
    // A magnitude below 1 leaves no whole bits, but the sign survives: -0.5 becomes -0.
    if (exp_ < 0) {
        return {0, kZeroExponent, negative_};
    }
    return {sig_ & ~fractionBits(), exp_, negative_};
}

SoftExtended SoftExtended::roundHalfEven() const {
    if (hasNoFraction()) {
        return *this;
    }
    if (exp_ < -1) {
        return {0, kZeroExponent, negative_};  // below one half
    }
    if (exp_ == -1) {  // [0.5, 1): one, except the half itself, which goes to the even zero
        return sig_ == kTopBit ? SoftExtended{0, kZeroExponent, negative_}
                               : SoftExtended{kTopBit, 0, negative_};
    }
    const std::uint64_t fraction = fractionBits();
    const std::uint64_t unit = fraction + 1;
    const std::uint64_t half = unit >> 1;
    const std::uint64_t rest = sig_ & fraction;
    std::uint64_t whole = sig_ & ~fraction;
    // A tie moves up only if the units bit is set, that is, if the whole part is odd: 2.5 stays at
    // 2, while 3.5 goes up to 4.
    if (rest > half || (rest == half && half != 0 && (whole & unit))) {
        whole += unit;
        // The carry left the 64 bits, as when 3.5 becomes 4: the significand restarts at its top
        // bit, one exponent higher.
        if (whole == 0) {
            return {kTopBit, exp_ + 1, negative_};
        }
    }
    return {whole, exp_, negative_};
}

SoftExtended SoftExtended::timesPowerOfTwo(int power) const {
    if (!(sig_ & kTopBit)) {
        return *this;
    }
    // rounded adds 127 to the power it is given, so subtracting it here makes the new exponent
    // exp_ + power; overflow and subnormal results are settled there.
    return rounded(negative_, sig_, 0, exp_ - 127 + power);
}

}  // namespace numenhold
