// The x87 extended format in software: a 64-bit significand, round to nearest with ties to even,
// the x87 exponent range with its subnormals, for every operation the game uses. On machines
// whose long double is not that format (64-bit ARM, WebAssembly, ...) it is the game's Extended;
// on x86-64 it can be forced for testing, and the tests compare it bit for bit with the x87.
//
// Why a type of our own on 64-bit integers, and not a library:
// - GNU MPFR at precision 64 with the x87 exponent range and mpfr_subnormalize gives the same
//   results, but several times slower than the x87 an operation; it is also LGPL C with GMP
//   beneath it, awkward to carry into a browser build.
// - Boost.Multiprecision's cpp_bin_float<64, digit_base_2, void, int16_t, -16382, 16383> is
//   header-only, but it has no subnormals, its nearbyint rounds halves away from zero, and
//   Boost 1.74 (Debian 12's default) misrounds subtractions whose exponents are exactly 65 apart.
// - Berkeley SoftFloat has the format but is not packaged in Debian.
// This type is one 64-bit significand, an exponent and a sign, with every result rounded once
// from an exact 128-bit intermediate. It needs nothing but the compiler, builds for WebAssembly,
// and its operations are inline, close to the x87's own speed (bench/extended_benchmark.cpp and
// scripts/bench measure it; the README keeps the figures).
//
// A finite nonzero value is sig * 2^(exp - 63) with the top bit of sig set, subnormals included:
// a subnormal is kept normalised, and every result below the normal range is rounded to the
// subnormal grid (multiples of 2^-16445) exactly as the x87 rounds it. Zero and infinity have
// sig 0, a NaN has sig 1; so "both operands are ordinary" is one test of the top bits.
#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

namespace numenhold {

// std::bit_cast, which some standard libraries still lack (Emscripten's, for one), by the
// builtin that GCC and Clang both have and that std::bit_cast is made of.
template <typename To, typename From>
constexpr To bitCast(const From& from) {
    static_assert(sizeof(To) == sizeof(From));
    return __builtin_bit_cast(To, from);
}

// The 80-bit memory image of an x87 extended value.
struct X87Bits {
    std::uint16_t signAndExponent = 0;
    std::uint64_t significand = 0;
    friend bool operator==(const X87Bits&, const X87Bits&) = default;
};

namespace wide {

// A 128-bit unsigned number as two halves; the compiler's own 128-bit type where it has one.
struct U128 {
    std::uint64_t hi;
    std::uint64_t lo;
};

#if defined(__SIZEOF_INT128__)
__extension__ typedef unsigned __int128 Native128;
#endif

// The same product from 32-bit halves, for compilers without a 128-bit type.
constexpr U128 multiplyPortable(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t aLo = a & 0xFFFFFFFFu, aHi = a >> 32;
    const std::uint64_t bLo = b & 0xFFFFFFFFu, bHi = b >> 32;
    const std::uint64_t ll = aLo * bLo, lh = aLo * bHi, hl = aHi * bLo, hh = aHi * bHi;
    const std::uint64_t middle = (ll >> 32) + (lh & 0xFFFFFFFFu) + (hl & 0xFFFFFFFFu);
    return {hh + (lh >> 32) + (hl >> 32) + (middle >> 32), (middle << 32) | (ll & 0xFFFFFFFFu)};
}

constexpr U128 multiply(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__)
    const Native128 p = static_cast<Native128>(a) * b;
    return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
#else
    return multiplyPortable(a, b);
#endif
}

// (hi * 2^64 + lo) / d and its remainder, for hi < d and d with its top bit set.
struct QuotientRemainder {
    std::uint64_t quotient;
    std::uint64_t remainder;
};
QuotientRemainder dividePortable(std::uint64_t hi, std::uint64_t lo, std::uint64_t d);

inline QuotientRemainder divide(std::uint64_t hi, std::uint64_t lo, std::uint64_t d) {
#if defined(__x86_64__)
    std::uint64_t q, r;
    __asm__("divq %4" : "=a"(q), "=d"(r) : "a"(lo), "d"(hi), "rm"(d));
    return {q, r};
#elif defined(__SIZEOF_INT128__)
    const Native128 n = (static_cast<Native128>(hi) << 64) | lo;
    const auto q = static_cast<std::uint64_t>(n / d);
    return {q, lo - q * d};
#else
    return dividePortable(hi, lo, d);
#endif
}

}  // namespace wide

class SoftExtended {
  public:
    constexpr SoftExtended() = default;  // +0

