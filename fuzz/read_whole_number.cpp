// Numbers typed into any dialog field, and the decimal numbers behind them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/decimal.h"
#include "base/numbers.h"
#include "base/strings.h"

using namespace velmaroon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    readWholeNumber(text);
    const Decimal d = readDecimal(text);
    // Always normalised.
    if (d.lTotal != static_cast<int>(d.pDigits.size()) || d.lDec < 0 || d.lDec > d.lTotal) std::abort();
    if (d.lTotal == 0 && d.lSign != 1) std::abort();
    if (d.lDec > 0 && d.pDigits[0] == '0') std::abort();
    if (d.lTotal > d.lDec && d.pDigits[d.lTotal - 1] == '0') std::abort();
    // Its text reads back as the same number.
    const String shown = decimalText(d);
    const Decimal back = readDecimal(shown.view());
    if (back.lSign != d.lSign || back.lDec != d.lDec || back.pDigits != d.pDigits) std::abort();
    return 0;
}
