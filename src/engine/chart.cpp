#include "engine/chart.h"

#include <cmath>

#include "engine/calendar.h"
#include "engine/houses.h"
#include "engine/planets.h"
#include "engine/sun_moon.h"

namespace velmaroon {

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
ChartAngles<Real> computeChart(ChartRecord& chart, ExactLongitudes* exact) {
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

    chart.gmtHours = static_cast<double>(gmtHours);
    chart.julianCenturies = static_cast<double>(t);
    chart.obliquity = static_cast<double>(obliquity);
    chart.latitudeRadians = static_cast<double>(latitude);
    chart.ramc = static_cast<double>(ramc);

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
    return a;
}

template double siderealCorrection<double>(double, std::int32_t);
template long double siderealCorrection<long double>(long double, std::int32_t);
template double vertexLongitude<double>(double, double, double);
template long double vertexLongitude<long double>(long double, long double, long double);
template double eastPointLongitude<double>(double, double);
template long double eastPointLongitude<long double>(long double, long double);
template ChartAngles<double> computeChart<double>(ChartRecord&, ExactLongitudes*);
template ChartAngles<long double> computeChart<long double>(ChartRecord&, ExactLongitudes*);

}  // namespace generic

double computeChart(ChartRecord& chart) { return generic::computeChart<double>(chart).ayanamsa; }

double computeChart(ChartRecord& chart, ExactLongitudes& exact) {
    return generic::computeChart<double>(chart, &exact).ayanamsa;
}

}  // namespace velmaroon
