#include "engine/chart.h"

#include <cmath>

#include "engine/calendar.h"
#include "engine/houses.h"
#include "engine/planets.h"
#include "engine/sun_moon.h"

namespace velmaroon {

long double ayanamsa = 0;

long double siderealCorrection(long double t, std::int32_t houseSystem) {
    if (!isSidereal(houseSystem)) return 0;
    long double correction = -precessionOffset(t);
    if (correction < 0) correction += 360;
    return correction;
}

long double eastPointLongitude(long double ramc, long double obliquity) {
    return quadrantAngle(std::cos(ramc), -std::sin(ramc) * std::cos(obliquity)) * degreesPerRadian;
}

long double vertexLongitude(long double ramc, long double obliquity, long double latitude) {
    // The ascendant of the co-latitude for the opposite meridian.
    const long double r = ramc + halfTurn;
    const long double tanLatitude = std::tan(latitude);
    // At the equator the prime vertical is the equator itself and meets the
    // ecliptic at 0° and 180°; the western one is chosen below.
    long double vertex =
        tanLatitude == 0 ? 0
                         : quadrantAngle(std::cos(r), -std::sin(r) * std::cos(obliquity) -
                                                          std::sin(obliquity) / tanLatitude) *
                               degreesPerRadian;
    // Below a latitude equal to the obliquity the formula gives, for part of the
    // day, the eastern intersection instead. The Vertex lies west of the meridian,
    // in the half of the ecliptic from the IC to the MC.
    if (normaliseDegrees(vertex - midheavenLongitude(ramc, obliquity)) < 180) vertex += 180;
    return normaliseDegrees(vertex);
}

void computeChart(ChartRecord& chart) {
    chart.gmtHours = (chart.localTime + chart.zoneOffset) / 60.0L;
    const long double day = dayNumber(chart.day, chart.month, chart.year);
    const long double t = (day - 2415020 + chart.gmtHours / 24 - 0.5L) / 36525;
    chart.julianCenturies = t;
    chart.obliquity = (23.452294L - 0.0130125L * t) * radiansPerDegree;
    chart.latitudeRadians = (chart.latitude / 60.0L) * radiansPerDegree;
    const long double siderealDegrees =
        (6.6460656L + 2400.0513L * t + 0.0000258L * t * t + chart.gmtHours) * 15 - chart.longitude / 60.0L;
    chart.ramc = normaliseDegrees(siderealDegrees) * radiansPerDegree;

    ayanamsa = siderealCorrection(t, chart.houseSystem);
    chart.points[Vertex] =
        storedLongitude(vertexLongitude(chart.ramc, chart.obliquity, chart.latitudeRadians));
    chart.points[EastPoint] = storedLongitude(eastPointLongitude(chart.ramc, chart.obliquity));
    computePlanets(chart);
    computeHouses(chart);
}

}  // namespace velmaroon
