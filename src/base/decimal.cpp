#include "base/decimal.h"

#include <algorithm>
#include <limits>

namespace velmaroon {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

void normalise(Decimal& number) {
    std::string& d = number.pDigits;
    // Zeros at the end of the fraction sit at the low end.
    std::size_t dropLow = 0;
    while (dropLow < d.size() && static_cast<int>(dropLow) < number.lDec && d[dropLow] == '0') ++dropLow;
    d.erase(0, dropLow);
    number.lDec -= static_cast<int>(dropLow);
    // Leading zeros of the integer part sit at the high end.
    while (static_cast<int>(d.size()) > number.lDec && d.back() == '0') d.pop_back();
    number.lTotal = static_cast<int>(d.size());
    if (number.lTotal == 0) {
        number.lSign = 1;
        number.lDec = 0;
    }
    number.lAlloc = static_cast<int>(d.capacity());
}

}  // namespace

Decimal readDecimal(std::string_view text) {
    Decimal number;
    std::size_t p = 0;
    while (p < text.size() && text[p] == ' ') ++p;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) {
        if (text[p] == '-') number.lSign = -1;
        ++p;
    }

    // Digits, most significant first while reading.
    std::string digits;
    int decimals = 0;
    bool seenPoint = false;
    for (; p < text.size(); ++p) {
        const char c = text[p];
        if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else if (isDigit(c)) {
            if (!seenPoint && digits.empty() && c == '0') continue;  // leading zero of the integer part
            digits.push_back(c);
            if (seenPoint) ++decimals;
        } else {
            break;
        }
    }

    if (p < text.size() && (text[p] == 'e' || text[p] == 'E')) {
        ++p;
        bool negative = false;
        if (p < text.size() && text[p] == '-') {
            negative = true;
            ++p;
        }
        int exponent = 0;
        for (; p < text.size() && isDigit(text[p]); ++p) {
            exponent = exponent * 10 + (text[p] - '0');
            if (exponent > maxDecimalExponent) exponent = maxDecimalExponent;
        }
        if (!digits.empty()) {
            if (!negative) {
                // Move the point right; zeros fill in where no decimals are left.
                if (exponent <= decimals) {
                    decimals -= exponent;
                } else {
                    digits.append(static_cast<std::size_t>(exponent - decimals), '0');
                    decimals = 0;
                }
            } else {
                decimals += exponent;
            }
        }
    }

    // Leading zeros in front where the point moved past the first digit.
    if (decimals > static_cast<int>(digits.size()))
        digits.insert(0, static_cast<std::size_t>(decimals) - digits.size(), '0');

    number.pDigits.assign(digits.rbegin(), digits.rend());
    number.lDec = decimals;
    number.lTotal = static_cast<int>(number.pDigits.size());
    normalise(number);
    return number;
}

String decimalText(const Decimal& number) {
    std::string text;
    if (number.lSign < 0 && number.lTotal > 0) text.push_back('-');
    const int integerDigits = number.lTotal - number.lDec;
    if (integerDigits <= 0) {
        text.push_back('0');
    } else {
        for (int i = number.lTotal - 1; i >= number.lDec; --i) text.push_back(number.pDigits[i]);
    }
    if (number.lDec > 0) {
        text.push_back('.');
        for (int i = number.lDec - 1; i >= 0; --i) text.push_back(number.pDigits[i]);
    }
    return String(std::move(text));
}

std::int32_t decimalIntegerPart(const Decimal& number) {
    const std::int64_t limit = number.lSign < 0 ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
                                                : std::numeric_limits<std::int32_t>::max();
    std::int64_t value = 0;
    for (int i = number.lTotal - 1; i >= number.lDec; --i) {
        value = value * 10 + (number.pDigits[i] - '0');
        if (value > limit) {
            value = limit;
            break;
        }
    }
    return static_cast<std::int32_t>(number.lSign < 0 ? -value : value);
}

}  // namespace velmaroon
