#pragma once
// Geocentric ecliptic longitudes of the Sun, the Moon, Mercury to Pluto, the three
// hypothetical bodies and the lunar nodes, referred to the mean equinox of date.
#include <cstdint>

#include "engine/chart.h"
#include "engine/chart_record.h"

namespace velmaroon {

namespace generic {

// The functions below in any floating type, with the time and the sidereal
// correction passed in.
template <class Real>
void computePlanets(ChartRecord& chart, Real julianCenturies, Real ayanamsa, ExactLongitudes* exact = nullptr);
template <class Real>
Real bodyLongitude(PointIndex body, Real julianCenturies);
template <class Real>
std::int32_t hypotheticalLongitude(int baseCentidegrees, int rateCentidegreesPerYear, int day, int month, int year,
                                   Real ayanamsa);

}  // namespace generic

// Fills points Sun..Node and MeanNode of a chart, and its whole retrograde mask,
// from julianCenturies, day, month and year (computeChart sets the centuries),
// with the chart's sidereal correction ayanamsa in degrees. Bit j of the mask is set when body j (Mercury 2 ..
// Pluto 9) moves backwards along the ecliptic as seen from the Earth.
// At T = 1 (1 January 2000, 12:00 Greenwich time), tropical: Sun 28038, Moon 22332.
inline void computePlanets(ChartRecord& chart, double ayanamsa) {
    generic::computePlanets(chart, chart.julianCenturies, ayanamsa);
}

// The tropical geocentric longitude of one body, degrees [0, 360), as
// computePlanets computes it before the sidereal correction and the rounding:
// Sun, Moon, Mercury .. Pluto, Node and MeanNode (any other index gives 0). The
// planets come from the same orbits and corrections with the light time, the
// Moon and the nodes from the same series; a planet costs the Earth's orbit and
// its own, the Moon and the nodes one series.
//   julianCenturies: T of the moment (centuries from JD 2415020.0, Greenwich time)
// At T = 1, the Sun: 280.38 (stored 28038 above).
inline double bodyLongitude(PointIndex body, double julianCenturies) {
    return generic::bodyLongitude(body, julianCenturies);
}

// Stored longitude of a hypothetical body, hundredths of a degree 0..36000: the
// longitude base + rate·Y degrees plus ayanamsa, Y being the years since 1800 in
// years of 12 months of 30 days (the time of day does not count). Computed
// exactly, so that halves of a hundredth always go up.
//   base in hundredths of a degree, rate in hundredths of a degree per year
// Persephone (23500, 60) on 3 January 2000, tropical (ayanamsa 0): Y = 200 +
// 33/360, exactly 355.055°, stored as 35506.
inline std::int32_t hypotheticalLongitude(int baseCentidegrees, int rateCentidegreesPerYear, int day, int month,
                                          int year, double ayanamsa) {
    return generic::hypotheticalLongitude(baseCentidegrees, rateCentidegreesPerYear, day, month, year, ayanamsa);
}

}  // namespace velmaroon
