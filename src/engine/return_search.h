#pragma once
// The moments at which the Sun or the Moon comes back to its natal longitude,
// found by stepping through whole days from a search day and interpolating
// linearly inside the day of the crossing. Both longitudes come from the longer
// theories of sun_moon.h.
//
// Julian dates here are at 0h Greenwich time (x.5). A search leaves in the search
// day the Julian date p of the end of the day of the return and returns the
// fraction f of that day: the return moment is the Julian date p - 1 + f.

namespace velmaroon {

// At most this many daily positions of the Sun per search: a crossing lies less
// than 190 days from any search day, so a search only stops here on a search day
// or natal moment that is not a usable number.
inline constexpr int solarSearchDayLimit = 400;
// At most this many daily positions of the Moon in each of the two daily walks of
// a lunar search (the Moon comes round in less than 31 days).
inline constexpr int lunarSearchDayLimit = 40;

namespace generic {

// The searches below in any floating type (double and long double are built).
template <class Real>
Real solarReturnSearch(Real natalCenturies, Real& searchDay, bool precessed);
template <class Real>
Real lunarReturnSearch(Real natalCenturies, Real& searchDay, bool precessed);

}  // namespace generic

// Solar return nearest the search day.
//   natalCenturies  T of the birth moment (centuries from JD 2415020.0); the
//                   target is the natal solar longitude
//   searchDay       in: Julian date at 0h Greenwich time, usually the midnight that
//                   ends the birthday; out: the midnight that ends the day of the
//                   return (it may lie before the day passed in)
//   precessed       when set the target is carried forward by the precession since
//                   birth, and f may then exceed 1 (by 0.7 for an age of 50)
// Returns f. A search that cannot finish within its limit (for an unusable search
// day or natal moment) leaves the search day as it was and returns 0: the moment is
// then the day before the search day at 0h.
// Born 1 January 2000 12h (T = 1), searching from 2 January 2001 0h (JD 2451911.5):
// the return falls on 31 December 2000, searchDay becomes 2451910.5.
inline double solarReturnSearch(double natalCenturies, double& searchDay, bool precessed) {
    return generic::solarReturnSearch(natalCenturies, searchDay, precessed);
}

// The first lunar return at or after 0h Greenwich time of a start date.
//   natalCenturies  T of the birth moment; the target is the natal lunar longitude
//   searchDay       in: the day number of the start date (the integral Julian date of
//                   its noon); the search begins half a day earlier, at 0h
//                   Greenwich time; out: the midnight that ends the day of the return
//   precessed       when set the target is the natal longitude carried forward
//                   by the precession since birth (the Moon takes the precession
//                   of a century in under three hours), and the return found is
//                   the first precessed one at or after the start
// Returns f, 0 <= f <= 1 (a precessed return may fall a few seconds outside the day). A search that cannot finish within its
// limits returns 0 and leaves searchDay at the start plus one day, so the moment is
// 0h of the start date.
inline double lunarReturnSearch(double natalCenturies, double& searchDay, bool precessed) {
    return generic::lunarReturnSearch(natalCenturies, searchDay, precessed);
}

// The longitudes a search follows: apparent geocentric longitudes of the Sun and
// the Moon, degrees [0, 360), at T (Julian centuries of 36525 days from
// JD 2415020.0, universal time). The own theories are sunLongitude and
// moonLongitude of sun_moon.h; ephemeris/ gives those of the chosen ephemeris.
struct ReturnTheory {
    double (*sun)(double T);
    double (*moon)(double T);
};

// The same searches on the longitudes of a theory: the natal target is the
// theory's longitude at natalCenturies, and so is every daily position (a
// precessed target still moves by the program's own precessionOffset). With the
// own theories they give exactly what the searches above give.
double solarReturnSearch(const ReturnTheory& theory, double natalCenturies, double& searchDay, bool precessed);
double lunarReturnSearch(const ReturnTheory& theory, double natalCenturies, double& searchDay, bool precessed);

}  // namespace velmaroon
