#pragma once
// The longer theories of the Sun and the Moon that the return searches and the
// solar-arc directions use. Charts themselves take their Sun and Moon from the
// planet routines; these give the apparent longitude referred to the true equinox
// of date, within some 20 arc seconds of the sky, from
//   T: Julian centuries of 36525 days from JD 2415020.0 (1900 January 0.5),
//      with no correction from universal to dynamical time.

namespace velmaroon {

namespace generic {

// The theories below in any floating type (double and long double are built).
template <class Real>
Real sunLongitude(Real T);
template <class Real>
Real moonLongitude(Real T);
template <class Real>
Real precessionOffset(Real T);

}  // namespace generic

// Apparent longitude of the Sun in degrees, 0 <= result < 360: the mean orbit
// with its long-period terms, the perturbations by Venus, Mars, Jupiter, Saturn
// and the Moon, nutation and aberration.
// T = 1.0 (1 January 2000, 12h) gives 280.3687.
inline double sunLongitude(double T) { return generic::sunLongitude(T); }

// Apparent longitude of the Moon in degrees, 0 <= result < 360: the mean
// longitude with its additive corrections, 71 periodic terms and nutation.
// T = 1.0 gives 223.3160.
inline double moonLongitude(double T) { return generic::moonLongitude(T); }

// The sidereal offset of the chart zodiac as a positive angle in degrees: the
// precession of the equinoxes since the fiducial epoch, with nutation.
// T = 0.5 (1950.0) gives 24.041.
inline double precessionOffset(double T) { return generic::precessionOffset(T); }

}  // namespace velmaroon
