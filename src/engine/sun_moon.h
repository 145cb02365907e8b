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
template <class Real>
Real meanLunarApogee(Real T);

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

// The mean lunar apogee ("Lilith"), degrees [0, 360), referred to the mean
// equinox of date: the mean perigee of the Moon plus 180° (Meeus, Astronomical
// Algorithms, 2nd ed., eq. 47.7, after Chapront's ELP-2000/82) in the plane of
// the mean lunar orbit, projected onto the ecliptic through the mean node
// (eq. 47.7 as well) at the mean inclination 5.145396°, as the charts of
// other references show it. Against Swiss Ephemeris (SE_MEAN_APOG, which adds
// nutation) within some 20 arc seconds for 1800-2400.
// T = 0.5 (1950.0) gives about 353.54.
inline double meanLunarApogee(double T) { return generic::meanLunarApogee(T); }

}  // namespace velmaroon
