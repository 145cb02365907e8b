// velmaroon-cli place: places of the atlas by name, with the legal zone offset
// of a date.
#include <ctime>

#include "cli/commands.h"
#include "cli/place_json.h"
#include "atlas/atlas.h"
#include "atlas/zone_offset.h"
#include "cli/chart_json.h"
#include "engine/chart_record.h"

namespace velmaroon {

Json placeMatchJson(const AtlasPlace& place, const ZoneOffset& offset) {
    Json match;
    match["name"] = place.name;
    match["country"] = place.country;
    match["region"] = place.region;
    match["latitude"] = place.latitude;
    match["longitude"] = place.longitude;
    match["zone"] = place.zone;
    if (offset.known) match["zoneOffset"] = offset.offsetMinutes;
    else match["zoneOffset"] = nullptr;
    match["summerTime"] = offset.summerTime;
    match["ambiguous"] = offset.ambiguous;
    match["nonexistent"] = offset.nonexistent;
    match["population"] = place.population;
    return match;
}

namespace {

constexpr std::size_t maximumMatches = 20;

std::string readPlaceText(const Json& object, std::string& text) {
    const auto place = object.find("place");
    if (place == object.end()) return "missing field \"place\"";
    if (!place->is_string()) return "field \"place\" is not a text";
    text = place->get<std::string>();
    return "";
}

std::string checkDateAndTime(int day, int month, int year, int localTime) {
    if (std::string error = checkDate(day, month, year); !error.empty()) return error;
    return checkRange("localTime", localTime, 0, 1439, " minutes after midnight");
}

// The date and clock time of a place line: its own, or today at noon.
std::string readMoment(const Json& line, int& day, int& month, int& year, int& localTime) {
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    day = today.tm_mday, month = today.tm_mon + 1, year = today.tm_year + 1900, localTime = 720;
    const int given = int(line.contains("day")) + int(line.contains("month")) + int(line.contains("year"));
    if (given != 0 && given != 3) return "give \"day\", \"month\" and \"year\" together, or none of them";
    std::int16_t value = 0;
    for (auto [name, target] : {std::pair{"day", &day}, std::pair{"month", &month}, std::pair{"year", &year},
                                std::pair{"localTime", &localTime}}) {
        if (!line.contains(name)) continue;
        if (std::string error = readInt16(line, name, value); !error.empty()) return error;
        *target = value;
    }
    return checkDateAndTime(day, month, year, localTime);
}

int runPlace(std::istream& in, std::ostream& out) {
    return answerJsonLines(in, out, [](const Json& line, Json& result) {
        std::string text;
        if (std::string error = readPlaceText(line, text); !error.empty()) return error;
        int day = 0, month = 0, year = 0, localTime = 0;
        if (std::string error = readMoment(line, day, month, year, localTime); !error.empty()) return error;
        Json matches = Json::array();
        for (const AtlasPlace& place : findPlaces(text, maximumMatches))
            matches.push_back(placeMatchJson(place, zoneOffsetAt(place.zone, day, month, year, localTime)));
        // A name the atlas does not know: the places spelt nearest to it.
        if (matches.empty()) {
            Json suggestions = Json::array();
            for (const AtlasPlace& place : builtinAtlas().suggest(text))
                suggestions.push_back(placeMatchJson(place, zoneOffsetAt(place.zone, day, month, year, localTime)));
            result["matches"] = std::move(matches);
            result["suggestions"] = std::move(suggestions);
            return std::string();
        }
        result["matches"] = std::move(matches);
        return std::string();
    });
}

constexpr const char* placeHelp =
    "Usage: velmaroon-cli place\n"
    "\n"
    "Looks places up in the program's atlas (the places of at least about 1000\n"
    "inhabitants of the GeoNames data) and gives their coordinates and the zone\n"
    "offset in force there on a date. Reads JSON lines on standard input and writes\n"
    "one JSON line per input line on standard output.\n"
    "\n"
    "Each input line is a JSON object with these fields:\n"
    "  place              the name, as a user types it: letter case, accents, blanks\n"
    "                     and hyphens do not count (\"den bosch\", \"liege\"); Dutch\n"
    "                     names are known (\"Luik\", \"Parijs\")\n"
    "  day, month, year   the date (Gregorian), optional: all three or none; without\n"
    "                     them, today\n"
    "  localTime          local clock time, minutes after midnight (0..1439),\n"
    "                     optional: noon without it\n"
    "\n"
    "Each output line is {\"matches\":[...]}, at most 20, best first: places whose\n"
    "name equals the text first, then those whose name begins with it (so that a\n"
    "beginning serves for completion), each group largest first. When nothing\n"
    "matches, the line is {\"matches\":[],\"suggestions\":[...]}: at most 8 places\n"
    "whose name is spelt nearest to the text (\"Antwerpn\" gives Antwerpen first),\n"
    "nearest first, with the same fields as a match. A match has:\n"
    "  name               the name that matched\n"
    "  country            ISO 3166 code (\"NL\")\n"
    "  region             province or state, \"\" when not known\n"
    "  latitude           arc minutes, north positive\n"
    "  longitude          arc minutes, west positive, east negative\n"
    "  zone               IANA time-zone name (\"Europe/Amsterdam\")\n"
    "  zoneOffset         minutes to add to localTime to get Greenwich time, from\n"
    "                     the system's zone data, rounded to whole minutes; null when\n"
    "                     the system lacks the zone\n"
    "  summerTime         true when summer time was in force\n"
    "  ambiguous          the clock time occurred twice that day (summer time ended);\n"
    "                     the first occurrence, in summer time, is given\n"
    "  nonexistent        the clock time did not occur that day (summer time began);\n"
    "                     the offset before the change is given\n"
    "  population         inhabitants\n"
    "\n"
    "chart, return, progress and render accept \"place\" in the birth data in place\n"
    "of latitude, longitude and zoneOffset, and use the first match; those of the\n"
    "three that are given as well are used as given.\n"
    "\n"
    "A line that cannot be read is answered with {\"error\":\"<what is wrong>\"} and the\n"
    "next line is read as usual. Blank lines are skipped. The exit status is 1 when\n"
    "any line failed, 0 otherwise.\n"
    "\n"
    "Example:\n"
    "  echo '{\"place\":\"Den Haag\",\"day\":12,\"month\":5,\"year\":1950,\"localTime\":870}' |\n"
    "    velmaroon-cli place\n";

}  // namespace

std::string readPlaceField(const Json& object, ChartRecord& chart) {
    if (!object.contains("place")) return "";
    std::string text;
    if (std::string error = readPlaceText(object, text); !error.empty()) return error;
    if (std::string error = checkDateAndTime(chart.day, chart.month, chart.year, chart.localTime); !error.empty())
        return error;
    const std::vector<AtlasPlace> found = findPlaces(text, 1);
    if (found.empty()) return "no place matches \"" + text + "\" (field \"place\")";
    const AtlasPlace& place = found.front();
    if (!object.contains("latitude")) chart.latitude = static_cast<std::int16_t>(place.latitude);
    if (!object.contains("longitude")) chart.longitude = static_cast<std::int16_t>(place.longitude);
    if (!object.contains("zoneOffset")) {
        const ZoneOffset offset = zoneOffsetAt(place.zone, chart.day, chart.month, chart.year, chart.localTime);
        if (!offset.known)
            return "the system's time-zone data give no offset for the zone " + place.zone + " of \"" + place.name +
                   "\" on that date; give \"zoneOffset\" (field \"place\")";
        chart.zoneOffset = static_cast<std::int16_t>(offset.offsetMinutes);
    }
    return "";
}

extern const Command placeCommand;
const Command placeCommand{"place", "find places in the atlas, with the zone offset of a date", placeHelp, runPlace};

}  // namespace velmaroon
