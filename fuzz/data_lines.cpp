// The birth-data and place files as a user's editor may leave them: any bytes
// at all are read into lines and entries without fault, and every entry that
// the program writes reads back as it was written.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/birth_file.h"
#include "data/data_lines.h"
#include "data/place_file.h"
#include "support/scratch_folder.h"
#include "base/strings.h"

using namespace velmaroon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = fuzz::scratchFolder("data-lines") + "/velto.bse";
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    const auto lines = readDataLines(path);
    if (!lines) return 0;
    for (const String& line : *lines) {
        if (line.length() >= lineBufferSize) std::abort();
        const BirthEntry person = parseBirthLine(line);
        const PlaceEntry place = parsePlaceLine(line);
        if (person.name != place.place) std::abort();
        // What the program would write reads back unchanged when the fields are
        // storable, the numbers fit their pieces and the line fits the reader.
        const String written = formatBirthLine(person);
        const auto fits = [](int v, int low, int high) { return v >= low && v <= high; };
        if (storableField(person.name) && storableField(person.place) && person.place.length() > 0 &&
            fits(person.day, -99, 999) && fits(person.month, -99, 999) && fits(person.year, -9999, 99999) &&
            written.length() < lineBufferSize - 1) {
            const BirthEntry back = parseBirthLine(written);
            if (back.name != person.name || back.place != person.place || back.day != person.day ||
                back.month != person.month || back.year != person.year || back.localTime != person.localTime ||
                back.latitude != person.latitude || back.longitude != person.longitude ||
                back.zoneOffset != person.zoneOffset)
                std::abort();
        }
        const String placeLine = formatPlaceLine(place);
        if (storableField(place.place) && placeLine.length() < lineBufferSize - 1) {
            const PlaceEntry back = parsePlaceLine(placeLine);
            if (back.place != place.place || back.latitude != place.latitude || back.longitude != place.longitude ||
                back.zoneOffset != place.zoneOffset)
                std::abort();
        }
    }
    removeEndOfFileMarker(path);
    return 0;
}
