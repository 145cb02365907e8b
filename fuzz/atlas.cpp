// The atlas on arbitrary input: an atlas read from any text, looked up by
// names taken from the same input; the program's atlas looked up by the whole
// input; the zone offset of any zone name and date. Nothing undefined, and
// never more matches than asked for.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "atlas/atlas.h"
#include "atlas/zone_offset.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmaroon;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Atlas atlas(text);
    for (std::size_t at = 0; at < text.size() && at < 64 * 16; at += 64) {
        const std::string query = text.substr(at, 12);
        if (atlas.find(query, 3).size() > 3) __builtin_trap();
        for (const AtlasPlace& place : atlas.find(query)) placeLabel(place);
    }
    if (findPlaces(text, 20).size() > 20) __builtin_trap();

    if (size >= 8) {
        std::int16_t numbers[4];
        std::memcpy(numbers, data, sizeof numbers);
        const std::string zone = text.substr(8, 40);
        const ZoneOffset offset = zoneOffsetAt(zone, numbers[0], numbers[1], numbers[2], numbers[3]);
        describeZoneOffset(offset, zone);
        const ZoneOffset amsterdam = zoneOffsetAt("Europe/Amsterdam", numbers[0], numbers[1], numbers[2], numbers[3]);
        describeZoneOffset(amsterdam, "Europe/Amsterdam");
    }
    return 0;
}
