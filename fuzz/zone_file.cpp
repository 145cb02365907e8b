// The zone file reader on arbitrary bytes, as a damaged or hostile file in the
// system's zone folder would give them: read or refused, and a zone read answers
// for any moment. The POSIX rule on the same bytes as a text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "atlas/zone_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmaroon;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const auto zone = ZoneData::read(bytes)) {
        for (const ZoneSeconds t : {ZoneSeconds{-1'000'000'000'000}, ZoneSeconds{0}, ZoneSeconds{2'200'000'000},
                                    ZoneSeconds{1'000'000'000'000}}) {
            const ZonePeriod period = zone->periodAt(t);
            if (period.begin > t || period.end <= t) __builtin_trap();
        }
    }
    if (const auto rule = parseZoneRule(bytes.substr(0, 64)))
        for (const int year : {-32000, 1970, 2040, 32000}) zoneRuleChanges(*rule, year);
    return 0;
}
