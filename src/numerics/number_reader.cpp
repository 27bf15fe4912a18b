#include "numerics/number_reader.hpp"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>

#include "numerics/decimal_conversion.hpp"

namespace numenhold {
namespace {

constexpr int kMaxSignificantDigits = 18;
constexpr int kMaxExponent = 9999;
constexpr int kPowerLimit = 4933;

class Cursor {
  public:
    explicit Cursor(std::string_view text) : text_(text) {}
    bool atEnd() const { return at_ >= text_.size(); }
    char peek() const { return atEnd() ? '\0' : text_[at_]; }
    void advance() { ++at_; }
    bool take(char c) {
        if (peek() != c || atEnd()) {
            return false;
        }
        advance();
        return true;
    }

  private:
    std::string_view text_;
    std::size_t at_ = 0;
};

int digitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper >= 'A' && upper <= 'F') {
        return upper - 'A' + 10;
    }
    return 99;
}

// "&" followed by H, O, Q, B or nothing (octal), then digits of that base: a 16-bit pattern
// taken as signed. No digit, or a number beyond 16 bits, reads as 0.
Extended readBasedNumber(Cursor& in) {
    int base = 8;
    switch (std::toupper(static_cast<unsigned char>(in.peek()))) {
        case 'H':
            base = 16;
            in.advance();
            break;
        case 'O':
        case 'Q':
            in.advance();
            break;
        case 'B':
            base = 2;
            in.advance();
            break;
        default:
            break;
    }
    long value = 0;
    bool anyDigit = false;
    bool tooLarge = false;
    while (!in.atEnd() && digitValue(in.peek()) < base) {
        anyDigit = true;
        if (!tooLarge) {
            value = value * base + digitValue(in.peek());
            tooLarge = value > 0xFFFF;
        }
        in.advance();
    }
    if (!anyDigit || tooLarge) {
        return 0;
    }
    return value >= 0x8000 ? value - 0x10000 : value;
}

}  // namespace

Extended readNumber(std::string_view line) {
    Cursor in(line);
    while (in.take(' ') || in.take('\t') || in.take('\n')) {
    }
    if (in.take('&')) {
        return readBasedNumber(in);
    }
    bool negative = false;
    if (in.take('-')) {
        negative = true;
    } else {
        in.take('+');
    }

    // Mantissa: keep the first 18 significant digits; later digits before the point still
    // count for the size (as zeros), later digits after it are dropped.
    std::string kept;
    int scale = 0;  // the power of ten of the kept digits' last place
    bool anyDigit = false;
    bool seenPoint = false;
    for (;;) {
        const char c = in.peek();
        if (c >= '0' && c <= '9' && !in.atEnd()) {
            anyDigit = true;
            const bool significant = !kept.empty() || c != '0';
            if (significant && static_cast<int>(kept.size()) < kMaxSignificantDigits) {
                kept += c;
                if (seenPoint) {
                    --scale;
                }
            } else if (significant && !seenPoint) {
                ++scale;
            } else if (!significant && seenPoint) {
                --scale;
            }
            in.advance();
        } else if (c == '.' && !seenPoint && !in.atEnd()) {
            seenPoint = true;
            in.advance();
        } else {
            break;
        }
    }

    int exponent = 0;
    const char marker = static_cast<char>(std::toupper(static_cast<unsigned char>(in.peek())));
    if (!in.atEnd() && (marker == 'E' || marker == 'D')) {
        in.advance();
        bool exponentNegative = false;
        if (in.take('-')) {
            exponentNegative = true;
        } else {
            in.take('+');
        }
        while (!in.atEnd() && in.peek() >= '0' && in.peek() <= '9') {
            exponent = std::min(exponent * 10 + (in.peek() - '0'), kMaxExponent);
            in.advance();
        }
        if (exponentNegative) {
            exponent = -exponent;
        }
    }

    if (!anyDigit || kept.empty()) {
        return negative ? -Extended(0) : Extended(0);
    }
    // Q: the power of ten of the first significant digit, plus one.
    const int q = scale + static_cast<int>(kept.size()) + exponent;
    if (q >= kPowerLimit) {
        const Extended twoTo127(0x1p127f);
        return negative ? -twoTo127 : twoTo127;
    }
    if (q <= -kPowerLimit) {
        return negative ? -Extended(0) : Extended(0);
    }
    // The exact decimal value, rounded once to extended precision: by our own conversion, since
    // a library's strtold rounds to its own long double, which is not the x87 format everywhere.
    return fromSoft(decimalToSoftExtended(negative, std::stoull(kept), scale + exponent));
}

}  // namespace numenhold