    template <std::integral I>
    constexpr SoftExtended(I value) {  // exact, as for every integer the x87 holds
        if constexpr (std::is_signed_v<I>) {
            negative_ = value < 0;
            const auto wideValue = static_cast<std::int64_t>(value);
            setMagnitude(negative_ ? 0 - static_cast<std::uint64_t>(wideValue)
                                   : static_cast<std::uint64_t>(wideValue));
        } else {
            setMagnitude(static_cast<std::uint64_t>(value));
        }
    }
    constexpr SoftExtended(float value) {
        setBinary<std::uint32_t, 8, 23>(bitCast<std::uint32_t>(value));
    }
    constexpr SoftExtended(double value) {
        setBinary<std::uint64_t, 11, 52>(bitCast<std::uint64_t>(value));
    }
    SoftExtended(long double value);  // rounded once if long double is wider

    // The value (hi * 2^64 + lo) * 2^power rounded once, lo's lowest bit standing in for any
    // further nonzero bits below it.
    static SoftExtended rounded(bool negative, std::uint64_t hi, std::uint64_t lo, int power);

    static SoftExtended fromX87Bits(X87Bits bits);
    X87Bits toX87Bits() const;

    static constexpr SoftExtended infinity(bool negative) {
        return {0, kSpecialExponent, negative};
    }
    static constexpr SoftExtended quietNaN() { return {1, kSpecialExponent, true}; }

    // Conversions out are explicit, as from a class; each rounds once, to nearest, ties to even.
    explicit operator float() const { return bitCast<float>(toBinary<std::uint32_t, 8, 23>()); }
    explicit operator double() const { return bitCast<double>(toBinary<std::uint64_t, 11, 52>()); }
    explicit operator long double() const;
    // Cut toward zero, as a cast from a floating type; beyond the integer's range it saturates.
    template <std::integral I>
    explicit operator I() const {
        if constexpr (std::is_signed_v<I>) {
            return static_cast<I>(saturate(truncatedSigned(), std::numeric_limits<I>::min(),
                                           std::numeric_limits<I>::max()));
        } else {
            const std::uint64_t v = truncatedUnsigned();
            return v > std::numeric_limits<I>::max() ? std::numeric_limits<I>::max()
                                                     : static_cast<I>(v);
        }
    }

    [[gnu::always_inline]] friend SoftExtended operator+(const SoftExtended& a,
                                                         const SoftExtended& b) {
        if (bothOrdinary(a, b)) [[likely]] {
            return a.negative_ == b.negative_ ? addMagnitudes(a, b, a.negative_)
                                              : subtractMagnitudes(a, b, a.negative_);
        }
        // Adding zero is common (1 + floorOf(6 * draw) when the draw is small): done here.
        if (b.isZero() && (a.sig_ & kTopBit)) {
            return a;
        }
        if (a.isZero() && (b.sig_ & kTopBit)) {
            return b;
        }
        return addSpecial(a, b);
    }
    friend SoftExtended operator-(const SoftExtended& a, const SoftExtended& b) { return a + -b; }
    friend SoftExtended operator*(const SoftExtended& a, const SoftExtended& b) {
        if (bothOrdinary(a, b)) [[likely]] {
            return multiplyOrdinary(a, b);
        }
        return multiplySpecial(a, b);
    }
    friend SoftExtended operator/(const SoftExtended& a, const SoftExtended& b) {
        if (bothOrdinary(a, b)) [[likely]] {
            return divideOrdinary(a, b);
        }
        return divideSpecial(a, b);
    }
    constexpr SoftExtended operator-() const { return {sig_, exp_, !negative_}; }
    SoftExtended& operator+=(const SoftExtended& b) { return *this = *this + b; }
    SoftExtended& operator-=(const SoftExtended& b) { return *this = *this - b; }
    SoftExtended& operator*=(const SoftExtended& b) { return *this = *this * b; }
    SoftExtended& operator/=(const SoftExtended& b) { return *this = *this / b; }

    friend constexpr bool operator==(const SoftExtended& a, const SoftExtended& b) {
        if (a.isNaN() || b.isNaN()) {
            return false;
        }
        if (a.isZero() && b.isZero()) {
            return true;
        }
        return a.sig_ == b.sig_ && a.exp_ == b.exp_ && a.negative_ == b.negative_;
    }
    friend constexpr bool operator<(const SoftExtended& a, const SoftExtended& b) {
        return less(a, b);
    }
    friend constexpr bool operator>(const SoftExtended& a, const SoftExtended& b) {
        return less(b, a);
    }
    friend constexpr bool operator<=(const SoftExtended& a, const SoftExtended& b) {
        return less(a, b) || a == b;
    }
    friend constexpr bool operator>=(const SoftExtended& a, const SoftExtended& b) {
        return less(b, a) || a == b;
    }

