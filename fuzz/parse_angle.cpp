// Latitudes and longitudes typed into the place dialog.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "text/text_forms.h"

using namespace velmaroon;

// Aborts when parseAngle turns the input bytes into a value outside 0 to largestAngleRead;
// formatAngle then runs on the value with its text unchecked.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const String text(std::string_view(reinterpret_cast<const char*>(data), size));
    const int arcMinutes = parseAngle(text);
    if (arcMinutes < 0 || arcMinutes > largestAngleRead) std::abort();
    formatAngle(arcMinutes);
    return 0;
}
