// Feeds arbitrary input lines to the timing commands of velmaroon-cli (return,
// progress, arc, transits). The first byte picks the command. Every line must be
// answered promptly, with no undefined behaviour, whatever dates, zones and natal
// data the line holds. The seeds start with 0 (return), 1 (progress), 2 (arc) or
// 3 (transits).
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "cli/commands.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const char* const names[] = {"return", "progress", "arc", "transits"};
    const velmaroon::Command* command = velmaroon::findCommand(names[data[0] % 4]);
    std::istringstream in(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    std::ostringstream out;
    command->run(in, out);
    return 0;
}
