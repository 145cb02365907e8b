#pragma once
// Solar and lunar return charts: the natal chart cast for the moment at which
// the Sun or the Moon comes back to its natal longitude, at the birth place.
#include <string_view>

#include "engine/chart_record.h"
#include "timing/timing_start.h"

namespace velmaroon {

// Writes the local date and time of the return moment p - 1 + f (a Julian date)
// into day, month, year and localTime, with the chart's zone offset.
//   f  fraction of the day returned by a search; it may lie beyond 1 and 2
//   p  the search day a search left: the Greenwich midnight (x.5) ending the day
// localTime is the clock time truncated to whole minutes, always 0..1439.
// Returns false when the date does not fit a 16-bit year (it is then the first or
// last date that does) or when f or p is not a number (the chart is then left as
// it was).
// f = 23.5/24, p = 2451545.5 and zoneOffset -60: 2 January 2000, 00:30.
bool returnMoment(ChartRecord& chart, double f, double p);

// Re-expresses the chart's moment (date, clock time and zone offset) in the legal
// time of an IANA zone at that moment, summer time included: the moment itself,
// and so every computed position, stays. Nothing changes when zone is empty or
// not in the system's zone data.
// 12 May 2027 04:21 at zone offset -60 in "Europe/Amsterdam": 05:21, offset -120.
void takeLegalClockTime(ChartRecord& chart, std::string_view zone);

// The year of the first birthday on or after a start date: the start year, or the
// next one when the start lies after the birthday in its year.
// Birthday 5 March: start 5 March 2020 gives 2020, 6 March 2020 gives 2021.
int solarReturnYear(int startDay, int startMonth, int startYear, int birthDay, int birthMonth);

// The chart of the first solar return on or after the start date of a computed
// natal chart (the search begins at the birthday of the return year and may end
// a day or two before it), precessed when `precessed` is set. It is named
//   ["Precessed "] + "Zon return in " + the return year + " voor " + natal name.
// fits is false when the return does not fit a 16-bit year: the return of 32767
// is then taken.
TimedChart solarReturnChart(const ChartRecord& natal, TimingStart start, bool precessed);

// The chart of the first lunar return at or after 0h Greenwich time of the start
// date of a computed natal chart, precessed when set. It is named
//   ["Precessed "] + "Maan return in " + the start year + " voor " + natal name
// (the start year, also when the return falls in the next year). fits is false
// when the return does not fit a 16-bit year.
TimedChart lunarReturnChart(const ChartRecord& natal, TimingStart start, bool precessed);

// The return of the return dialogs, cast for the place entered there (the
// relocated return): the natal chart takes the place, coordinates and zone
// offset of `at`, and then the solar (solar true) or lunar return is computed as
// above. The return moment does not depend on the place; the clock time is that
// of the zone entered, or the legal time at the return moment when `at` names its
// zone (takeLegalClockTime). When the coordinates entered differ from the chart's own,
// the name ends in " te " and the place: "Zon return in 2021 voor Anna te
// Amsterdam".
TimedChart returnChartForPlace(const ChartRecord& natal, TimingStart start, const TimingPlace& at, bool precessed,
                               bool solar);

}  // namespace velmaroon
