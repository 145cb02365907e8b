#include "cli/chart_json.h"
#include "cli/place_json.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <istream>
#include <limits>
#include <ostream>

#include "atlas/atlas.h"
#include "atlas/zone_offset.h"
#include "engine/calendar.h"

namespace velmaroon {
namespace {

template <typename Integer>
std::string readWholeNumber(const Json& object, std::string_view field, Integer& value, const char* bits) {
    const std::string name(field);
    const auto found = object.find(name);
    if (found == object.end()) return "missing field \"" + name + "\"";
    const Json& item = *found;
    constexpr long long low = std::numeric_limits<Integer>::min();
    constexpr long long high = std::numeric_limits<Integer>::max();
    const std::string outside = "field \"" + name + "\" is outside " + bits + " bits (" + std::to_string(low) + ".." +
                                std::to_string(high) + ")";
    if (item.is_number_unsigned()) {
        const auto v = item.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(high)) return outside;
        value = static_cast<Integer>(v);
        return "";
    }
    if (item.is_number_integer()) {
        const auto v = item.get<std::int64_t>();
        if (v < low || v > high) return outside;
        value = static_cast<Integer>(v);
        return "";
    }
    if (item.is_number_float()) {
        const double v = item.get<double>();
        if (!std::isfinite(v) || v != std::trunc(v)) return "field \"" + name + "\" is not a whole number";
        if (v < static_cast<double>(low) || v > static_cast<double>(high)) return outside;
        value = static_cast<Integer>(v);
        return "";
    }
    return "field \"" + name + "\" is not a number";
}

bool isBlank(const std::string& line) { return line.find_first_not_of(" \t\r\n\f\v") == std::string::npos; }

// The deepest nesting of arrays and objects in text, brackets inside strings not
// counted; the scan stops as soon as the depth passes limit.
int nestingDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest && (deepest = depth) > limit) break;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

std::string readInt16(const Json& object, std::string_view field, std::int16_t& value) {
    return readWholeNumber(object, field, value, "16");
}

std::string readInt32(const Json& object, std::string_view field, std::int32_t& value) {
    return readWholeNumber(object, field, value, "32");
}

std::string readBirthData(const Json& object, ChartRecord& chart, BirthZone* zone) {
    struct Field {
        const char* name;
        std::int16_t ChartRecord::*member;
    };
    static constexpr Field fields[] = {
        {"day", &ChartRecord::day},
        {"month", &ChartRecord::month},
        {"year", &ChartRecord::year},
        {"localTime", &ChartRecord::localTime},
        {"latitude", &ChartRecord::latitude},
        {"longitude", &ChartRecord::longitude},
        {"zoneOffset", &ChartRecord::zoneOffset},
    };
    // A "place" stands for those of latitude, longitude and zoneOffset not given;
    // with all three given it is only the name of the place, as stored beside
    // its coordinates, and is not looked up.
    const bool placeIsName =
        object.contains("latitude") && object.contains("longitude") && object.contains("zoneOffset");
    const bool byPlace = object.contains("place") && !placeIsName;
    const auto fromPlace = [&](const Field& field) {
        return byPlace && field.member != &ChartRecord::day && field.member != &ChartRecord::month &&
               field.member != &ChartRecord::year && field.member != &ChartRecord::localTime &&
               !object.contains(field.name);
    };
    ChartRecord read = chart;
    for (const Field& field : fields)
        if (!fromPlace(field))
            if (std::string error = readInt16(object, field.name, read.*field.member); !error.empty()) return error;
    if (std::string error = readInt32(object, "houseSystem", read.houseSystem); !error.empty()) return error;
    if (std::string error = readChartChoices(object, read.houseSystem); !error.empty()) return error;
    BirthZone birthZone;
    if (byPlace) {
        if (std::string error = readPlaceField(object, read); !error.empty()) return error;
        if (!object.contains("zoneOffset")) {
            // The offset is the legal one of the place found: what the rules say of that clock time.
            const std::vector<AtlasPlace> found = findPlaces(object.at("place").get<std::string>(), 1);
            if (!found.empty()) {
                const ZoneOffset legal =
                    zoneOffsetAt(found.front().zone, read.day, read.month, read.year, read.localTime);
                birthZone = {true, legal.ambiguous, legal.nonexistent};
            }
        }
    }
    if (std::string error = checkBirthData(read); !error.empty()) return error;
    chart = read;
    if (zone) *zone = birthZone;
    return "";
}

std::string readEphemeris(const Json& line, Ephemeris& ephemeris) {
    const auto found = line.find("ephemeris");
    if (found == line.end()) return "";
    const bool own = found->is_string() && found->get<std::string>() == "own";
    const bool swiss = found->is_string() && found->get<std::string>() == "swiss";
    if (!own && !swiss) return "field \"ephemeris\" must be \"own\" or \"swiss\"";
    ephemeris = swiss ? Ephemeris::Swiss : Ephemeris::Own;
    return "";
}

