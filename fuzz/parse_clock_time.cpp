// Clock times typed into the person dialog.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "text/text_forms.h"

using namespace velmaroon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const String text(std::string_view(reinterpret_cast<const char*>(data), size));
    const int minutes = parseClockTime(text);
    if (minutes < 0 || minutes >= 1440) std::abort();
    // What is shown reads back as the same time.
    if (parseClockTime(formatClockTime(minutes)) != minutes) std::abort();
    return 0;
}
