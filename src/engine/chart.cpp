#include "engine/chart.h"

#include <cmath>

#include "engine/calendar.h"
#include "engine/houses.h"
#include "engine/planets.h"
#include "engine/sun_moon.h"

namespace velmaroon {

namespace generic {

namespace {

// The mean part of the sidereal offset of Fagan and Bradley (precessionOffset
// without its nutation terms), degrees:
//   (84038.27" + 5025.64" T + 1.11" T²) / 3600, T from 1900 January 0.5.
template <class Real>
Real meanFaganBradleyOffset(Real T) {
    return (Real(84038.27L) + (Real(5025.64L) + Real(1.11L) * T) * T) / 3600;
}

// Julian centuries of 36525 days from JD 2415020.0 of a Julian date.
template <class Real>
constexpr Real centuriesAt(Real julianDate) {
    return (julianDate - 2415020) / 36525;
}

// How much the ayanamsa of a zodiac exceeds that of Fagan and Bradley, degrees.
// Each ayanamsa is its published value at its reference epoch carried to any
// date by the same precession (and nutation) as the one of Fagan and Bradley, so
// it differs from that one by a constant:
//   shift = A0 - F(T0), F the Fagan-Bradley offset at the epoch T0, with
//   nutation where A0 is a true value (the apparent equinox), without it where
//   A0 is a mean one.
//   Lahiri: 23°15'00.658" true, 21 March 1956 0h (JD 2435553.5): the Indian
//     Astronomical Ephemeris, as the Calendar Reform Committee fixed it (Spica at
//     0° Libra); gives a mean 23°51'25" at 2000.0.
//   Raman: (Y - 397) × 50 1/3" in year Y (B. V. Raman, the zodiacs coinciding in
//     397): 75650" = 21°00'50" mean at 1900.0.
//   Krishnamurti: 22°22'30" mean on 15 April 1900 (JD 2415124.5), with the zodiacs
//     coinciding in 291 (K. S. Krishnamurti's Reader).
//   Galactic centre at 0° Sagittarius: the centre of the IAU galactic coordinates
//     at right ascension 266.40499°, declination -28.93617° (J2000) lies at
//     ecliptic longitude 266.83952° of J2000 (obliquity 23.4392911°), so the
//     mean ayanamsa of JD 2451545.0 is 26.83952°.
template <class Real>
Real zodiacShift(Zodiac zodiac) {
    switch (zodiac) {
    case Zodiac::Lahiri: {
        const Real epoch = centuriesAt(Real(2435553.5L));
        return (23 + Real(15) / 60 + Real(0.658L) / 3600) - precessionOffset(epoch);
    }
    case Zodiac::Raman: return Real(75650) / 3600 - meanFaganBradleyOffset(Real(0));
    case Zodiac::Krishnamurti: {
        const Real epoch = centuriesAt(Real(2415124.5L));
        return (22 + Real(22) / 60 + Real(30) / 3600) - meanFaganBradleyOffset(epoch);
    }
    case Zodiac::GalacticCentre: return Real(26.83952L) - meanFaganBradleyOffset(centuriesAt(Real(2451545.0L)));
    case Zodiac::Tropical:
    case Zodiac::FaganBradley: break;
    }
    return 0;
}

}  // namespace

template <class Real>
Real siderealCorrection(Real t, std::int32_t houseSystem) {
    if (!isSidereal(houseSystem)) return 0;
    Real offset = precessionOffset(t);
    // Fagan-Bradley, the zodiac of every chart before the others could be chosen,
    // is computed exactly as it always was.
    const Zodiac zodiac = zodiacOf(houseSystem);
    if (zodiac != Zodiac::FaganBradley) offset += zodiacShift<Real>(zodiac);
    Real correction = -offset;
    if (correction < 0) correction += 360;
    return correction;
}

template <class Real>
Real eastPointLongitude(Real ramc, Real obliquity) {
    return quadrantAngle(std::cos(ramc), -std::sin(ramc) * std::cos(obliquity)) * degreesPerRadian<Real>;
}

template <class Real>
Real vertexLongitude(Real ramc, Real obliquity, Real latitude) {
    // The ascendant of the co-latitude for the opposite meridian.
    const Real r = ramc + halfTurn<Real>;
    const Real tanLatitude = std::tan(latitude);
    // At the equator the prime vertical is the equator itself and meets the
    // ecliptic at 0° and 180°; the western one is chosen below.
    Real vertex =
        tanLatitude == 0
            ? 0
            : quadrantAngle(std::cos(r), -std::sin(r) * std::cos(obliquity) - std::sin(obliquity) / tanLatitude) *
                  degreesPerRadian<Real>;
    // Below a latitude equal to the obliquity the formula gives, for part of the
    // day, the eastern intersection instead. The Vertex lies west of the meridian,
    // in the half of the ecliptic from the IC to the MC.
    if (normaliseDegrees(vertex - midheavenLongitude(ramc, obliquity)) < 180) vertex += 180;
    return normaliseDegrees(vertex);
}

template <class Real>
void computeOwnExtraPoints(ChartRecord& chart, const ChartAngles<Real>& a) {
    chart.extraKnown = 0;
    chart.extraRetrograde = 0;
    for (std::int32_t& p : chart.extraPoints) p = 0;
    if (!chart.choices.extraPoints) return;
    // The own theories hold no Chiron; the mean apogee always moves forwards.
    chart.extraPoints[Lilith] = storedLongitude(meanLunarApogee(a.julianCenturies), a.ayanamsa);
    chart.extraKnown = 1 << Lilith;
}

template <class Real>
ChartAngles<Real> chartAngles(const ChartRecord& chart) {
    // The time scale and the sidereal time are reckoned in long double whatever
    // the computing type, a handful of operations: the record's times and angles
    // are then the correctly rounded values (the sidereal time of a date far from
    // 1900 would otherwise lose a trillionth of a radian), and the same in every
    // build.
    using Wide = long double;
    const Wide gmtHours = (chart.localTime + chart.zoneOffset) / Wide(60);
    const Wide day = dayNumber<Wide>(chart.day, chart.month, chart.year);
    const Wide t = (day - 2415020 + gmtHours / 24 - Wide(0.5)) / 36525;
    const Wide obliquity = (23.452294L - 0.0130125L * t) * radiansPerDegree<Wide>;
    const Wide latitude = (chart.latitude / Wide(60)) * radiansPerDegree<Wide>;
    const Wide siderealDegrees =
        (6.6460656L + 2400.0513L * t + 0.0000258L * t * t + gmtHours) * 15 - chart.longitude / Wide(60);
    const Wide ramc = normaliseDegrees(siderealDegrees) * radiansPerDegree<Wide>;

    ChartAngles<Real> a;
    a.gmtHours = static_cast<Real>(gmtHours);
    a.julianCenturies = static_cast<Real>(t);
    a.obliquity = static_cast<Real>(obliquity);
    a.latitudeRadians = static_cast<Real>(latitude);
    a.ramc = static_cast<Real>(ramc);
    a.ayanamsa = siderealCorrection(a.julianCenturies, chart.houseSystem);
    return a;
}

template <class Real>
void storeAngles(ChartRecord& chart, const ChartAngles<Real>& a) {
    chart.gmtHours = static_cast<double>(a.gmtHours);
    chart.julianCenturies = static_cast<double>(a.julianCenturies);
    chart.obliquity = static_cast<double>(a.obliquity);
    chart.latitudeRadians = static_cast<double>(a.latitudeRadians);
    chart.ramc = static_cast<double>(a.ramc);
}

template <class Real>
ChartAngles<Real> computeChart(ChartRecord& chart, ExactLongitudes* exact) {
    const ChartAngles<Real> a = chartAngles<Real>(chart);
    storeAngles(chart, a);

    const Real vertex = vertexLongitude(a.ramc, a.obliquity, a.latitudeRadians);
    const Real eastPoint = eastPointLongitude(a.ramc, a.obliquity);
    chart.points[Vertex] = storedLongitude(vertex, a.ayanamsa);
    chart.points[EastPoint] = storedLongitude(eastPoint, a.ayanamsa);
    if (exact) {
        exact->points[Vertex] = static_cast<double>(normaliseDegrees(vertex + a.ayanamsa));
        exact->points[EastPoint] = static_cast<double>(normaliseDegrees(eastPoint + a.ayanamsa));
    }
    computePlanets(chart, a.julianCenturies, a.ayanamsa, exact);
    computeHouses(chart, a, exact);
    computeOwnExtraPoints(chart, a);
    chart.source = EphemerisSource::Own;
    return a;
}

template double siderealCorrection<double>(double, std::int32_t);
template long double siderealCorrection<long double>(long double, std::int32_t);
template double vertexLongitude<double>(double, double, double);
template long double vertexLongitude<long double>(long double, long double, long double);
template double eastPointLongitude<double>(double, double);
template long double eastPointLongitude<long double>(long double, long double);
template void computeOwnExtraPoints<double>(ChartRecord&, const ChartAngles<double>&);
template void computeOwnExtraPoints<long double>(ChartRecord&, const ChartAngles<long double>&);
template ChartAngles<double> chartAngles<double>(const ChartRecord&);
template ChartAngles<long double> chartAngles<long double>(const ChartRecord&);
template void storeAngles<double>(ChartRecord&, const ChartAngles<double>&);
template void storeAngles<long double>(ChartRecord&, const ChartAngles<long double>&);
template ChartAngles<double> computeChart<double>(ChartRecord&, ExactLongitudes*);
template ChartAngles<long double> computeChart<long double>(ChartRecord&, ExactLongitudes*);

}  // namespace generic

double computeChart(ChartRecord& chart) { return generic::computeChart<double>(chart).ayanamsa; }

double computeChart(ChartRecord& chart, ExactLongitudes& exact) {
    return generic::computeChart<double>(chart, &exact).ayanamsa;
}

}  // namespace velmaroon
