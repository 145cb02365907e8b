#pragma once
// The birth-data file velto.bse in the data folder: one person a line, so that a
// name typed in the person dialog fills in all birth data. A line holds ten fields:
//   name*day,month,year*local time*place*latitude,longitude*zone offset*sex
// for example (a woman born 5 March 1950 at 14:30 in Utrecht, Central European time)
//   Voorbeeld*5,3,1950*870*Utrecht*3125,-307*-60*V
// Numbers are decimal, a minus sign when negative, no leading zeros or plus sign;
// times and zones in minutes, coordinates in arc minutes (north and west positive);
// the sex is 'V', 'M' or nothing. Texts are bytes of code page 437.
#include <optional>
#include <string>
#include <vector>

#include "data/data_lines.h"
#include "engine/chart_record.h"
#include "base/strings.h"

namespace velmaroon {

// One line of the birth-data file: the birth data of one person.
struct BirthEntry {
    String name;
    std::int16_t day = 0;
    std::int16_t month = 0;
    std::int16_t year = 0;
    std::int16_t localTime = 0;  // minutes after midnight
    String place;
    std::int16_t latitude = 0;    // arc minutes, north positive
    std::int16_t longitude = 0;   // arc minutes, west positive
    std::int16_t zoneOffset = 0;  // minutes: Greenwich time = local time + offset
    char sex = 0;                 // 'V', 'M' or 0 when none was chosen
};

// Full path of velto.bse in the data folder.
std::string birthFilePath();

// The line of the file for these birth data, without its line break.
String formatBirthLine(const BirthEntry& entry);

// Reads one line back; the numbers come from pieces of fixed width after their
// separators (day and month 3 characters, year 5, the others 6), so values wider
// than that are cut. Missing separators give empty texts and zeros.
BirthEntry parseBirthLine(const String& line);

// What keeps the chart's birth data from being stored, in this order: a name or a
// place of fewer than 2 characters, no day, no local time (1500 or more), an
// absolute zone offset of 1500 or more, a '*' or a line-ending character in the
// name or the place, and a line longer than longestStoredLine (the name and the
// place share the room that the numbers leave). EntryProblem::None when they may
// be stored.
EntryProblem birthEntryProblem(const ChartRecord& chart);

// Appends the chart's birth data as a new last line of velto.bse (created when
// missing) and makes sure it is on the disk. Writes nothing when
// birthEntryProblem finds a problem; a failed write leaves the file exactly as it
// was (see appendDataLine). The result says which.
SaveResult appendBirthEntry(const ChartRecord& chart);

// Looks a name up: compared in lower case with the blanks at both ends of `name`
// removed; the first matching line wins. When found, the chart's birth data (name
// as spelled in the file, date, time, place, coordinates, zone, sex) are replaced
// by the stored ones and the result is true; otherwise the chart is untouched.
// An empty name is never found. "  VOORBEELD" finds the line of "Voorbeeld".
bool findBirthEntry(const String& name, ChartRecord& chart);

// The names of all lines of velto.bse in file order (lines without a name, or
// without '*', are skipped); nullopt when the file cannot be opened.
std::optional<std::vector<String>> listBirthNames();

}  // namespace velmaroon
