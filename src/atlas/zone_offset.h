#pragma once
// The legal time of a place on a date: the zone offset in force there, read
// from the system's IANA time-zone data (/usr/share/zoneinfo, or the folder
// that the environment variable TZDIR names, as for the C library).
#include <string>
#include <string_view>

namespace velmaroon {

// Why an offset is not known.
enum class ZoneProblem {
    None,        // it is known
    NoSuchDate,  // the date does not exist (30 February) or lies beyond the years the program reads
    NoSuchZone,  // the system's zone data have no file of that name
    Unreadable,  // the zone's file cannot be read or is damaged (not a zone file, truncated, empty)
};

struct ZoneOffset {
    bool known = false;                             // false: no such zone in the system's data, or no such date
    ZoneProblem problem = ZoneProblem::NoSuchDate;  // why not known; None when known
    int offsetMinutes = 0;                          // minutes added to local time to give Greenwich time: -120 for
                                                    // Central European summer time; offsets that are not whole
                                                    // minutes are rounded to the nearest (Amsterdam time 1930: -20)
    int standardOffsetMinutes = 0;                  // the zone's standard time then: offsetMinutes without summer time
    bool summerTime = false;                        // summer time (or war time) was in force
    bool ambiguous = false;                         // the clock time occurred twice that day (when summer time ended):
                                                    // the first occurrence, in summer time, is taken
    bool nonexistent = false;                       // the clock time was skipped that day (when summer time began):
                                                    // the offset in force before the change is taken
    bool summerTimeThatYear = false;                // the zone changed between summer and standard time that year
    std::string abbreviation;                       // as the zone data names the time: "CEST", "+0730"
};

// The offset in force in the zone (an IANA name, "Europe/Amsterdam") at the local
// date and clock time, Gregorian calendar, years -32000..32000. After the last
// change of the clocks that the zone's file lists (2037 in most), the zone's own
// rule at the end of the file holds, every year as far as the calendar goes.
//   day 1..31, month 1..12, year in full; localMinutes minutes after midnight (0..1439)
// Europe/Amsterdam on 12 May 1950 at 14:30 gives -60, no summer time.
ZoneOffset zoneOffsetAt(std::string_view zone, int day, int month, int year, int localMinutes);

// The offset in force in the zone at a moment given in Greenwich time (its date
// and minutes after Greenwich midnight, 0..1439): the clock time there is the
// Greenwich time minus the offset. Years as zoneOffsetAt takes them; ambiguous and
// nonexistent are never set, a moment has one clock time.
// Europe/Amsterdam on 12 May 2027 at 03:21 Greenwich time gives -120, summer time.
ZoneOffset zoneOffsetAtGreenwich(std::string_view zone, int day, int month, int year, int greenwichMinutes);

// What the offset means, in words a user knows: "= UTC+2, zomertijd (Europe/Amsterdam)",
// "= UTC+7:30 (Asia/Jakarta)", "= UTC-3:30 (America/Paramaribo)", "= UTC, standaardtijd
// (Europe/London)". Summer or standard time is named for zones that know summer time
// that year. "" when the offset is not known.
std::string describeZoneOffset(const ZoneOffset& offset, std::string_view zone);

// Why the zone's offset is not known, in Dutch, with what the user can do, or ""
// when it is known or the date is no date: "Het bestand
// /usr/share/zoneinfo/Asia/Jakarta is beschadigd: de tijdzone van de plaats is
// onbekend. Vul de tijdzone zelf in (of herstel het pakket tzdata)."
std::string zoneProblemText(const ZoneOffset& offset, std::string_view zone);

// The folder of the zone files the program reads: $TZDIR when set, otherwise
// /usr/share/zoneinfo.
std::string zoneFolder();

}  // namespace velmaroon
