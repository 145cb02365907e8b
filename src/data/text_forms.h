#pragma once
// The text forms of dates, clock times, geographic angles and time-zone offsets:
// how a text typed by the user is read into the fields of a ChartRecord, and how
// those fields are shown again. Reading is forgiving and never reports an error:
// odd input gives clamped or partial values. The same output forms are used by
// the dialogs, the reports and the wheel.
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

#include "engine/chart_record.h"
#include "runtime/strings.h"

namespace velmaroon {

// The decimal text of n with a "0" in front when n is below 10: 5 gives "05",
// 12 gives "12".
String pad2(int n);

// Reads a date into day, month and year of chart. Texts of 4 characters or fewer
// change nothing. The day is the one or two digits at the start, the month
// follows after separators as one or two digits or as a name ("jan", "feb",
// "maa", "apr", "mei", "jun", "jul", "aug", "sep", "oct", "nov", "dec" or any
// word starting with them, taken from monthNames), the year is the next (at most
// four) digits, below 100 taken as 19xx. The result is clamped into a real date.
// "12 januari 1950", "12-1-1950" and "12.1.50" all give 12 1 1950; "31 februari
// 1951" gives 28 2 1951. When month or year cannot be found within 50
// characters, those fields keep their values.
void parseDate(const String& text, ChartRecord& chart, const String (&monthNames)[12]);

// A date as shown: "5 Mei 1950"; an empty text when day is negative (no person).
// A month outside 1..12 is shown with the nearest month's name.
String formatDate(int day, int month, int year, const String (&monthNames)[12]);

// Reads a clock time: one or two digits of hours, then after any other
// characters (looked for up to position 10) one or two digits of minutes; "pm"
// anywhere after the first character adds 12 hours to an hour below 12. Minutes
// 0..1439; a time of 24:00 or later ("25:00", "25") becomes 0. "14:30", "2.30 pm", "2 30pm" and
// "1430" give 870; "12:15 am" gives 735.
std::int16_t parseClockTime(const String& text);

// A clock time as shown, on the 24-hour clock: "14:30" for 870, "12:15" for 735,
// "00:00" for 0; an empty text when the absolute value exceeds 1500 (unset).
String formatClockTime(int minutes);

// Reads an angle: one or two digits of degrees, then after any other characters
// (looked for up to position 10) one or two digits of minutes. Arc minutes:
// "52 05" and "52'05" give 3125, "5" gives 300, "4.5" gives 245.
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

// Reads a zone offset in minutes: a clock time, negative when the text begins
// with "-". zoneSign receives the sign chosen (+1 or -1). "-1:00" and "-01" give
// -60, "2" gives 120.
std::int16_t parseZone(const String& text, std::int16_t& zoneSign);

// A zone offset as shown, hours and minutes: "-01:00" for -60, "00:00" for 0,
// "-13:00" for -780 (New Zealand summer time), an empty text for the unset
// value 30000.
String formatZone(int zoneOffset);

}  // namespace velmaroon
