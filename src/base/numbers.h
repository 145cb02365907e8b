#pragma once
// Conversions between numbers and the texts the dialogs and views show.
#include <cstdint>
#include <string_view>

#include "base/strings.h"

namespace velmaroon {

// A whole number as decimal text: a minus sign when negative, no leading zeros
// or blanks. -42 gives "-42", 0 gives "0".
String wholeNumberText(long value);

// A number with two decimals, rounded: 3.14159 gives "3.14", -0.5 gives "-0.50".
String twoDecimalsText(long double value);

// Reads the number a user typed into a field: the text is read as a decimal
// number (readDecimal), its integer part truncated toward zero and limited to the
// 32-bit signed range, and the low 16 bits of that handed over as a signed 16-bit
// number. "  -12.7" gives -12, "12abc" 12, "1e3" 1000, "-" 0, "70000" 4464.
std::int16_t readWholeNumber(std::string_view text);
inline std::int16_t readWholeNumber(const String& text) { return readWholeNumber(text.view()); }
inline std::int16_t readWholeNumber(const char* text) { return readWholeNumber(std::string_view(text ? text : "")); }

}  // namespace velmaroon
