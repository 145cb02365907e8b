#pragma once
// From a day number back to a civil date.
#include "engine/chart_record.h"

namespace velmaroon {

// The civil date of the day number floor(x + 0.5), always in the Gregorian
// calendar (also before 15 October 1582, where dayNumber reckons in the Julian
// calendar), written into the day, month and year of the chart.
//   x: a day number (the Julian date of a noon) or any Julian date plus 0.5
// Returns false when the date does not fit the chart's 16-bit year: a day number
// before 1 January -32768 or after 31 December 32767 gives that first or last
// date, and a value that is not a number leaves the chart as it was.
// calendarDate(2451545) is 1 January 2000, calendarDate(2299160) 14 October 1582.
bool calendarDate(double x, ChartRecord& chart);

}  // namespace velmaroon
