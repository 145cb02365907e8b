/*
 * Formats numbers with snprintf in stack buffers, falling back to a heap string for long results,
 * and narrows typed decimal text to 16 bits by way of a 32-bit integer.
 */
#include "base/numbers.h"

#include <cstdio>
#include <string>

#include "base/decimal.h"

namespace velmaroon {

String wholeNumberText(long value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%ld", value);
    return String(buffer);
}

String twoDecimalsText(long double value) {
    char buffer[64];
    const int needed = std::snprintf(buffer, sizeof buffer, "%.2Lf", value);
    if (needed < 0) return String("");
    // The count leaves out the terminating zero, so 63 characters still fit the 64 bytes and 64 do
    // not.
    if (static_cast<std::size_t>(needed) < sizeof buffer) return String(buffer);
    // Very large values have many integer digits.
    std::string text(static_cast<std::size_t>(needed) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%.2Lf", value);
    text.resize(static_cast<std::size_t>(needed));
    return String(std::move(text));
}

std::int16_t readWholeNumber(std::string_view text) {
    const std::int32_t whole = decimalIntegerPart(readDecimal(text));
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(whole) & 0xFFFFu));
}

}  // namespace velmaroon
