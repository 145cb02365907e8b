#pragma once
// House systems: the Ascendant, the MC, the twelve cusps in the system chosen by
// bits 0-3 of the houseSystem word, and the part of fortune.
#include "engine/chart.h"
#include "engine/chart_record.h"

namespace velmaroon {

namespace generic {

// The functions below in any floating type; computeHouses takes the chart's
// angles and sidereal correction in that type.
template <class Real>
void computeHouses(ChartRecord& chart, const ChartAngles<Real>& angles, ExactLongitudes* exact = nullptr);
template <class Real>
Real midheavenLongitude(Real ramc, Real obliquity);
template <class Real>
Real poleLongitude(Real pole, Real rightAscension, Real obliquity);
template <class Real>
Real semiArcLongitude(Real startRightAscension, Real divisor, Real ramc, Real latitude, Real obliquity, int side);

}  // namespace generic

// Fills points Ascendant, Midheaven and Pars and cusps 1..12 of a chart from its
// ramc, obliquity, latitudeRadians and houseSystem (computeChart sets them
// before), with the chart's sidereal correction ayanamsa in degrees.
// The part of fortune uses the stored Sun and Moon, so the planets come first. A
// house system above 8 leaves the cusps as they were. Where a Koch or Placidus
// cusp has no solution (beyond the polar circles for part of the day) the
// Porphyry cusp of the same chart is stored in its place. At the poles (and for
// latitudes beyond them) the houses are those of 89°59' north or south.
void computeHouses(ChartRecord& chart, double ayanamsa);

// The MC: the ecliptic longitude culminating at a local sidereal time, tropical,
// degrees [0, 360).
//   ramc, obliquity: radians
// An ramc of 0 gives 0, one of 90° gives 90.
inline double midheavenLongitude(double ramc, double obliquity) { return generic::midheavenLongitude(ramc, obliquity); }

// The ecliptic longitude, degrees [0, 360), of the point on the house circle of
// pole height pole through right ascension rightAscension (Topocentric houses).
//   pole, rightAscension, obliquity: radians
// With the latitude as pole and ramc + 90° it gives the Ascendant: 35.69 for the
// chart of 1 January 2000, 12:00 Greenwich time, at 52°22' N 4°54' E.
inline double poleLongitude(double pole, double rightAscension, double obliquity) {
    return generic::poleLongitude(pole, rightAscension, obliquity);
}

// The ecliptic longitude, degrees [0, 360), of a Placidus cusp: the right
// ascension that divides the diurnal (side -1) or nocturnal (side +1) semi-arc
// by divisor, found by ten iterations from startRightAscension. Not a number
// where the cusp has no solution (beyond the polar circles).
//   startRightAscension, ramc, latitude, obliquity: radians
// From ramc + 30°, divisor 3, side -1: cusp 11, 304.07 for the chart above.
inline double semiArcLongitude(double startRightAscension, double divisor, double ramc, double latitude,
                               double obliquity, int side) {
    return generic::semiArcLongitude(startRightAscension, divisor, ramc, latitude, obliquity, side);
}

}  // namespace velmaroon
