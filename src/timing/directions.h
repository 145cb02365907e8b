#pragma once
// The direction arc of the three direction methods of the timing list.
#include "engine/chart_record.h"

namespace velmaroon {

// The direction methods, the value of the option solarArcMethod.
enum DirectionMethod : int {
    DayForAYear = 0,     // "Dag voor een jaar": the true solar arc
    DegreeForAYear = 1,  // "Graad voor een jaar"
    Naibod = 2,          // "Naibod methode"
};

// The Naibod rate: the Sun's mean motion in degrees a day, taken as the arc of a year.
inline constexpr double naibodRate = 0.98564722;

struct DirectionArc {
    double arc = 0;       // degrees the directed points have moved since birth
    double increase = 0;  // degrees they move in the coming year
    int window = 0;       // about a year of direction, hundredths of a degree
};

// The arc after the years of life from the birth date to the start date, each
// reckoned from the Greenwich midnight that ends it (the birth time is not used).
//   method 0, day for a year: the Sun of one day after birth for each year of life
//     less the natal Sun (by the longer solar theory), 0..360; the increase is the
//     progressed Sun's motion over the next 365 days of life, and the window that
//     increase in hundredths, rounded half up;
//   method 1: one degree a year, increase 1, window 100;
//   method 2: 0.98564722° a year, increase 0.98564722, window 99.
// Any other method value counts as method 0. Dates are day, month 1..12, year in full.
// The Sun of the true solar arc is that of the ephemeris given (returnTheory).
// Born 1 January 1960, started 1 January 2000 (40.0 years): method 1 gives 40,
// method 2 gives 39.4259.
DirectionArc directionArc(int birthDay, int birthMonth, int birthYear, int startDay, int startMonth, int startYear,
                          int method, Ephemeris ephemeris = Ephemeris::Own);

}  // namespace velmaroon
