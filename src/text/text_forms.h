#pragma once
// The text forms of dates, clock times, geographic angles and time-zone offsets:
// how a text typed by the user is read, and how the fields of a ChartRecord are
// shown again. A date, a time or an angle is read as the value the text names or
// not at all, with the reason for the message at the field; a zone text that is
// no zone gives nothing. Whether a value is acceptable for a chart (a latitude
// beyond 90 degrees, a year the chart computation does not cover) the dialogs
// judge. The same output forms are used by the dialogs, the reports and the wheel.
//
// Units: clock time in minutes after midnight; angles in arc minutes (degrees x 60
// + minutes), not negative (the hemisphere is shown apart); zone offsets in
// minutes added to the local time to give Greenwich time (-60 for Central
// European time). Unset values are 30000 (notSet), an unset day is -1.
#include <cstdint>
#include <optional>
#include <utility>

#include "engine/chart_record.h"
#include "base/strings.h"

namespace velmaroon {

// The decimal text of n with a "0" in front when n is below 10: 5 gives "05",
// 12 gives "12".
String pad2(int n);

// What a typed text gives: its value, or why it gives none, in words for the
// message at the field (Dutch, code page 437, a clause without the field's name:
// "Juni 1970 heeft 30 dagen"). Nothing is guessed: a text that can be read in two
// ways, or only by dropping a part of it, gives no value.
template <typename Value>
struct Reading {
    std::optional<Value> value;  // absent when the text is none
    String problem;              // "" when value is there

    explicit operator bool() const { return value.has_value(); }
    static Reading of(Value v) { return Reading{std::move(v), String("")}; }
    static Reading refused(String why) { return Reading{std::nullopt, std::move(why)}; }
};

// A calendar date as typed: day 1..31, month 1..12, year in full.
struct TypedDate {
    int day = 0, month = 0, year = 0;
    friend bool operator==(const TypedDate&, const TypedDate&) = default;
};

// Reads a date: day, month and year, separated by blanks, "-", ".", "/" or ",",
// the month as a number or a name, or year, month and day ("1950-05-12"). A month
// name is any word of at least three letters that begins with the first three of
// one of monthNames or with one of the usual Dutch abbreviations: "jan", "feb",
// "mrt" or "maa", "apr", "mei", "jun", "jul", "aug", "sep" (and so "sept"),
// "okt" or "oct", "nov", "dec". A year below 100 is taken as 19xx. A day the
// month does not have, a month beyond 12, a word that is no month, a missing
// part or any other character gives no date.
//   "12 januari 1950", "12-1-1950", "12.1.50", "12 mrt 1950" and "1950-01-12"
//   give 12 1 1950; "31 juni 1970" gives none, because "Juni 1970 heeft 30 dagen".
Reading<TypedDate> readDate(const String& text, const String (&monthNames)[12]);

// A date as shown: "5 Mei 1950"; an empty text when day is negative (no person).
// A month outside 1..12 is shown with the nearest month's name.
String formatDate(int day, int month, int year, const String (&monthNames)[12]);

// The program's month names, "Januari" to "December": the table the program
// state starts with, and what the command-line companion uses.
const String (&dutchMonthNames())[12];

// The name of the house system of a houseSystem word (bits 0-3): 8 gives
// "Placidus", 9 "Hele tekens"; a value above 9 names no system and gives "".
const char* houseSystemName(std::int32_t houseSystem);

// The zodiac of a houseSystem word (bits 8-14, see zodiacOf): "Tropisch",
// "Siderisch" (Fagan-Bradley), "Siderisch Lahiri", "Siderisch Raman", "Siderisch
// Krishnamurti" or "Siderisch Gal. centrum".
const char* zodiacName(std::int32_t houseSystem);

// Reads a clock time on the 24-hour clock: hours and minutes separated by ":",
// ".", ",", a blank, "u" or "h" ("14:30", "14.30", "14u30"), run together
// ("1430", "930") or hours alone ("14", "14 uur"); "am" or "pm" after it reads the
// 12-hour clock (hours 1..12, "12 am" is midnight). The minutes have two digits;
// hours 0..23, minutes 0..59. Minutes after midnight:
//   "14:30", "2.30 pm", "2 30pm" and "1430" give 870; "12:15 am" gives 15;
//   "24:00", "12:75", "2:3O" (a letter O) and "12 mei 1950" give none.
Reading<std::int16_t> readClockTime(const String& text);

// A clock time as shown, on the 24-hour clock: "14:30" for 870, "12:15" for 735,
// "00:00" for 0; an empty text when the absolute value exceeds 1500 (unset).
String formatClockTime(int minutes);

// An angle as typed: arc minutes (degrees x 60 + minutes), not negative, and
// whether it was typed as decimal degrees, so that a dialog can show what these
// came to.
struct TypedAngle {
    int arcMinutes = 0;
    bool decimalDegrees = false;
    friend bool operator==(const TypedAngle&, const TypedAngle&) = default;
};

// Reads a geographic angle without its hemisphere (the dialogs choose that apart):
// - degrees and minutes, separated by a blank, "'", ":" or a degree sign ("52 05",
//   "52'05", "52\xF805'"), with seconds as a third number if wanted ("52 22 30",
//   rounded to the minute); the minutes may have decimals ("52 05.5");
// - decimal degrees, as maps give them: a point or comma followed by one digit, or
//   by three or more ("52.5556" is 52 33, "5,9" is 5 54, "52,5" is 52 30);
// - degrees, a point and two digits of minutes ("52.05" is 52 05);
// - digits alone: 1 to 3 are degrees ("123"), 4 are degrees and minutes ("1234"
//   is 12 34), 5 three digits of degrees and two of minutes ("17400").
// Minutes and seconds go up to 59; letters, signs and other characters give none.
//   "52 05" and "52'05" give 3125, "5" gives 300, "4.5" gives 270, "174'00" gives
//   10440; "abc", "52 75" and "-4" give none.
Reading<TypedAngle> readAngle(const String& text);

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