std::string ephemerisReachError(const ChartRecord& chart) {
    if (chart.source != EphemerisSource::SwissUnavailable) return "";
    return "field \"ephemeris\": Swiss Ephemeris does not reach the year " + std::to_string(chart.year) +
           " (it computes about 3000 BC to AD 3000); leave \"ephemeris\" out for the program's own theories";
}

void writeEphemeris(const ChartRecord& chart, Json& object) {
    switch (chart.source) {
    case EphemerisSource::SwissFiles: object["ephemeris"] = "swiss"; break;
    case EphemerisSource::SwissMoshier: object["ephemeris"] = "swiss-moshier"; break;
    case EphemerisSource::SwissUnavailable: object["ephemeris"] = "own"; break;
    case EphemerisSource::Own: break;
    }
}

void writeBirthZone(const BirthZone& zone, Json& object) {
    if (!zone.fromRules) return;
    object["ambiguous"] = zone.ambiguous;
    object["nonexistent"] = zone.nonexistent;
}

std::string checkHouseSystem(std::int32_t houseSystem) {
    // The system, the sidereal bit, the part by day and night and, only with the
    // sidereal bit, one of the four ayanamsas besides Fagan-Bradley.
    const std::int32_t system = houseSystem & 0xFF, zodiacBits = houseSystem & 0x7F00;
    const std::int32_t ayanamsa = (houseSystem >> 17) & 7, rest = houseSystem & ~(0xFF | 0x7F00 | 0x10000 | 0xE0000);
    const bool valid = system <= WholeSign && (zodiacBits == 0 || zodiacBits == 0x100) && rest == 0 &&
                       (ayanamsa == 0 || (zodiacBits != 0 && ayanamsa + 1 < zodiacCount));
    if (valid) return "";
    return "field \"houseSystem\" must be 0..9 (Meridian to Placidus, 9 whole signs), or 256..265 for the same in "
           "the sidereal zodiac (its ayanamsa in \"ayanamsa\", the part of fortune by day and night in "
           "\"parsByDayAndNight\")";
}

std::string readChartChoices(const Json& object, std::int32_t& houseSystem) {
    if (const auto found = object.find("ayanamsa"); found != object.end()) {
        const std::string name = found->is_string() ? found->get<std::string>() : std::string();
        const auto chosen = std::find(std::begin(ayanamsaNames), std::end(ayanamsaNames), name);
        if (name.empty() || chosen == std::end(ayanamsaNames))
            return "field \"ayanamsa\" must be one of \"fagan-bradley\", \"lahiri\", \"raman\", "
                   "\"krishnamurti\", \"galactic-centre\"";
        houseSystem = withZodiac(houseSystem, static_cast<Zodiac>(chosen - std::begin(ayanamsaNames) + 1));
    }
    if (const auto found = object.find("parsByDayAndNight"); found != object.end()) {
        if (!found->is_boolean()) return "field \"parsByDayAndNight\" must be true or false";
        houseSystem = found->get<bool>() ? houseSystem | dayNightParsBit : houseSystem & ~dayNightParsBit;
    }
    return "";
}

std::string checkRange(std::string_view field, int value, int low, int high, std::string_view unit) {
    if (value >= low && value <= high) return "";
    return "field \"" + std::string(field) + "\" must be " + std::to_string(low) + ".." + std::to_string(high) +
           std::string(unit);
}

std::string checkDate(int day, int month, int year, std::string_view dayField, std::string_view monthField,
                      std::string_view yearField) {
    if (std::string error = checkRange(yearField, year, firstYear, lastYear); !error.empty()) return error;
    if (std::string error = checkRange(monthField, month, 1, 12); !error.empty()) return error;
    const int length = daysInMonth(month, year);
    return checkRange(dayField, day, 1, length,
                      " (month " + std::to_string(month) + " of " + std::to_string(year) + " has " +
                          std::to_string(length) + " days)");
}

std::string checkBirthData(const ChartRecord& chart) {
    if (std::string error = checkDate(chart.day, chart.month, chart.year); !error.empty()) return error;
    if (std::string error = checkHouseSystem(chart.houseSystem); !error.empty()) return error;
    struct Range {
        const char* field;
        int value, low, high;
        const char* unit;
    };
    const Range ranges[] = {
        {"localTime", chart.localTime, 0, 1439, " minutes after midnight"},
        {"latitude", chart.latitude, -5400, 5400, " arc minutes (90 degrees)"},
        {"longitude", chart.longitude, -10800, 10800, " arc minutes (180 degrees)"},
        {"zoneOffset", chart.zoneOffset, -1439, 1439, " minutes (less than a day)"},
    };
    for (const Range& r : ranges)
        if (std::string error = checkRange(r.field, r.value, r.low, r.high, r.unit); !error.empty()) return error;
    return "";
}

