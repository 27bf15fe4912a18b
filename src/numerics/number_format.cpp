#include "numerics/number_format.hpp"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "numerics/arithmetic_error.hpp"
#include "numerics/statement_locations.hpp"

namespace numenhold {
namespace {

constexpr int kSignificantDigits = 7;

struct Rounded {
    std::string digits;  // d1 ... dn, no trailing zeros, 1 to 7 digits
    int power;           // k: the rounded magnitude lies in [10^k, 10^(k+1))
};

// Rounds the exact decimal value of a nonzero single to 7 significant digits, a remainder of
// exactly one half going away from zero. The exact value comes from printf, which converts a
// double (holding the single exactly) to as many decimal digits as asked; 120 after the point
// is more than the longest exact expansion of any single (105 significant digits).
Rounded roundToSevenDigits(float magnitude) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "%.120e", static_cast<double>(magnitude));
    const std::string_view text(buffer);
    const std::size_t exponentAt = text.find('e');
    std::string exact;
    for (char c : text.substr(0, exponentAt)) {
        if (c != '.') {
            exact += c;
        }
    }
    int power = std::stoi(std::string(text.substr(exponentAt + 1)));

    std::string digits = exact.substr(0, kSignificantDigits);
    const bool roundUp = exact[kSignificantDigits] >= '5';
    if (roundUp) {
        int i = kSignificantDigits - 1;
        while (i >= 0 && digits[i] == '9') {
            digits[i] = '0';
            --i;
        }
        if (i < 0) {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++power;
        } else {
            ++digits[i];
        }
    }
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    return {digits, power};
}

std::string plainForm(const Rounded& r) {
    const int n = static_cast<int>(r.digits.size());
    const int k = r.power;
    const int f = n - (k + 1);
    if (f <= 0) {
        return r.digits + std::string(-f, '0');
    }
    if (k >= 0) {
        return r.digits.substr(0, k + 1) + "." + r.digits.substr(k + 1);
    }
    std::string out(".");
    out.append(-k - 1, '0');
    out += r.digits;
    return out;
}

std::string exponentForm(const Rounded& r) {
    std::string out(1, r.digits[0]);
    if (r.digits.size() > 1) {
        out += '.';
        out.append(r.digits, 1);
    }
    out += r.power >= 7 ? "E+" : "E-";
    out += std::to_string(std::abs(r.power));
    return out;
}

}  // namespace

std::string formatNumber(float value) {
    if (!std::isfinite(value)) {
        throw ArithmeticError{ArithmeticError::kOverflow, statementLocation::kNumberToText};
    }
    if (value == 0) {
        return " 0 ";
    }
    const std::string sign = std::signbit(value) ? "-" : " ";
    const Rounded r = roundToSevenDigits(std::fabs(value));
    const int f = static_cast<int>(r.digits.size()) - (r.power + 1);
    const bool useExponent = r.power >= 7 || f > 7;
    std::string out = sign;
    out += useExponent ? exponentForm(r) : plainForm(r);
    out += ' ';
    return out;
}

}  // namespace numenhold
