#pragma once
// The longer theories of the Sun and the Moon that the return searches and the
// solar-arc directions use. Charts themselves take their Sun and Moon from the
// planet routines; these give the apparent longitude referred to the true equinox
// of date, within some 20 arc seconds of the sky, from
//   T: Julian centuries of 36525 days from JD 2415020.0 (1900 January 0.5),
//      with no correction from universal to dynamical time.

namespace velmaroon {

// Apparent longitude of the Sun in degrees, 0 <= result < 360: the mean orbit
// with its long-period terms, the perturbations by Venus, Mars, Jupiter, Saturn
// and the Moon, nutation and aberration.
// T = 1.0 (1 January 2000, 12h) gives 280.3687.
long double sunLongitude(long double T);

// Apparent longitude of the Moon in degrees, 0 <= result < 360: the mean
// longitude with its additive corrections, 71 periodic terms and nutation.
// T = 1.0 gives 223.3160.
long double moonLongitude(long double T);

// The sidereal offset of the chart zodiac as a positive angle in degrees: the
// precession of the equinoxes since the fiducial epoch, with nutation.
// T = 0.5 (1950.0) gives 24.041.
long double precessionOffset(long double T);

}  // namespace velmaroon