void writeBirthData(const ChartRecord& chart, Json& object) {
    object["day"] = chart.day;
    object["month"] = chart.month;
    object["year"] = chart.year;
    object["localTime"] = chart.localTime;
    object["latitude"] = chart.latitude;
    object["longitude"] = chart.longitude;
    object["zoneOffset"] = chart.zoneOffset;
    object["houseSystem"] = chart.houseSystem;
}

void writeComputedFields(const ChartRecord& chart, Json& object) {
    object["julianCenturies"] = static_cast<double>(chart.julianCenturies);
    object["obliquity"] = static_cast<double>(chart.obliquity);
    object["gmtHours"] = static_cast<double>(chart.gmtHours);
    object["ramc"] = static_cast<double>(chart.ramc);
    object["latitudeRadians"] = static_cast<double>(chart.latitudeRadians);
    Json cusps = Json::array();
    for (std::int32_t cusp : chart.cusps) cusps.push_back(cusp);
    object["cusps"] = std::move(cusps);
    Json points = Json::array();
    for (std::int32_t point : chart.points) points.push_back(point);
    object["points"] = std::move(points);
    object["retrogradeMask"] = chart.retrogradeMask;
    writeEphemeris(chart, object);
}

std::string errorLine(std::string_view message) {
    Json line;
    line["error"] = std::string(message);
    // Input that is not UTF-8 is replaced rather than refused.
    return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string jsonBoundsError(std::string_view text) {
    if (text.size() > maxJsonLineBytes) return "is longer than " + std::to_string(maxJsonLineBytes) + " bytes";
    if (nestingDepth(text, maxJsonDepth) > maxJsonDepth)
        return "nests arrays and objects deeper than " + std::to_string(maxJsonDepth) + " levels";
    return "";
}

LineRead readBoundedLine(std::istream& in, std::string& line, std::size_t limit) {
    line.clear();
    bool tooLong = false, readAny = false;
    char piece[65536];
    for (;;) {
        // getline stops at '\n' (taken, not stored), at the end of the input, or
        // with a full piece (failbit without eofbit: the line goes on).
        in.getline(piece, sizeof piece);
        const auto count = static_cast<std::size_t>(in.gcount());
        const bool pieceFull = in.fail() && !in.eof() && !in.bad();
        const bool endOfInput = in.eof() || in.bad();
        const std::size_t stored = pieceFull || endOfInput ? count : count - 1;
        readAny = readAny || count > 0;
        if (!tooLong) {
            if (line.size() + stored > limit) {
                tooLong = true;
                std::string().swap(line);
            } else {
                line.append(piece, stored);
            }
        }
        if (pieceFull) {
            in.clear();
            continue;
        }
        if (endOfInput && !readAny) return LineRead::End;
        return tooLong ? LineRead::TooLong : LineRead::Line;
    }
}

int answerJsonLines(std::istream& in, std::ostream& out, const LineAnswer& answer) {
    // The answers go out in blocks of some 64 KiB rather than one write a line:
    // the input is untied from the output (std::cin is tied to std::cout, which
    // flushes before every read), and what has been answered is written out
    // whenever the input has nothing more waiting, so that someone typing lines by
    // hand still sees each answer before typing the next.
    constexpr std::size_t blockSize = 64 * 1024;
    std::ostream* const tied = in.tie(nullptr);
    std::string block;
    const auto writeBlock = [&] {
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
        block.clear();
    };
    int status = 0;
    std::string text;
    while (true) {
        if (in.rdbuf() && in.rdbuf()->in_avail() <= 0) {
            writeBlock();
            out.flush();
        }
        const LineRead read = readBoundedLine(in, text);
        if (read == LineRead::End) break;
        std::string error;
        Json line;
        Json result;
        if (read == LineRead::TooLong) {
            error = "line is longer than " + std::to_string(maxJsonLineBytes) + " bytes";
        } else if (isBlank(text)) {
            continue;
        } else if (std::string bounds = jsonBoundsError(text); !bounds.empty()) {
            error = "line " + bounds;
        } else {
            line = Json::parse(text, nullptr, /*allow_exceptions=*/false);
            if (line.is_discarded()) error = "line is not valid JSON";
            else if (!line.is_object()) error = "line is not a JSON object";
            else error = answer(line, result);
        }
        if (error.empty()) {
            block += result.dump(-1, ' ', false, Json::error_handler_t::replace);
        } else {
            block += errorLine(error);
            status = 1;
        }
        block += '\n';
        if (block.size() >= blockSize) writeBlock();
    }
    writeBlock();
    out.flush();
    in.tie(tied);
    return status;
}

}  // namespace velmaroon
