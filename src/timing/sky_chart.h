#pragma once
// The sky of a moment at a place, as a chart round a natal chart: the transits of
// the bi-wheel and of the "Nu" command.
#include <cstdint>

#include "engine/chart_record.h"
#include "timing/timing_start.h"

namespace velmaroon {

// Where the transit views stand: the first day of their period (today when the
// list or the graph was opened) and how many months the user paged on from it.
struct TransitChoices {
    TimingStart start;  // day 0: not yet chosen
    int page = 0;       // months after start, may be negative

    friend bool operator==(const TransitChoices&, const TransitChoices&) = default;
};

// The chart of the moment unixSeconds (seconds since 1 January 1970 00:00
// Greenwich time, taken to the whole minute below) at place, computed in the
// house system and zodiac of houseSystem: its date and clock time are the legal
// time there (the zone's rules of that moment when place.zone names one, else
// place.zoneOffset), its kind Transit, its name empty, valid. Greenwich
// 1 July 2027 12:00 (1814443200) in Utrecht, zone Europe/Amsterdam, gives
// 1 July 2027 14:00 with zone offset -120. It is computed with choices (the
// ephemeris of the natal chart it is set beside).
ChartRecord skyChart(const TimingPlace& place, std::int64_t unixSeconds, std::int32_t houseSystem,
                     const ChartChoices& choices = {});

// The chart of a local date and clock time at place, as skyChart casts it: the
// offset the zone's rules give for that clock time (the first of a clock time that
// occurs twice), else place.zoneOffset. 1 July 2027 14:00 in Utrecht, zone
// Europe/Amsterdam, gives zone offset -120.
//   day 1..31, month 1..12, year in full, localMinutes 0..1439
ChartRecord skyChartAt(const TimingPlace& place, int day, int month, int year, int localMinutes,
                       std::int32_t houseSystem, const ChartChoices& choices = {});

// The Greenwich date and minute of a moment in seconds since 1970 (the minute
// below): 0 gives 1 January 1970, minute 0; -60 gives 31 December 1969, minute 1439.
struct GreenwichMinute {
    int day = 1, month = 1, year = 1970;
    int minutes = 0;  // after Greenwich midnight, 0..1439
};
GreenwichMinute greenwichMinuteOf(std::int64_t unixSeconds);

}  // namespace velmaroon