    constexpr bool isNaN() const { return exp_ == kSpecialExponent && sig_ != 0; }
    constexpr bool isInfinite() const { return exp_ == kSpecialExponent && sig_ == 0; }
    constexpr bool isZero() const { return sig_ == 0 && exp_ == kZeroExponent; }
    constexpr bool signBit() const { return negative_; }

    // Rounded to a whole number: toward minus infinity, ties to even, toward zero.
    SoftExtended floor() const {
        if (hasNoFraction()) {
            return *this;
        }
        if (exp_ < 0) {
            return negative_ ? SoftExtended{kTopBit, 0, true} : SoftExtended{};  // -1 or +0
        }
        const std::uint64_t fraction = fractionBits();
        if ((sig_ & fraction) == 0 || !negative_) {
            return {sig_ & ~fraction, exp_, negative_};
        }
        const std::uint64_t whole = (sig_ & ~fraction) + fraction + 1;  // one further from zero
        if (whole == 0) {
            return {kTopBit, exp_ + 1, true};
        }
        return {whole, exp_, true};
    }
    SoftExtended roundHalfEven() const;
    SoftExtended trunc() const;
    // Times 2^power, rounded once (exact unless the result leaves the normal range).
    SoftExtended timesPowerOfTwo(int power) const;

  private:
    static constexpr std::int32_t kMinExponent = -16382;  // of the normal range
    static constexpr std::int32_t kMaxExponent = 16383;
    static constexpr std::int32_t kZeroExponent = -0x40000000;
    static constexpr std::int32_t kSpecialExponent = 0x40000000;  // infinity, NaN
    static constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;

    constexpr SoftExtended(std::uint64_t sig, std::int32_t exp, bool negative)
        : sig_(sig), exp_(exp), negative_(negative) {}

    constexpr void setMagnitude(std::uint64_t magnitude) {
        if (magnitude == 0) {
            return;
        }
        const int shift = std::countl_zero(magnitude);
        sig_ = magnitude << shift;
        exp_ = 63 - shift;
    }

    // From the bits of an IEEE binary format with the given exponent and fraction widths.
    template <typename Bits, int ExponentBits, int FractionBits>
    constexpr void setBinary(Bits bits) {
        constexpr int kBias = (1 << (ExponentBits - 1)) - 1;
        constexpr Bits kFractionMask = (Bits{1} << FractionBits) - 1;
        negative_ = (bits >> (ExponentBits + FractionBits)) != 0;
        const int biased = static_cast<int>((bits >> FractionBits) & ((1 << ExponentBits) - 1));
        const std::uint64_t fraction = bits & kFractionMask;
        if (biased == (1 << ExponentBits) - 1) {
            sig_ = fraction != 0 ? 1 : 0;
            exp_ = kSpecialExponent;
        } else if (biased == 0) {
            setMagnitude(fraction);
            if (fraction != 0) {
                exp_ += 1 - kBias - FractionBits;
            }
        } else {
            sig_ = (fraction | (std::uint64_t{1} << FractionBits)) << (63 - FractionBits);
            exp_ = biased - kBias;
        }
    }

    // To the bits of an IEEE binary format: rounded once, to nearest, ties to even, with that
    // format's subnormals and its overflow to infinity.
    template <typename Bits, int ExponentBits, int FractionBits>
    Bits toBinary() const {
        constexpr int kBias = (1 << (ExponentBits - 1)) - 1;
        constexpr int kMaxBiased = (1 << ExponentBits) - 1;
        const Bits sign = Bits{negative_} << (ExponentBits + FractionBits);
        if (!(sig_ & kTopBit)) {
            if (isNaN()) {
                return sign | (Bits{kMaxBiased} << FractionBits) | (Bits{1} << (FractionBits - 1));
            }
            return isZero() ? sign : sign | (Bits{kMaxBiased} << FractionBits);
        }
        // Keep the significand's bits from 2^(exp) down to the format's last place.
        int biased = exp_ + kBias;
        if (biased >= kMaxBiased) {
            return sign | (Bits{kMaxBiased} << FractionBits);
        }
        int drop = 63 - FractionBits;
        if (biased <= 0) {
            drop += 1 - biased;  // subnormal in the target: fewer bits
            biased = 0;
        }
        const std::uint64_t kept = roundedOff(sig_, false, drop);
        // A carry out of the significand moves to the next binade, which the sum below does by
        // itself: the hidden bit carries into the exponent field.
        const Bits magnitude =
            biased == 0
                ? static_cast<Bits>(kept)
                : static_cast<Bits>((Bits(biased - 1) << FractionBits) + static_cast<Bits>(kept));
        if ((magnitude >> FractionBits) >= Bits{kMaxBiased}) {
            return sign | (Bits{kMaxBiased} << FractionBits);
        }
        return sign | magnitude;
    }

