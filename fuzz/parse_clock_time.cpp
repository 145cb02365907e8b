// Clock times typed into the person dialog.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "text/text_forms.h"
#include "base/strings.h"

using namespace velmaroon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const String text(std::string_view(reinterpret_cast<const char*>(data), size));
    const Reading<std::int16_t> time = readClockTime(text);
    // A time is a time of the day, or there is a reason why not.
    if (!time) {
        if (time.problem.length() == 0) std::abort();
        return 0;
    }
    if (*time.value < 0 || *time.value >= 1440) std::abort();
    // What is shown reads back as the same time.
    if (readClockTime(formatClockTime(*time.value)).value != time.value) std::abort();
    return 0;
}
