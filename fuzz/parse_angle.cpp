// Latitudes and longitudes typed into the place dialog.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "text/text_forms.h"
#include "base/strings.h"

using namespace velmaroon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const String text(std::string_view(reinterpret_cast<const char*>(data), size));
    const Reading<TypedAngle> angle = readAngle(text);
    if (!angle) {
        if (angle.problem.length() == 0) std::abort();
        return 0;
    }
    // At most three digits of degrees and 59 minutes, rounded up by one.
    if (angle.value->arcMinutes < 0 || angle.value->arcMinutes > 999 * 60 + 60) std::abort();
    formatAngle(angle.value->arcMinutes);
    return 0;
}
