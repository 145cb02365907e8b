// Time-zone offsets typed into the place dialog.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "text/text_forms.h"
#include "base/strings.h"

using namespace velmaroon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const String text(std::string_view(reinterpret_cast<const char*>(data), size));
    std::int16_t sign = 0;
    const std::optional<std::int16_t> read = parseZone(text, sign);
    if (!read) {
        if (sign != 0) std::abort();  // no zone: the sign is left alone
        return 0;
    }
    const int zone = *read;
    // At most 99 hours and 99 minutes either way.
    if ((sign != 1 && sign != -1) || zone < -6039 || zone > 6039) std::abort();
    if (zone < -1500 || zone > 1500) return 0;  // shown as unset
    std::int16_t again = 0;
    if (parseZone(formatZone(zone), again) != read) std::abort();
    if (parseZone(internationalZone(zone), again) != read) std::abort();
    return 0;
}
