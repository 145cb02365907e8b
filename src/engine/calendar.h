#pragma once
// Civil dates: the Julian day number and the length of a month. Dates from
// 15 October 1582 on are Gregorian, earlier ones Julian.
#include <cstdint>

namespace velmaroon {

namespace generic {

// dayNumber below, in any floating type.
template <class Real>
Real dayNumber(int day, int month, int year);

template <class Real>
Real julianCenturiesAt(Real julianDate) {
    return (julianDate - Real(2415020.0)) / Real(36525.0);
}

}  // namespace generic

// Julian day number of a civil date: the integral Julian date of its noon. Dates
// before 15 October 1582 are read in the Julian calendar, later ones in the
// Gregorian. Any integers are accepted; day 0 or 32 simply counts on from the
// month.
//   day 1..31, month 1..12, year in full (1950, not 50)
// 1 January 2000 gives 2451545, 15 October 1582 gives 2299161.
inline double dayNumber(int day, int month, int year) { return generic::dayNumber<double>(day, month, year); }

// Julian centuries of 36525 days from JD 2415020.0 (1900 January 0.5) to a
// Julian date: the T that the theories of sun_moon.h read.
// JD 2451545.0 (1 January 2000, 12h) gives 1.
inline double julianCenturiesAt(double julianDate) { return generic::julianCenturiesAt(julianDate); }

// Number of days of a month: 28..31. February has 29 days in years divisible by
// 4, except in Gregorian years (after 1582) divisible by 100 but not by 400.
// A month outside 1..12 has 0 days.
// daysInMonth(2, 1900) is 28, daysInMonth(2, 1500) is 29.
std::int16_t daysInMonth(int month, int year);

}  // namespace velmaroon
