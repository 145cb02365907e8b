// Time-zone offsets typed into the place dialog.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "data/text_forms.h"

using namespace velmaroon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const String text(std::string_view(reinterpret_cast<const char*>(data), size));
    std::int16_t sign = 0;
    const int zone = parseZone(text, sign);
    if ((sign != 1 && sign != -1) || zone <= -1440 || zone >= 1440) std::abort();
    std::int16_t again = 0;
    if (parseZone(formatZone(zone), again) != zone) std::abort();
    return 0;
}
