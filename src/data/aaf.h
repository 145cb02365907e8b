#pragma once
// AAF, the plain-text exchange format of astrology programs and chart
// collections (the "AAF Format Definition" of 1997). A file is a stream of
// records; each record begins with a chunk "#A93:" and is followed by other
// chunks, each at the start of a line: "#ID:" and fields separated by commas,
// '*' for a field that is not known, blanks around a field ignored; a line that
// does not begin with '#' goes on with the chunk before it; "#:" is a comment.
//
//   #A93:Ferber,Tobias,m,27.9.1970,11:04,Kandel/Pfalz,D
//   #B93:2440857.876389,49n05,8e11,1he00,0
//   #ZNAM:CET
//
// #A93: name, first name, type (m male, f or w female, others events), date
// d.m.year, clock time h:mm[:ss], place, country. #B93: the Julian day of the
// moment in universal time, latitude (49n05: 49 degrees 5 minutes north),
// longitude (8e11: east), the standard zone ("1he00": one hour east of
// Greenwich, "5hw30", "0e21:48" with seconds) and the summer time in hours (0,
// 1, 2; "L" or "m" for local mean time). #ZNAM names the zone ("CET", "LMT").
//
// This module reads such text into records and writes the program's birth data
// as records; what the import makes of a record is in aaf_import.h.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/birth_file.h"

namespace velmaroon {

class Atlas;

// The character sets an exchange file comes in.
enum class TextEncoding { Utf8, Latin1, Cp437 };

// "UTF-8", "Latin-1", "CP437".
const char* encodingName(TextEncoding encoding);

struct DecodedText {
    std::string utf8;
    TextEncoding encoding = TextEncoding::Utf8;
};

// The bytes of a file as UTF-8: a file that is valid UTF-8 is taken as it is
// (a byte-order mark at its start left out); otherwise the bytes above 127 are
// read as the character set in which more of them are letters, Latin-1
// (Windows 1252) or the PC code page 437, Latin-1 when both count as many.
//   "Ren\x82" gives "René" read as CP437; "Ren\xE9" the same read as Latin-1.
DecodedText decodeExchangeText(std::string_view bytes);

// One record as the file states it. Texts are UTF-8; a field '*' or left out
// is empty (texts) or absent (values).
struct AafRecord {
    int line = 0;  // line of its #A93 chunk in the file, from 1
    std::string name, firstName, place, country, zoneName;
    char sex = 0;  // 'M', 'V' or 0 (not known, an event)
    bool hasDate = false;
    int day = 0, month = 0, year = 0;
    bool hasTime = false;
    int localTime = 0;  // minutes after midnight (seconds left out)
    std::optional<double> julianDay;
    std::optional<int> latitude;   // arc minutes, north positive
    std::optional<int> longitude;  // arc minutes, west positive
    // The standard zone and the summer time, in seconds to add to the local time
    // to give universal time (the program's sign: one hour east is -3600).
    std::optional<int> standardZoneSeconds;
    std::optional<int> summerTimeSeconds;  // 3600 for one hour of summer time
    bool localMeanTime = false;            // the clock was the place's mean solar time
    // The fields that could not be read, in Dutch, naming field and text:
    // "de datum \"31.2.1950\" bestaat niet".
    std::vector<std::string> fieldProblems;
};

// The zone offset that the record states, in minutes to add to the local time
// for Greenwich time: the standard zone minus the summer time, or for local
// mean time the zone given or else the one of the longitude (4 minutes a
// degree). Absent when the record states no zone or not its summer time.
//   "1he00" with summer time 1 gives -120; LMT at 5e27 gives -22.
std::optional<int> statedZoneOffset(const AafRecord& record);

// The records of a text (UTF-8, lines ended by LF, CR LF or CR), in file order.
std::vector<AafRecord> parseAaf(std::string_view utf8);

// Julian day of a moment in universal time from the program's birth data:
// date, local time (minutes), zone offset (minutes, Greenwich = local + offset).
// Dates before 15 October 1582 are Julian. 1 January 2000, 12:00 UT gives 2451545.
double julianDayOf(int day, int month, int year, int localTime, int zoneOffset);

// The record of one stored person, in UTF-8, lines ended by CR LF: #A93, #B93 and,
// when the atlas knows the place (same name, within 5 arc minutes) and its zone
// then had the stored offset, #ZNAM with the zone's abbreviation and the zone
// split into standard and summer time. The name is split at its first blank
// into first name and name ("Anna de Vries": "de Vries", "Anna"). A comma, which
// no field may hold, becomes ';'; what was changed so is added to notes (Dutch).
// atlas may be nullptr.
std::string formatAafRecord(const BirthEntry& entry, const Atlas* atlas, std::vector<std::string>* notes = nullptr);
// The same with the name and the place given in UTF-8 (the entry's own are not
// used), for birth data that do not come from velto.bse.
std::string formatAafRecord(const BirthEntry& entry, const std::string& nameUtf8, const std::string& placeUtf8,
                            const Atlas* atlas, std::vector<std::string>* notes = nullptr);

// The ISO code of a country as an AAF file names it: the car codes that files
// of German-speaking programs use become ISO codes ("D" gives "DE", "CH" stays).
std::string aafCountryToIso(const std::string& code);

// The first line of a CSV export, UTF-8, and one person's row (each ended by
// CR LF): name, date (1950-05-12), clock time (14:30), place, latitude and
// longitude in decimal degrees (north and east positive, 4 decimals) and the
// zone as a difference to UTC (+01:00 for the offset -60). Fields holding a
// comma, a quote or a line break are quoted.
std::string csvHeader();
std::string csvRow(const BirthEntry& entry);

// Writes an export file whole: into a new file beside it, flushed, then renamed
// over it, so that a failure leaves what was there before (and no new file). A
// folder, a pipe or a device at `path` is refused (EISDIR, ESPIPE). 0, or the
// error number that stopped it.
int writeExchangeFile(const std::string& path, std::string_view bytes);

}  // namespace velmaroon
