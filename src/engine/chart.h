#pragma once
// Computing a chart: from the birth data of a ChartRecord to its time scale,
// sidereal time, every planet and point and the house cusps. The engine computes
// in long double, allocates nothing and touches no file.
#include <cstdint>

#include "engine/angles.h"
#include "engine/chart_record.h"

namespace velmaroon {

// The sidereal correction of the chart computed last, in degrees: 0 in the
// tropical zodiac, otherwise 360° minus the sidereal offset (about 335.96 in
// 1950). Every stored longitude is the tropical one plus this value, reduced into
// one turn. Rewritten by every computeChart; one chart at a time.
extern long double ayanamsa;

// The sidereal correction for a time and a houseSystem word, in degrees in
// [0, 360): 0 when bits 8-14 of the word are clear, otherwise the sidereal zodiac
// with nutation in longitude.
//   julianCenturies: Julian centuries of 36525 days from JD 2415020.0
// At T = 0.5 in the sidereal zodiac: about 335.958 (an offset of 24.042°).
long double siderealCorrection(long double julianCenturies, std::int32_t houseSystem);

// The stored form of a longitude: the tropical longitude in degrees plus
// ayanamsa, reduced into one turn, in hundredths of a degree (0..36000).
inline std::int32_t storedLongitude(long double tropicalDegrees) {
    return toCentidegrees(normaliseDegrees(tropicalDegrees + ayanamsa));
}

// Fills every derived field of a chart from its birth data and houseSystem:
// julianCenturies, obliquity, gmtHours, ramc, latitudeRadians, all points, the
// retrograde mask and cusps 1..12 (those only for house systems 0..8). Leaves
// name, place, sex and status alone and reads no earlier result. The input is
// not checked; any input gives defined, finite values.
// 1 January 2000 12:00 Greenwich time at 52°22' N 4°54' E gives an MC of 28415.
void computeChart(ChartRecord& chart);

// The Vertex, the western intersection of the ecliptic and the prime vertical,
// as a tropical longitude in degrees [0, 360). At the equator the prime vertical
// is the equator itself and the Vertex is 0° or 180°, whichever lies west.
//   ramc, obliquity, latitude: radians
// The reference chart above: 192.54.
long double vertexLongitude(long double ramc, long double obliquity, long double latitude);

// The East Point, the ecliptic point rising at the east point of the equator, as
// a tropical longitude in degrees [0, 360).
//   ramc, obliquity: radians
// The reference chart above: 16.67.
long double eastPointLongitude(long double ramc, long double obliquity);

}  // namespace velmaroon
