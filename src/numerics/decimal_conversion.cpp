#include "numerics/decimal_conversion.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace numenhold {
namespace {

// A nonnegative whole number of any size, least significant 32-bit limb first: just enough for
// the exact value of a typed number, whose power of ten can reach about 5000 either way.
class BigWhole {
  public:
    explicit BigWhole(std::uint64_t value) {
        while (value != 0) {
            limbs_.push_back(static_cast<std::uint32_t>(value));
            value >>= 32;
        }
    }

    void multiplyBy(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (std::uint32_t& limb : limbs_) {
            const std::uint64_t product = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) {
            limbs_.push_back(static_cast<std::uint32_t>(carry));
        }
    }

    void multiplyByPowerOfFive(int power) {
        constexpr std::uint32_t kFiveToThe13 = 1220703125;
        for (; power >= 13; power -= 13) {
            multiplyBy(kFiveToThe13);
        }
        std::uint32_t rest = 1;
        for (; power > 0; --power) {
            rest *= 5;
        }
        multiplyBy(rest);
    }

    void shiftLeft(int places) {
        const int limbShift = places / 32, bitShift = places % 32;
        if (bitShift != 0) {
            std::uint32_t carry = 0;
            for (std::uint32_t& limb : limbs_) {
                const std::uint32_t next = limb >> (32 - bitShift);
                limb = (limb << bitShift) | carry;
                carry = next;
            }
            if (carry != 0) {
                limbs_.push_back(carry);
            }
        }
        limbs_.insert(limbs_.begin(), static_cast<std::size_t>(limbShift), 0u);
    }

    void shiftRightByOne() {
        std::uint32_t carry = 0;
        for (std::size_t i = limbs_.size(); i-- > 0;) {
            const std::uint32_t next = limbs_[i] << 31;
            limbs_[i] = (limbs_[i] >> 1) | carry;
            carry = next;
        }
        trim();
    }

    int bitLength() const {
        return limbs_.empty()
                   ? 0
                   : static_cast<int>(limbs_.size() * 32) - std::countl_zero(limbs_.back());
    }
    bool bit(int index) const {
        const auto limb = static_cast<std::size_t>(index / 32);
        return limb < limbs_.size() && ((limbs_[limb] >> (index % 32)) & 1) != 0;
    }
    bool anyBitBelow(int index) const {
        for (int i = 0; i < index; ++i) {
            if (bit(i)) {
                return true;
            }
        }
        return false;
    }
    bool isZero() const { return limbs_.empty(); }

    friend bool operator>=(const BigWhole& a, const BigWhole& b) {
        if (a.limbs_.size() != b.limbs_.size()) {
            return a.limbs_.size() > b.limbs_.size();
        }
        for (std::size_t i = a.limbs_.size(); i-- > 0;) {
            if (a.limbs_[i] != b.limbs_[i]) {
                return a.limbs_[i] > b.limbs_[i];
            }
        }
        return true;
    }

    // a -= b, for a >= b.
    void subtract(const BigWhole& b) {
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < limbs_.size(); ++i) {
            std::int64_t difference = std::int64_t{limbs_[i]} - borrow -
                                      (i < b.limbs_.size() ? std::int64_t{b.limbs_[i]} : 0);
            borrow = difference < 0;
            limbs_[i] = static_cast<std::uint32_t>(difference + (borrow << 32));
        }
        trim();
    }

  private:
    void trim() {
        while (!limbs_.empty() && limbs_.back() == 0) {
            limbs_.pop_back();
        }
    }

    std::vector<std::uint32_t> limbs_;
};

// The top 128 bits of n (n's highest bit made the top bit of hi), the lowest bit of lo set when
// anything nonzero lies below them; and the power of two of hi's top bit.
struct Top128 {
    std::uint64_t hi = 0;
    std::uint64_t lo = 0;
    int power = 0;
};

Top128 topBits(const BigWhole& n) {
    const int length = n.bitLength();
    Top128 top;
    for (int i = 0; i < 128; ++i) {
        const int index = length - 1 - i;
        const std::uint64_t b = index >= 0 && n.bit(index) ? 1 : 0;
        if (i < 64) {
            top.hi |= b << (63 - i);
        } else {
            top.lo |= b << (127 - i);
        }
    }
    if (length > 128 && n.anyBitBelow(length - 128)) {
        top.lo |= 1;
    }
    top.power = length - 1;
    return top;
}

}  // namespace

SoftExtended decimalToSoftExtended(bool negative, std::uint64_t digits, int powerOfTen) {
    if (digits == 0) {
        return negative ? -SoftExtended{} : SoftExtended{};
    }
    if (powerOfTen >= 0) {
        // digits * 5^k * 2^k: the product is exact, the power of two scales it.
        BigWhole n(digits);
        n.multiplyByPowerOfFive(powerOfTen);
        const Top128 top = topBits(n);
        return SoftExtended::rounded(negative, top.hi, top.lo, top.power - 127 + powerOfTen);
    }
    // digits / (5^k * 2^k): a quotient of at least 130 bits and the remainder's sticky bit
    // decide the rounding, subnormal results included.
    const int k = -powerOfTen;
    BigWhole divisor(1);
    divisor.multiplyByPowerOfFive(k);
    BigWhole remainder(digits);
    const int shift = std::max(0, divisor.bitLength() - remainder.bitLength() + 130);
    remainder.shiftLeft(shift);
    // Schoolbook division, one quotient bit at a time: the quotient has about 130 bits.
    const int quotientBits = remainder.bitLength() - divisor.bitLength() + 1;
    BigWhole step = divisor;
    step.shiftLeft(quotientBits - 1);
    std::uint64_t hi = 0, lo = 0;  // the quotient's top 128 bits
    int kept = 0;
    bool sticky = false;
    int topPower = -1;
    for (int i = quotientBits - 1; i >= 0; --i) {
        const bool one = remainder >= step;
        if (one) {
            remainder.subtract(step);
        }
        if (topPower < 0 && one) {
            topPower = i;
        }
        if (topPower >= 0) {
            if (kept < 128) {
                if (kept < 64) {
                    hi |= std::uint64_t{one} << (63 - kept);
                } else {
                    lo |= std::uint64_t{one} << (127 - kept);
                }
                ++kept;
            } else {
                sticky = sticky || one;
            }
        }
        step.shiftRightByOne();
    }
    if (sticky || !remainder.isZero()) {
        lo |= 1;
    }
    // The quotient's top bit stands for 2^(topPower - shift - k).
    return SoftExtended::rounded(negative, hi, lo, topPower - shift - k - 127);
}

}  // namespace numenhold