    static constexpr bool bothOrdinary(const SoftExtended& a, const SoftExtended& b) {
        return ((a.sig_ & b.sig_) & kTopBit) != 0;
    }

    static constexpr bool magnitudeLess(const SoftExtended& a, const SoftExtended& b) {
        return a.exp_ < b.exp_ || (a.exp_ == b.exp_ && a.sig_ < b.sig_);
    }

    static constexpr bool less(const SoftExtended& a, const SoftExtended& b) {
        if (a.isNaN() || b.isNaN()) {
            return false;
        }
        const bool aNegative = a.negative_ && !a.isZero();
        const bool bNegative = b.negative_ && !b.isZero();
        if (aNegative != bNegative) {
            return aNegative;
        }
        return aNegative ? magnitudeLess(b, a) : magnitudeLess(a, b);
    }

    // The common end of every operation: hi (top bit set) and the bits below it in lo, lowest
    // bit sticky, at exponent exp; rounded to 64 bits, or to the subnormal grid below the normal
    // range.
    [[gnu::always_inline]] static SoftExtended roundAndPack(bool negative, std::uint64_t hi,
                                                            std::uint64_t lo, std::int32_t exp) {
        if (exp >= kMinExponent) [[likely]] {
            if ((lo & kTopBit) && ((lo << 1) != 0 || (hi & 1))) {
                if (++hi == 0) {
                    hi = kTopBit;
                    ++exp;
                }
            }
            if (exp > kMaxExponent) [[unlikely]] {
                return infinity(negative);
            }
            return {hi, exp, negative};
        }
        return roundSubnormal(negative, hi, lo, exp);
    }
    static SoftExtended roundSubnormal(bool negative, std::uint64_t hi, std::uint64_t lo,
                                       std::int32_t exp);

    // hi with its lowest `drop` bits (1 or more) rounded off, to nearest with ties to even;
    // `sticky` says whether anything nonzero lies below hi. The result can carry into the place
    // above the bits kept.
    static constexpr std::uint64_t roundedOff(std::uint64_t hi, bool sticky, int drop) {
        if (drop > 64) {
            return 0;  // below half the last place kept
        }
        const std::uint64_t kept = drop == 64 ? 0 : hi >> drop;
        const std::uint64_t halfBit = std::uint64_t{1} << (drop - 1);
        const bool half = (hi & halfBit) != 0;
        const bool below = (hi & (halfBit - 1)) != 0 || sticky;
        return kept + (half && (below || (kept & 1) != 0) ? 1 : 0);
    }

    // A nonzero significand below the normal range, kept normalised (see the top of the file).
    static constexpr SoftExtended normalisedSubnormal(bool negative, std::uint64_t sig) {
        const int zeros = std::countl_zero(sig);
        return {sig << zeros, kMinExponent - zeros, negative};
    }

    // hi:lo (not both 0) moved up until hi's top bit is set, the exponent lowered to match.
    template <typename Exponent>
    [[gnu::always_inline]] static void normalise(std::uint64_t& hi, std::uint64_t& lo,
                                                 Exponent& exp) {
        if (hi == 0) {
            hi = lo;
            lo = 0;
            exp -= 64;
        }
        const int shift = std::countl_zero(hi);
        if (shift != 0) {
            hi = (hi << shift) | (lo >> (64 - shift));
            lo <<= shift;
            exp -= shift;
        }
    }

    // Zero, infinity, NaN, or a value too large to hold a fraction: every rounding keeps it.
    constexpr bool hasNoFraction() const { return !(sig_ & kTopBit) || exp_ >= 63; }
    // The significand's bits below the units, for 0 <= exp_ < 63.
    constexpr std::uint64_t fractionBits() const { return (std::uint64_t{1} << (63 - exp_)) - 1; }

