/*
 * Turns birth data into lines of the birth-data file and back. A chart to be saved is copied to a
 * BirthEntry, checked, formatted and appended; a name looked up leads through the file's kept
 * index to one line, which is parsed and copied into the chart. Formatting and parsing must agree
 * on the order of fields and separators.
 */
#include "data/birth_file.h"

#include <string>

#include "data/data_folder.h"
#include "data/data_lines.h"
#include "data/line_index.h"

namespace velmaroon {

std::string birthFilePath() { return dataFilePath(birthFileName); }

String formatBirthLine(const BirthEntry& e) {
    std::string line(e.name.view());
    line += '*' + std::to_string(e.day) + ',' + std::to_string(e.month) + ',' + std::to_string(e.year);
    line += '*' + std::to_string(e.localTime) + '*';
    line += e.place.view();
    line += '*' + std::to_string(e.latitude) + ',' + std::to_string(e.longitude);
    line += '*' + std::to_string(e.zoneOffset) + '*';
    if (e.sex != 0) line += e.sex;
    return String(std::move(line));
}

// Works from left to right: each search starts just past the separator found before. Once one is
// missing, the later positions stay at the line's end and the fields there read as zero or empty.
BirthEntry parseBirthLine(const String& line) {
    BirthEntry e;
    const int nameEnd = nextSeparator(line, '*', 0);
    e.name = lineName(line);
    // The piece may reach into the next field: for 5,3,1950 the three characters are 5,3 and the
    // number read is 5.
    e.day = pieceNumber(line, nameEnd + 1, 3);
    const int monthStart = nextSeparator(line, ',', nameEnd + 1);
    e.month = pieceNumber(line, monthStart + 1, 3);
    const int yearStart = nextSeparator(line, ',', monthStart + 1);
    e.year = pieceNumber(line, yearStart + 1, 5);
    const int timeStart = nextSeparator(line, '*', yearStart + 1);
    e.localTime = pieceNumber(line, timeStart + 1, 6);
    const int placeStart = nextSeparator(line, '*', timeStart + 1);
    const int placeEnd = nextSeparator(line, '*', placeStart + 1);
    // With no separator before the place, placeStart and placeEnd are both the line's length, and
    // the count passed to mid would be -1.
    e.place = placeStart + 1 <= placeEnd ? line.mid(placeStart + 1, placeEnd - placeStart - 1) : String("");
    if (e.place.isAbsent()) e.place = String("");
    e.latitude = pieceNumber(line, placeEnd + 1, 6);
    const int longitudeStart = nextSeparator(line, ',', placeEnd + 1);
    e.longitude = pieceNumber(line, longitudeStart + 1, 6);
    const int zoneStart = nextSeparator(line, '*', longitudeStart + 1);
    e.zoneOffset = pieceNumber(line, zoneStart + 1, 6);
    const int sexStart = nextSeparator(line, '*', zoneStart + 1);
    e.sex = sexStart + 1 < line.length() ? line.view()[static_cast<std::size_t>(sexStart + 1)] : 0;
    return e;
}

namespace {

BirthEntry entryOf(const ChartRecord& c) {
    BirthEntry e;
    e.name = c.name;
    e.day = c.day;
    e.month = c.month;
    e.year = c.year;
    e.localTime = c.localTime;
    e.place = c.place;
    e.latitude = c.latitude;
    e.longitude = c.longitude;
    e.zoneOffset = c.zoneOffset;
    e.sex = c.sex;
    return e;
}

}  // namespace

EntryProblem birthEntryProblem(const ChartRecord& c) {
    if (c.name.length() < 2) return EntryProblem::NameMissing;
    if (c.place.length() < 2) return EntryProblem::PlaceMissing;
    if (c.day <= 0) return EntryProblem::DateMissing;
    if (!isTimeSet(c.localTime)) return EntryProblem::TimeMissing;
    if (!isZoneSet(c.zoneOffset)) return EntryProblem::ZoneMissing;
    if (!storableField(c.name)) return EntryProblem::BadCharacterInName;
    if (!storableField(c.place)) return EntryProblem::BadCharacterInPlace;
    // In Voorbeeld*5,3,1950*870*Utrecht*3125,-307*-60*V the numbers, separators and sex take 30 of
    // the 78 characters, which leaves 48 for name and place together.
    if (formatBirthLine(entryOf(c)).length() > longestStoredLine) return EntryProblem::LineTooLong;
    return EntryProblem::None;
}

SaveResult appendBirthEntry(const ChartRecord& c) {
    SaveResult result;
    // Formatted before the check because LineTooLong reports this line's length.
    const String line = formatBirthLine(entryOf(c));
    result.problem = birthEntryProblem(c);
    if (result.problem == EntryProblem::LineTooLong) result.lineLength = line.length();
    if (result.problem != EntryProblem::None) return result;
    result.errorNumber = appendDataLine(birthFilePath(), line.view());
    return result;
}

bool findBirthEntry(const String& name, ChartRecord& chart) {
    // LineIndex::find compares the key byte for byte with the stored names in lower case, so a key
    // with capitals would match nothing.
    const String key = name.trimmed().lower();
    // An empty name would match empty lines and lines without '*'.
    if (key.length() == 0) return false;
    const IndexedLine found = findIndexedLine(birthFilePath(), key);
    // Absent both when the file cannot be opened and when no line has the name.
    if (found.line.isAbsent()) return false;
    const BirthEntry e = parseBirthLine(found.line);
    chart.name = e.name;
    chart.day = e.day;
    chart.month = e.month;
    chart.year = e.year;
    chart.localTime = e.localTime;
    chart.place = e.place;
    chart.latitude = e.latitude;
    chart.longitude = e.longitude;
    chart.zoneOffset = e.zoneOffset;
    chart.sex = e.sex;
    return true;
}

std::optional<std::vector<String>> listBirthNames() { return readLineNames(birthFilePath()); }

}  // namespace velmaroon
