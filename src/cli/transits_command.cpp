// velmaroon-cli transits: the transits of a period to a natal chart, with the
// stations and ingresses of the moving bodies.
#include <cmath>
#include <string>
#include <vector>

#include "atlas/atlas.h"
#include "cli/chart_json.h"
#include "cli/commands.h"
#include "cli/timing_json.h"
#include "engine/calendar.h"
#include "engine/chart.h"
#include "engine/chart_record.h"
#include "ephemeris/chart_ephemeris.h"
#include "transits/transit_search.h"

namespace velmaroon {
namespace {

// Reads an optional array of whole numbers, each one of the allowed.
std::string readIndexList(const Json& line, const char* field, std::vector<int>& values, bool (*allowed)(int),
                          const char* allowedText) {
    const auto found = line.find(field);
    if (found == line.end()) return "";
    if (!found->is_array()) return std::string("field \"") + field + "\" must be an array of " + allowedText;
    std::vector<int> read;
    for (const Json& item : *found) {
        if (!item.is_number()) return std::string("field \"") + field + "\" must be an array of " + allowedText;
        const double v = item.get<double>();
        if (v != std::floor(v) || !allowed(static_cast<int>(v)) || std::fabs(v) > 1000)
            return std::string("field \"") + field + "\" must be an array of " + allowedText;
        read.push_back(static_cast<int>(v));
    }
    values = read;
    return "";
}

std::string readNumber(const Json& line, const char* field, double low, double high, bool lowIncluded, double& value,
                       const char* rangeText) {
    const auto found = line.find(field);
    if (found == line.end()) return "";
    if (!found->is_number()) return std::string("field \"") + field + "\" is not a number";
    const double v = found->get<double>();
    if (!(lowIncluded ? v >= low : v > low) || !(v <= high))
        return std::string("field \"") + field + "\" must be " + rangeText;
    value = v;
    return "";
}

// The clock of the moments: the zone of "place", or "zoneOffset"; otherwise the
// zone of the natal place, or the natal zone offset.
std::string readClock(const Json& line, const Json& natalObject, const ChartRecord& natal, TransitClock& clock) {
    clock.zone.clear();
    clock.zoneOffset = natal.zoneOffset;
    if (natalObject.contains("place") && !natalObject.contains("zoneOffset") && natalObject["place"].is_string()) {
        const std::vector<AtlasPlace> found = findPlaces(natalObject["place"].get<std::string>(), 1);
        if (!found.empty()) clock.zone = found.front().zone;
    }
    for (const char* field : {"latitude", "longitude"}) {
        std::int16_t v = 0;
        if (line.contains(field))
            if (std::string error = readInt16(line, field, v); !error.empty()) return error;
    }
    if (line.contains("latitude"))
        if (std::string e = checkRange("latitude", line["latitude"].get<int>(), -5400, 5400); !e.empty()) return e;
    if (line.contains("longitude"))
        if (std::string e = checkRange("longitude", line["longitude"].get<int>(), -10800, 10800); !e.empty()) return e;
    if (line.contains("zoneOffset")) {
        std::int16_t offset = 0;
        if (std::string error = readInt16(line, "zoneOffset", offset); !error.empty()) return error;
        if (std::string error = checkRange("zoneOffset", offset, -1439, 1439); !error.empty()) return error;
        clock.zone.clear();
        clock.zoneOffset = offset;
    } else if (line.contains("place")) {
        if (!line["place"].is_string()) return "field \"place\" is not a text";
        const std::string text = line["place"].get<std::string>();
        const std::vector<AtlasPlace> found = findPlaces(text, 1);
        if (found.empty()) return "no place matches \"" + text + "\" (field \"place\")";
        clock.zone = found.front().zone;
    }
    return "";
}

double dayNumberOf(const TransitDate& date) { return dayNumber(date.day, date.month, date.year); }

Json momentFields(const TransitMoment& m, Json object) {
    object["julianDay"] = m.julianDay;
    object["day"] = m.day;
    object["month"] = m.month;
    object["year"] = m.year;
    object["localTime"] = m.localTime;
    object["zoneOffset"] = m.zoneOffset;
    return object;
}

int runTransits(std::istream& in, std::ostream& out) {
    return answerJsonLines(in, out, [](const Json& line, Json& result) {
        const auto natalField = line.find("natal");
        if (natalField == line.end()) return std::string("missing field \"natal\"");
        if (!natalField->is_object()) return std::string("field \"natal\" is not an object");
        ChartRecord natal;
        if (std::string error = readBirthData(*natalField, natal); !error.empty()) return "natal: " + error;
        if (const auto name = natalField->find("name"); name != natalField->end()) {
            if (!name->is_string()) return std::string("natal: field \"name\" is not a text");
            natal.name = name->get<std::string>();
        }
        if (std::string error = readEphemeris(line, natal.choices.ephemeris); !error.empty()) return error;
        castChart(natal);
        if (std::string error = ephemerisReachError(natal); !error.empty()) return error;
        natal.status = validStatus;

        TransitQuery q;
        q.natal = natal;
        if (std::string error = readDate(line, "from", q.from.day, q.from.month, q.from.year); !error.empty())
            return error;
        if (std::string error = readDate(line, "to", q.to.day, q.to.month, q.to.year); !error.empty()) return error;
        if (std::string error = readIndexList(
                line, "bodies", q.bodies, [](int b) { return (b >= Sun && b <= Pluto) || b == Node; },
                "point indices 0..9 or 13");
            !error.empty())
            return error;
        if (std::string error = readIndexList(
                line, "natalPoints", q.natalPoints,
                [](int p) { return p >= 0 && p < transitPointCount && p != transitCuspBase; },
                "point indices 0..19, or 20..31 for the cusps 1..12");
            !error.empty())
            return error;
        const auto aspects = line.find("aspects");
        if (aspects != line.end()) {
            if (!aspects->is_array()) return std::string("field \"aspects\" must be an array of angles 0..180");
            q.aspects.clear();
            for (const Json& a : *aspects) {
                if (!a.is_number() || !(a.get<double>() >= 0 && a.get<double>() <= 180))
                    return std::string("field \"aspects\" must be an array of angles 0..180");
                q.aspects.push_back(a.get<double>());
            }
        }
        if (std::string error = readNumber(line, "orb", 0, 30, false, q.orb, "more than 0 and at most 30 degrees");
            !error.empty())
            return error;
        if (std::string error = readClock(line, *natalField, natal, q.clock); !error.empty()) return error;
        const double first = dayNumberOf(q.from), last = dayNumberOf(q.to);
        if (last < first) return std::string("field \"to\": the period ends before it begins");
        if (last - first > transitLongestPeriodYears * 365.2425)
            return std::string("field \"to\": the period is longer than 200 years");

        const TransitResult found = searchTransits(q);
        if (!found.error.empty()) return found.error;
        Json transits = Json::array();
        for (const Transit& t : found.transits) {
            Json o;
            o["body"] = t.body;
            o["aspect"] = t.aspect;
            o["natalPoint"] = t.natalPoint;
            o = momentFields(t.exact, o);
            o["retrograde"] = t.retrograde;
            o["pass"] = t.pass;
            o["passes"] = t.passes;
            o["orbFrom"] = t.orbFrom;
            o["orbTo"] = t.orbTo;
            transits.push_back(o);
        }
        Json stations = Json::array();
        for (const TransitStation& s : found.stations) {
            Json o;
            o["body"] = s.body;
            o = momentFields(s.moment, o);
            o["retrograde"] = s.retrograde;
            o["longitude"] = s.longitude;
            stations.push_back(o);
        }
        Json ingresses = Json::array();
        for (const TransitIngress& i : found.ingresses) {
            Json o;
            o["body"] = i.body;
            o["kind"] = i.kind == TransitIngress::Kind::Sign ? "sign" : "house";
            o["entered"] = i.entered;
            o = momentFields(i.moment, o);
            o["retrograde"] = i.retrograde;
            ingresses.push_back(o);
        }
        result["transits"] = transits;
        result["stations"] = stations;
        result["ingresses"] = ingresses;
        return std::string();
    });
}

constexpr const char* transitsHelp =
    "Usage: velmaroon-cli transits\n"
    "\n"
    "Finds the transits of a period to a natal chart: every moment at which a moving\n"
    "body stands exactly at an aspect to a natal point, with the stations of the\n"
    "planets and their ingresses into the signs and the natal houses. Reads JSON\n"
    "lines on standard input and writes one JSON line per input line on standard\n"
    "output.\n"
    "\n"
    "Each input line is a JSON object with these fields:\n"
    "  natal              the birth data as velmaroon-cli chart reads them (day,\n"
    "                     month, year, localTime, latitude, longitude, zoneOffset,\n"
    "                     houseSystem, or \"place\"), \"name\" optional; a sidereal\n"
    "                     house system gives sidereal transits\n"
    "  from, to           {\"day\",\"month\",\"year\"}: the period, from the start of\n"
    "                     the first day to the end of the last, local time; at most\n"
    "                     200 years\n"
    "  bodies             optional: the moving bodies, point indices as in chart's\n"
    "                     \"points\" (0..9, 13 the true node); default\n"
    "                     [0,2,3,4,5,6,7,8,9] (the Moon only when asked)\n"
    "  natalPoints        optional: the natal points, indices 0..19 as in \"points\",\n"
    "                     20..31 for the cusps 1..12; default [0,...,9,14,15]\n"
    "  aspects            optional: angles in degrees, 0..180; default\n"
    "                     [0,60,90,120,180]; each but 0 and 180 on both sides\n"
    "  orb                optional: the transit orb in degrees, more than 0 and at\n"
    "                     most 30; default 1\n"
    "  place              optional: the place whose legal time the moments are told\n"
    "                     in (looked up as velmaroon-cli place does); or\n"
    "  latitude, longitude, zoneOffset\n"
    "                     optional: a place by numbers (arc minutes, minutes, as in\n"
    "                     chart); the moments are told at zoneOffset. Without them\n"
    "                     the natal place: the legal time of its zone when the natal\n"
    "                     data named a \"place\" without \"zoneOffset\", otherwise the\n"
    "                     natal zoneOffset\n"
    "  ephemeris          optional: \"own\" (the program's own theories, the default)\n"
    "                     or \"swiss\" (Swiss Ephemeris), for the natal chart and the\n"
    "                     moving bodies alike\n"
    "\n"
    "Each output line is {\"transits\":[...],\"stations\":[...],\"ingresses\":[...]},\n"
    "each list sorted by time, each moment to the minute:\n"
    "  transits           {\"body\",\"aspect\",\"natalPoint\",\"julianDay\" (Greenwich\n"
    "                     time, with its fraction), \"day\",\"month\",\"year\",\n"
    "                     \"localTime\" (minutes after local midnight), \"zoneOffset\"\n"
    "                     (minutes, Greenwich time = local time + zoneOffset),\n"
    "                     \"retrograde\" (true/false), \"pass\",\"passes\" (pass 1 of 3\n"
    "                     of a retrograde loop), \"orbFrom\",\"orbTo\" (the Julian\n"
    "                     days the body came within the orb and left it)}\n"
    "  stations           {\"body\", the moment as above, \"retrograde\" (true: it\n"
    "                     turns retrograde, false: direct), \"longitude\" (degrees)}\n"
    "  ingresses          {\"body\",\"kind\" (\"sign\" or \"house\"), \"entered\" (sign\n"
    "                     0 Aries..11 Pisces, or house 1..12), the moment as above,\n"
    "                     \"retrograde\"}\n"
    "At each moment listed the body's longitude equals the natal point plus or\n"
    "minus the aspect to within 0.0005 degrees.\n"
    "\n"
    "A line that cannot be read is answered with {\"error\":\"<what is wrong, naming\n"
    "the field>\"} and the next line is read as usual. The exit status is 1 when any\n"
    "line failed, 0 otherwise.\n"
    "\n"
    "Example:\n"
    "  echo '{\"natal\":{\"day\":5,\"month\":3,\"year\":1970,\"localTime\":600,\"latitude\":3142,\n"
    "         \"longitude\":-294,\"zoneOffset\":-60,\"houseSystem\":8},\n"
    "         \"from\":{\"day\":1,\"month\":1,\"year\":2025},\"to\":{\"day\":31,\"month\":12,\n"
    "         \"year\":2025},\"place\":\"Amsterdam\"}' | velmaroon-cli transits\n";

}  // namespace

extern const Command transitsCommand;
const Command transitsCommand{"transits", "transits, stations and ingresses of a period to a natal chart", transitsHelp,
                              runTransits};

}  // namespace velmaroon
