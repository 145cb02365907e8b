#pragma once
// Computing a chart: from the birth data of a ChartRecord to its time scale,
// sidereal time, every planet and point and the house cusps. The engine computes
// in double, only the time scale and the sidereal time in long double (its whole
// long double build is kept as a reference, see angles.h); it allocates nothing
// and touches no file.
#include <cstdint>

#include "engine/angles.h"
#include "engine/chart_record.h"

namespace velmaroon {

// The longitudes of a chart as computed, before they are rounded to the stored
// hundredths: degrees [0, 360), the chart's sidereal correction included, by
// PointIndex. The hypothetical bodies are the exact values of their rule; the
// part of fortune is computed from the stored values (its stored value / 100).
struct ExactLongitudes {
    double points[pointCount] = {};
};

namespace generic {

// The functions below in any floating type; computeChart returns the times and
// angles in that type besides storing them, as double, in the chart.
template <class Real>
Real siderealCorrection(Real julianCenturies, std::int32_t houseSystem);
template <class Real>
Real vertexLongitude(Real ramc, Real obliquity, Real latitude);
template <class Real>
Real eastPointLongitude(Real ramc, Real obliquity);
template <class Real>
ChartAngles<Real> computeChart(ChartRecord& chart, ExactLongitudes* exact = nullptr);

template <class Real>
std::int32_t storedLongitude(Real tropicalDegrees, Real ayanamsa) {
    return toCentidegrees(normaliseDegrees(tropicalDegrees + ayanamsa));
}

}  // namespace generic

// The sidereal correction (ayanamsa) for a time and a houseSystem word, in
// degrees in [0, 360): 0 when bits 8-14 of the word are clear (the tropical
// zodiac), otherwise 360° minus the sidereal offset with nutation in longitude
// (about 335.96 in 1950). Every stored longitude of a chart is the tropical one
// plus the correction of that chart, reduced into one turn.
//   julianCenturies: Julian centuries of 36525 days from JD 2415020.0
// At T = 0.5 in the sidereal zodiac: about 335.958 (an offset of 24.042°).
inline double siderealCorrection(double julianCenturies, std::int32_t houseSystem) {
    return generic::siderealCorrection(julianCenturies, houseSystem);
}

// The stored form of a longitude: the tropical longitude in degrees plus the
// sidereal correction of its chart (degrees), reduced into one turn, in
// hundredths of a degree (0..36000).
inline std::int32_t storedLongitude(double tropicalDegrees, double ayanamsa) {
    return generic::storedLongitude(tropicalDegrees, ayanamsa);
}

// Fills every derived field of a chart from its birth data and houseSystem:
// julianCenturies, obliquity, gmtHours, ramc, latitudeRadians, all points, the
// retrograde mask and cusps 1..12 (those only for house systems 0..8). Leaves
// name, place, sex and status alone and reads no earlier result. The input is
// not checked; any input gives defined, finite values. Returns the sidereal
// correction the longitudes were stored with (siderealCorrection of the chart's
// time and houseSystem).
// 1 January 2000 12:00 Greenwich time at 52°22' N 4°54' E gives an MC of 28415.
double computeChart(ChartRecord& chart);

// computeChart, which also gives every point's longitude before rounding
// (exact.points[j] rounds to chart.points[j]).
double computeChart(ChartRecord& chart, ExactLongitudes& exact);

// The Vertex, the western intersection of the ecliptic and the prime vertical,
// as a tropical longitude in degrees [0, 360). At the equator the prime vertical
// is the equator itself and the Vertex is 0° or 180°, whichever lies west.
//   ramc, obliquity, latitude: radians
// The reference chart above: 192.54.
inline double vertexLongitude(double ramc, double obliquity, double latitude) {
    return generic::vertexLongitude(ramc, obliquity, latitude);
}

// The East Point, the ecliptic point rising at the east point of the equator, as
// a tropical longitude in degrees [0, 360).
//   ramc, obliquity: radians
// The reference chart above: 16.67.
inline double eastPointLongitude(double ramc, double obliquity) { return generic::eastPointLongitude(ramc, obliquity); }

}  // namespace velmaroon