    // b's significand moved down by d places below a's: the part within a's 128-bit window, and
    // the lowest bit set when anything nonzero fell out of it.
    static wide::U128 alignedBelow(std::uint64_t sig, std::int32_t d) {
        if (d == 0) {
            return {sig, 0};
        }
        if (d < 64) {
            return {sig >> d, sig << (64 - d)};
        }
        if (d == 64) {
            return {0, sig};
        }
        if (d < 128) {
            return {0, (sig >> (d - 64)) | ((sig << (128 - d)) != 0)};
        }
        return {0, 1};
    }

    [[gnu::always_inline]] static SoftExtended addMagnitudes(const SoftExtended& x,
                                                             const SoftExtended& y, bool negative) {
        const bool xLarger = x.exp_ >= y.exp_;
        const SoftExtended& a = xLarger ? x : y;
        const SoftExtended& b = xLarger ? y : x;
        const wide::U128 small = alignedBelow(b.sig_, a.exp_ - b.exp_);
        std::uint64_t hi = a.sig_ + small.hi;
        std::uint64_t lo = small.lo;
        std::int32_t exp = a.exp_;
        if (hi < a.sig_) {  // carry: one place down
            lo = (lo >> 1) | (lo & 1) | (hi << 63);
            hi = (hi >> 1) | kTopBit;
            ++exp;
        }
        return roundAndPack(negative, hi, lo, exp);
    }

    // x has the sign given; y the other one.
    [[gnu::always_inline]] static SoftExtended subtractMagnitudes(const SoftExtended& x,
                                                                  const SoftExtended& y,
                                                                  bool xNegative) {
        const bool xLarger = !magnitudeLess(x, y);
        const SoftExtended& a = xLarger ? x : y;
        const SoftExtended& b = xLarger ? y : x;
        const bool negative = xLarger ? xNegative : !xNegative;
        const wide::U128 small = alignedBelow(b.sig_, a.exp_ - b.exp_);
        std::uint64_t lo = 0 - small.lo;
        std::uint64_t hi = a.sig_ - small.hi - (small.lo != 0);
        std::int32_t exp = a.exp_;
        if (hi == 0 && lo == 0) {
            return SoftExtended{};  // exact cancellation is +0
        }
        normalise(hi, lo, exp);
        return roundAndPack(negative, hi, lo, exp);
    }

    [[gnu::always_inline]] static SoftExtended multiplyOrdinary(const SoftExtended& a,
                                                                const SoftExtended& b) {
        wide::U128 p = wide::multiply(a.sig_, b.sig_);
        std::int32_t exp = a.exp_ + b.exp_;
        if (p.hi & kTopBit) {
            ++exp;
        } else {
            p.hi = (p.hi << 1) | (p.lo >> 63);
            p.lo <<= 1;
        }
        return roundAndPack(a.negative_ != b.negative_, p.hi, p.lo, exp);
    }

    static SoftExtended divideOrdinary(const SoftExtended& a, const SoftExtended& b) {
        const bool negative = a.negative_ != b.negative_;
        std::int32_t exp = a.exp_ - b.exp_;
        std::uint64_t hi, lo;
        if (a.sig_ >= b.sig_) {
            // The quotient a.sig * 2^64 / b.sig lies in [2^64, 2^65): its top bit is known.
            const auto [q, r] = wide::divide(a.sig_ - b.sig_, 0, b.sig_);
            hi = kTopBit | (q >> 1);
            lo = (q << 63) | (r != 0);
        } else {
            // In (2^63, 2^64): the remainder gives one more bit and the sticky bit.
            const auto [q, r] = wide::divide(a.sig_, 0, b.sig_);
            const bool half = r >= b.sig_ - r;
            const bool more = half ? r != b.sig_ - r : r != 0;
            hi = q;
            lo = (std::uint64_t{half} << 63) | more;
            --exp;
        }
        return roundAndPack(negative, hi, lo, exp);
    }

    static SoftExtended addSpecial(const SoftExtended& a, const SoftExtended& b);
    static SoftExtended multiplySpecial(const SoftExtended& a, const SoftExtended& b);
    static SoftExtended divideSpecial(const SoftExtended& a, const SoftExtended& b);

    std::int64_t truncatedSigned() const;     // saturating
    std::uint64_t truncatedUnsigned() const;  // saturating, 0 for negative values
    template <typename T>
    static T saturate(std::int64_t v, T lowest, T highest) {
        return v < static_cast<std::int64_t>(lowest)    ? lowest
               : v > static_cast<std::int64_t>(highest) ? highest
                                                        : static_cast<T>(v);
    }

    std::uint64_t sig_ = 0;
    std::int32_t exp_ = kZeroExponent;
    bool negative_ = false;
};

}  // namespace numenhold
