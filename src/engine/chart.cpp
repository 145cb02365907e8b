#include "engine/chart.h"

#include <cmath>

#include "engine/calendar.h"
#include "engine/houses.h"
#include "engine/planets.h"
#include "engine/sun_moon.h"

namespace velmaroon {

double ayanamsa = 0;

namespace generic {

template <class Real>
Real siderealCorrection(Real t, std::int32_t houseSystem) {
    if (!isSidereal(houseSystem)) return 0;
    Real correction = -precessionOffset(t);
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
    Real vertex = tanLatitude == 0 ? 0
                                   : quadrantAngle(std::cos(r), -std::sin(r) * std::cos(obliquity) -
                                                                    std::sin(obliquity) / tanLatitude) *
                                         degreesPerRadian<Real>;
    // Below a latitude equal to the obliquity the formula gives, for part of the
    // day, the eastern intersection instead. The Vertex lies west of the meridian,
    // in the half of the ecliptic from the IC to the MC.
    if (normaliseDegrees(vertex - midheavenLongitude(ramc, obliquity)) < 180) vertex += 180;
    return normaliseDegrees(vertex);
}

template <class Real>
ChartAngles<Real> computeChart(ChartRecord& chart) {
    ChartAngles<Real> a;
    a.gmtHours = (chart.localTime + chart.zoneOffset) / Real(60);
    const Real day = dayNumber<Real>(chart.day, chart.month, chart.year);
    const Real t = (day - 2415020 + a.gmtHours / 24 - Real(0.5)) / 36525;
    a.julianCenturies = t;
    a.obliquity = (Real(23.452294L) - Real(0.0130125L) * t) * radiansPerDegree<Real>;
    a.latitudeRadians = (chart.latitude / Real(60)) * radiansPerDegree<Real>;
    const Real siderealDegrees =
        (Real(6.6460656L) + Real(2400.0513L) * t + Real(0.0000258L) * t * t + a.gmtHours) * 15 -
        chart.longitude / Real(60);
    a.ramc = normaliseDegrees(siderealDegrees) * radiansPerDegree<Real>;
    a.ayanamsa = siderealCorrection(t, chart.houseSystem);

    chart.gmtHours = static_cast<double>(a.gmtHours);
    chart.julianCenturies = static_cast<double>(a.julianCenturies);
    chart.obliquity = static_cast<double>(a.obliquity);
    chart.latitudeRadians = static_cast<double>(a.latitudeRadians);
    chart.ramc = static_cast<double>(a.ramc);

    chart.points[Vertex] =
        storedLongitude(vertexLongitude(a.ramc, a.obliquity, a.latitudeRadians), a.ayanamsa);
    chart.points[EastPoint] = storedLongitude(eastPointLongitude(a.ramc, a.obliquity), a.ayanamsa);
    computePlanets(chart, a.julianCenturies, a.ayanamsa);
    computeHouses(chart, a);
    return a;
}

template double siderealCorrection<double>(double, std::int32_t);
template long double siderealCorrection<long double>(long double, std::int32_t);
template double vertexLongitude<double>(double, double, double);
template long double vertexLongitude<long double>(long double, long double, long double);
template double eastPointLongitude<double>(double, double);
template long double eastPointLongitude<long double>(long double, long double);
template ChartAngles<double> computeChart<double>(ChartRecord&);
template ChartAngles<long double> computeChart<long double>(ChartRecord&);

}  // namespace generic

void computeChart(ChartRecord& chart) { ayanamsa = generic::computeChart<double>(chart).ayanamsa; }

}  // namespace velmaroon
