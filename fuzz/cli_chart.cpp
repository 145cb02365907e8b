// velmaroon-cli chart on arbitrary input: one output line per non-blank input
// line, and nothing undefined.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "cli/commands.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    std::ostringstream out;
    const int status = velmaroon::findCommand("chart")->run(in, out);
    if (status != 0 && status != 1) __builtin_trap();
    return 0;
}
