#pragma once
// The text forms of dates, clock times, geographic angles and time-zone offsets:
// how a text typed by the user is read into the fields of a ChartRecord, and how
// those fields are shown again. Reading is forgiving and never reports an error:
// odd input gives clamped or partial values, and a zone text that is no zone
// gives nothing. Whether a value is acceptable for a chart (a latitude beyond 90
// degrees, a year the chart computation does not cover) the dialogs judge. The
// same output forms are used by the dialogs, the reports and the wheel.
//
// Units: clock time in minutes after midnight; angles in arc minutes (degrees x 60
// + minutes), not negative (the hemisphere is shown apart); zone offsets in
// minutes added to the local time to give Greenwich time (-60 for Central
// European time). Unset values are 30000 (notSet), an unset day is -1.
//
// Every text is read by position; a position past the end of the text holds no
// character (it is no digit and no separator). A text that does not begin with a
// digit reads its day, hour or degrees as 0.
#include <cstdint>
#include <optional>

#include "engine/chart_record.h"
#include "base/strings.h"

namespace velmaroon {

// The decimal text of n with a "0" in front when n is below 10: 5 gives "05",
// 12 gives "12".
String pad2(int n);

// Reads a date into day, month and year of chart. Texts of 4 characters or fewer
// change nothing. The day is the one or two digits at the start, the month
// follows after separators as one or two digits or as a name, the year is the
// next (at most four) digits, below 100 taken as 19xx. A month name is any word
// starting with the first three letters of one of monthNames or with one of the
// usual Dutch abbreviations: "jan", "feb", "mrt" or "maa", "apr", "mei", "jun",
// "jul", "aug", "sep" (and so "sept"), "okt" or "oct", "nov", "dec"; a word that
// is no month keeps the month the chart had. A text that begins with four
// digits is read as year, month, day ("1950-05-12"), and changes nothing until
// its day is there. The result is clamped into
// a real date. "12 januari 1950", "12-1-1950", "12.1.50", "12 mrt 1950" and
// "1950-01-12" all give the day, month and year they name; "31 februari 1951"
// gives 28 2 1951. When month or year cannot be found within 50 characters,
// those fields keep their values.
void parseDate(const String& text, ChartRecord& chart, const String (&monthNames)[12]);

// A date as shown: "5 Mei 1950"; an empty text when day is negative (no person).
// A month outside 1..12 is shown with the nearest month's name.
String formatDate(int day, int month, int year, const String (&monthNames)[12]);

// The program's month names, "Januari" to "December": the table the program
// state starts with, and what the command-line companion uses.
const String (&dutchMonthNames())[12];

// The name of the house system of a houseSystem word (bits 0-3): 8 gives
// "Placidus"; a value above 8 names no system and gives "".
const char* houseSystemName(std::int32_t houseSystem);

// The zodiac of a houseSystem word: "Siderisch" when any of bits 8-14 is set,
// else "Tropisch".
const char* zodiacName(std::int32_t houseSystem);

// Reads a clock time: one or two digits of hours, then after any other
// characters (looked for up to position 10) one or two digits of minutes; "pm"
// anywhere after the first character adds 12 hours to an hour below 12. Minutes
// 0..1439; a time of 24:00 or later ("25:00", "25") becomes 0. "14:30", "2.30 pm", "2 30pm" and
// "1430" give 870; "12:15 am" gives 735.
std::int16_t parseClockTime(const String& text);

// A clock time as shown, on the 24-hour clock: "14:30" for 870, "12:15" for 735,
// "00:00" for 0; an empty text when the absolute value exceeds 1500 (unset).
String formatClockTime(int minutes);

// Reads an angle: its degrees at the start, then after any other characters
// (looked for up to position 10) one or two digits of minutes. The degrees are
// one or two digits, or three when the text begins with three or five digits
// ("174'00", "123 45", "17400"), so that longitudes beyond 99 degrees can be
// typed; four digits read as degrees and minutes ("1234" is 12 34). Arc minutes:
// "52 05" and "52'05" give 3125, "5" gives 300, "4.5" gives 245, "174'00" gives
// 10440. Readings above 19999 (333 degrees, more than any coordinate) give 19999,
// so that they stay too large instead of turning negative or into "not set".
inline constexpr int largestAngleRead = 19999;
std::int16_t parseAngle(const String& text);

// An angle in arc minutes as shown: "52'05" for 3125, "180'00" for 10800; an
// empty text when the absolute value exceeds 20000 (unset).
String formatAngle(int arcMinutes);

// A longitude or a latitude in arc minutes as shown, formatAngle of its absolute
// value with a blank and the hemisphere after it: "OL" east (negative) or "WL"
// west, "ZB" south (negative) or "NB" north; an empty text, without letters,
// when unset. formatLongitude(-293) gives "04'53 OL", formatLatitude(3122) gives
// "52'02 NB".
String formatLongitude(int arcMinutes);
String formatLatitude(int arcMinutes);

// +1 for zero and positive values, -1 for negative ones.
inline constexpr int signOf(int value) { return value < 0 ? -1 : 1; }

// How a zone text was read. The program's convention is the offset added to the
// local time to give Greenwich time: "-1:00" is Central European time, one hour
// ahead of Greenwich. The text: an optional sign ("+" or "-"), then hours and
// minutes ("1:00", "01:00", "1 30", "0130" or "130"), whole hours ("1", "-01") or
// hours with a fraction ("-5.5" or "-5,5" is -5:30). A text that names its
// convention, "UTC+1", "UTC-03:30", "GMT+2", is read the usual international
// way, the hours the local time is ahead of Greenwich: "UTC+1" is -60 here, "UTC"
// alone 0. Anything else ("CET", "nonsense", an empty text, a lone sign) is no
// zone at all.
struct ZoneReading {
    bool isZone = false;           // false: the text is no zone and offset means nothing
    std::int16_t offset = 0;       // minutes, the program's convention
    bool plusSign = false;         // began with "+" and named no convention
    bool namedConvention = false;  // began with "UTC" or "GMT"
};
ZoneReading readZone(const String& text);

// The offset a zone text gives (readZone), or nothing when the text is no zone;
// zoneSign then receives the sign of that offset (+1 or -1) and is otherwise left
// as it was. "-1:00" and "-01" give -60, "+01:00" and "2" give 60 and 120, "-5.5"
// gives -330, "UTC+1" gives -60, "CET" gives nothing.
std::optional<std::int16_t> parseZone(const String& text, std::int16_t& zoneSign);

// A zone offset in the usual international form, the time ahead of Greenwich:
// "UTC+1" for -60, "UTC" for 0, "UTC-3:30" for 210, "UTC+5:45" for -345; an
// empty text for the unset value 30000.
String internationalZone(int zoneOffset);

// A zone offset as shown, hours and minutes: "-01:00" for -60, "00:00" for 0,
// "-13:00" for -780 (New Zealand summer time), an empty text for the unset
// value 30000.
String formatZone(int zoneOffset);

// The Greenwich time a chart was computed for, with the zone it was told in, in the
// program's convention and the international one: local time 14:30 in zone -60
// gives "UT 13:30, zone -01:00 = UTC+1"; a Greenwich time on another day than the
// local one says so: 00:30 in zone -60 gives "UT 23:30 (vorige dag), zone -01:00 =
// UTC+1". An empty text when the time or the zone is not set.
//   localTime minutes after midnight, zoneOffset minutes (Greenwich = local + zone)
String universalTimeText(int localTime, int zoneOffset);

}  // namespace velmaroon
