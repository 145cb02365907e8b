#pragma once
// The decimal number through which every number typed into a dialog field is
// read: any number of digits, kept as characters, so that reading never loses a
// digit before the program decides what to keep of it.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/strings.h"

namespace velmaroon {

// Always normalised: no zeros at the end of the fraction, no leading zeros in
// the integer part, and sign +1 when there are no digits (the number 0).
// 12.5 is held as lSign +1, lTotal 3, lDec 1, pDigits "521".
struct Decimal {
    int lSign = 1;        // +1 or -1
    int lTotal = 0;       // number of digits held (the length of pDigits)
    int lDec = 0;         // how many of them lie after the decimal point (at most lTotal)
    int lAlloc = 0;       // capacity of the digit buffer
    std::string pDigits;  // '0'..'9', least significant first
};

// Exponents are taken up to this size; a larger one counts as this one. It keeps
// a text like 1e999999999 from asking for a billion digits, and changes nothing
// that the program reads: such numbers lie far outside the 32-bit range anyway.
inline constexpr int maxDecimalExponent = 9999;

// Reads a decimal number from the start of a text: blanks, an optional sign,
// digits with at most one '.', an optional exponent ('e' or 'E', an optional
// '-', digits). The first character that fits none of these ends the number; a
// text without digits gives 0. "  -12.70abc" gives -12.7, "1e3" gives 1000,
// "5e-2" gives 0.05.
Decimal readDecimal(std::string_view text);

// The text of a decimal number: "-" when negative, the integer digits or "0",
// then '.' and the decimals when there are any. -12.7 gives "-12.7", 0.05 "0.05".
String decimalText(const Decimal& number);

// The integer part, truncated toward zero and limited to the 32-bit signed
// range: -12.7 gives -12, 99999999999 gives 2147483647.
std::int32_t decimalIntegerPart(const Decimal& number);

}  // namespace velmaroon
