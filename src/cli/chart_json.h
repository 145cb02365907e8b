#pragma once
// JSON lines for the commands of velmaroon-cli: reading birth data, writing a
// computed chart, and the loop that turns every input line into one output line.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/chart_record.h"

namespace velmaroon {

using Json = nlohmann::ordered_json;  // keeps the fields in the order they are written

// Reads a whole-number field of a JSON object into a 16-bit or a 32-bit integer.
// Returns "" on success, otherwise what is wrong, naming the field, for example
// field "day" is outside 16 bits (-32768..32767). On failure value is unchanged.
// A number with a zero fraction (12.0) counts as whole.
std::string readInt16(const Json& object, std::string_view field, std::int16_t& value);
std::string readInt32(const Json& object, std::string_view field, std::int32_t& value);

// What the zone rules say of the birth time, when the zone offset of the birth
// data came from the zone of a place of the atlas (a "place" without "zoneOffset").
struct BirthZone {
    bool fromRules = false;    // the offset is the legal one of the place's zone
    bool ambiguous = false;    // the clock time occurred twice that day; the first is taken
    bool nonexistent = false;  // the clock time was skipped that day; the offset before is taken
};

// Reads the birth data of a chart: day, month, year, localTime, latitude,
// longitude, zoneOffset (16 bits each) and houseSystem (32 bits), in the units of
// ChartRecord, each within the ranges of checkBirthData. A text "place" may stand
// for latitude, longitude and zoneOffset: see readPlaceField; when all three are
// given, "place" is only the place's name and is not looked up. Other fields are
// ignored. Returns "" or the first error, as above. zone, when given, receives
// what the zone rules say of the birth time.
std::string readBirthData(const Json& object, ChartRecord& chart, BirthZone* zone = nullptr);

// Reads the optional text field "ephemeris" of a command's line: "own" (the
// program's own theories, also when the field is left out) or "swiss" (Swiss
// Ephemeris). Returns "" or the error naming the field; on failure ephemeris is
// unchanged.
std::string readEphemeris(const Json& line, Ephemeris& ephemeris);

// "" or, for a chart for which Swiss Ephemeris was chosen at a date it does not
// reach (it was computed by the own theories), the error naming the field:
// field "ephemeris": Swiss Ephemeris does not reach the year 3500 ...
std::string ephemerisReachError(const ChartRecord& chart);

// Writes "ephemeris" of a chart computed with Swiss Ephemeris chosen: "swiss" when
// every planet came from the data files, "swiss-moshier" when the library fell
// back on its analytical theory, "own" when the date lies beyond the library and
// the own theories computed it; nothing when the own theories were chosen.
void writeEphemeris(const ChartRecord& chart, Json& object);

// Writes "ambiguous" and "nonexistent" of a birth zone from the zone rules;
// nothing for an offset given as a number.
void writeBirthZone(const BirthZone& zone, Json& object);

// The years the program enters a date in (its Julian day numbers start at
// 1 January -4712; its date fields go up to 5000).
inline constexpr int firstYear = -4712;
inline constexpr int lastYear = 5000;

// Whether a date is one the program can enter: the year firstYear..lastYear,
// month 1..12 and day 1 up to the length of that month in that year. "" or the
// error naming the field: field "day" must be 1..28 (month 2 of 1951 has 28
// days). The names of the fields are those of the caller's input.
std::string checkDate(int day, int month, int year, std::string_view dayField = "day",
                      std::string_view monthField = "month", std::string_view yearField = "year");

// Whether a house-system word is one the program offers: 0..9 (Meridian to
// Placidus, whole signs), plus 256 for the sidereal zodiac, plus (only then) an
// ayanamsa in bits 17-19 (see Zodiac), plus 65536 for the part of fortune by day
// and night. "" or the error naming the field.
std::string checkHouseSystem(std::int32_t houseSystem);

// The names of the ayanamsas of the sidereal zodiac in "ayanamsa", by Zodiac from
// FaganBradley on.
inline constexpr std::string_view ayanamsaNames[zodiacCount - 1] = {"fagan-bradley", "lahiri", "raman", "krishnamurti",
                                                                    "galactic-centre"};

// Reads the optional chart choices beside "houseSystem" into its word: "ayanamsa"
// (one of ayanamsaNames: the sidereal zodiac with that ayanamsa) and
// "parsByDayAndNight" (true or false). "" or the error naming the field.
std::string readChartChoices(const Json& object, std::int32_t& houseSystem);

// Whether birth data lie in the ranges the program enters them in: the date as
// checkDate, the house system as checkHouseSystem, localTime 0..1439, latitude -5400..5400 (90 degrees), longitude
// -10800..10800 (180 degrees), zoneOffset -1439..1439 (less than a day).
// "" or the error naming the first field outside: field "month" must be 1..12.
std::string checkBirthData(const ChartRecord& chart);

// Whether a whole number lies in low..high: "" or field "latitude" must be
// -5400..5400 and the unit given (" arc minutes, 90 degrees").
std::string checkRange(std::string_view field, int value, int low, int high, std::string_view unit = "");

// Writes the birth-data fields read by readBirthData.
void writeBirthData(const ChartRecord& chart, Json& object);

// Writes what computeChart derives: julianCenturies, obliquity, gmtHours, ramc,
// latitudeRadians (as numbers), cusps (15 entries), points (20) and retrogradeMask.
void writeComputedFields(const ChartRecord& chart, Json& object);

// The longest input line a command reads, in bytes (the line break not counted),
// and the deepest nesting of arrays and objects in it. A longer or deeper line is
// answered with an error line without being parsed, so that memory stays bounded
// whatever the input holds.
inline constexpr std::size_t maxJsonLineBytes = std::size_t{1} << 20;
inline constexpr int maxJsonDepth = 64;

// "" when text lies within those bounds, else what is wrong as the rest of a
// sentence about it: "is longer than 1048576 bytes" or "nests arrays and objects
// deeper than 64 levels". Brackets inside strings do not count.
std::string jsonBoundsError(std::string_view text);

// What readBoundedLine found.
enum class LineRead { Line, TooLong, End };

// Reads the next line of in (up to '\n' or the end of the input) into line, in
// pieces of at most 64 KB. A line of more than limit bytes gives TooLong: the
// rest of it is read and thrown away, line is left empty, and the next call reads
// the line after it. End when nothing is left.
LineRead readBoundedLine(std::istream& in, std::string& line, std::size_t limit = maxJsonLineBytes);

// The error line of a line that failed: {"error":"<message>"}.
std::string errorLine(std::string_view message);

// Answers every line of in with one line on out. Blank lines are skipped. A line
// that is longer or deeper than the bounds above or not a JSON object gets an
// error line; otherwise answer turns the object
// into the result object, or returns what is wrong (then the error line is
// written instead). Returns the exit status: 1 when any line failed, 0 otherwise.
using LineAnswer = std::function<std::string(const Json& line, Json& result)>;
int answerJsonLines(std::istream& in, std::ostream& out, const LineAnswer& answer);

}  // namespace velmaroon
