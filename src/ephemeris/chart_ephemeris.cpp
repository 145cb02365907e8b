#include "ephemeris/chart_ephemeris.h"

#include <cmath>
#include <cstddef>
#include <iterator>
#include <utility>
#include <limits>

#include "engine/angles.h"
#include "engine/calendar.h"
#include "engine/chart.h"
#include "engine/houses.h"
#include "engine/planets.h"
#include "engine/sun_moon.h"
#include "ephemeris/swiss_ephemeris.h"

namespace velmaroon {

namespace {

// The Julian day (universal time) of T, Julian centuries from JD 2415020.0.
double julianDayOf(double julianCenturies) { return 2415020.0 + julianCenturies * 36525.0; }

double swissLongitudeAt(SwissBody body, double julianCenturies) {
    const BodyPosition p = swissPosition(body, julianDayOf(julianCenturies));
    return p.known ? p.longitude : std::numeric_limits<double>::quiet_NaN();
}

double swissSun(double julianCenturies) { return swissLongitudeAt(SwissBody::Sun, julianCenturies); }
double swissMoon(double julianCenturies) { return swissLongitudeAt(SwissBody::Moon, julianCenturies); }
double ownSun(double julianCenturies) { return sunLongitude(julianCenturies); }
double ownMoon(double julianCenturies) { return moonLongitude(julianCenturies); }

// The points the library gives, in the order of the record.
constexpr int libraryPoints[] = {Sun,    Moon,   Mercury, Venus, Mars, Jupiter,
                                 Saturn, Uranus, Neptune, Pluto, Node, MeanNode};

// The library's ayanamsa of a sidereal zodiac of the program.
SwissAyanamsa swissAyanamsaOf(Zodiac zodiac) {
    switch (zodiac) {
    case Zodiac::Lahiri: return SwissAyanamsa::Lahiri;
    case Zodiac::Raman: return SwissAyanamsa::Raman;
    case Zodiac::Krishnamurti: return SwissAyanamsa::Krishnamurti;
    case Zodiac::GalacticCentre: return SwissAyanamsa::GalacticCentre;
    default: return SwissAyanamsa::FaganBradley;
    }
}

}  // namespace

double castChart(ChartRecord& chart, ExactLongitudes* exact) {
    if (chart.choices.ephemeris == Ephemeris::Swiss) return computeSwissChart(chart, exact);
    return exact ? computeChart(chart, *exact) : computeChart(chart);
}

double computeSwissChart(ChartRecord& chart, ExactLongitudes* exact) {
    generic::ChartAngles<double> a = generic::chartAngles<double>(chart);
    // The moment as the library reads it: the Julian day of the Greenwich date
    // and time, in long double as the engine reckons it.
    const long double jd =
        dayNumber(chart.day, chart.month, chart.year) - 0.5L + (chart.localTime + chart.zoneOffset) / 1440.0L;
    const double julianDay = static_cast<double>(jd);
    const SwissSky sky = swissSky(julianDay);
    a.obliquity = sky.trueObliquity * radiansPerDegree;
    a.ramc = normaliseDegrees(sky.siderealDegrees - chart.longitude / 60.0) * radiansPerDegree;
    // The sidereal zodiac the chart's word names, in the library's own form.
    if (isSidereal(chart.houseSystem)) a.ayanamsa = swissSiderealCorrection(chart.houseSystem, julianDay);

    BodyPosition positions[std::size(libraryPoints)];
    bool allFromFiles = true;
    for (std::size_t k = 0; k < std::size(libraryPoints); ++k) {
        SwissBody body{};
        swissBodyOf(libraryPoints[k], body);
        positions[k] = swissPosition(body, julianDay);
        if (!positions[k].known) {
            // A date the library does not reach: the chart of the own theories,
            // marked so that the program says it.
            const double correction = exact ? computeChart(chart, *exact) : computeChart(chart);
            chart.source = EphemerisSource::SwissUnavailable;
            return correction;
        }
        allFromFiles = allFromFiles && positions[k].fromFiles;
    }

    generic::storeAngles(chart, a);
    chart.retrogradeMask = 0;
    for (std::size_t k = 0; k < std::size(libraryPoints); ++k) {
        const int point = libraryPoints[k];
        chart.points[point] = storedLongitude(positions[k].longitude, a.ayanamsa);
        if (exact) exact->points[point] = normaliseDegrees(positions[k].longitude + a.ayanamsa);
        if (positions[k].speed < 0 && point >= Mercury && point <= Pluto) chart.retrogradeMask |= 1 << point;
    }
    const struct {
        PointIndex point;
        int base, rate;
    } hypotheticals[] = {{Persephone, 23500, 60}, {Hermes, 8500, 50}, {Demeter, 20000, 40}};
    for (const auto& h : hypotheticals) {
        chart.points[h.point] = hypotheticalLongitude(h.base, h.rate, chart.day, chart.month, chart.year, a.ayanamsa);
        if (exact)
            exact->points[h.point] =
                normaliseDegrees(hypotheticalDegrees(h.base, h.rate, chart.day, chart.month, chart.year) + a.ayanamsa);
    }

    const double vertex = vertexLongitude(a.ramc, a.obliquity, a.latitudeRadians);
    const double eastPoint = eastPointLongitude(a.ramc, a.obliquity);
    chart.points[Vertex] = storedLongitude(vertex, a.ayanamsa);
    chart.points[EastPoint] = storedLongitude(eastPoint, a.ayanamsa);
    if (exact) {
        exact->points[Vertex] = normaliseDegrees(vertex + a.ayanamsa);
        exact->points[EastPoint] = normaliseDegrees(eastPoint + a.ayanamsa);
    }
    generic::computeHouses(chart, a, exact);

    chart.extraKnown = 0;
    chart.extraRetrograde = 0;
    for (std::int32_t& p : chart.extraPoints) p = 0;
    if (chart.choices.extraPoints) {
        for (auto [index, body] : {std::pair{Chiron, SwissBody::Chiron}, std::pair{Lilith, SwissBody::MeanApogee}}) {
            const BodyPosition p = swissPosition(body, julianDay);
            if (!p.known) continue;
            chart.extraPoints[index] = storedLongitude(p.longitude, a.ayanamsa);
            chart.extraKnown |= 1 << index;
            if (p.speed < 0) chart.extraRetrograde |= 1 << index;
        }
    }
    chart.source = allFromFiles ? EphemerisSource::SwissFiles : EphemerisSource::SwissMoshier;
    return a.ayanamsa;
}

double swissSiderealCorrection(std::int32_t houseSystem, double julianDayUT) {
    if (!isSidereal(houseSystem)) return 0;
    return normaliseDegrees(360.0 - swissAyanamsa(swissAyanamsaOf(zodiacOf(houseSystem)), julianDayUT));
}

double swissTropicalLongitude(int point, double julianDayUT) {
    SwissBody body{};
    if (swissBodyOf(point, body)) {
        const BodyPosition p = swissPosition(body, julianDayUT);
        if (p.known) return p.longitude;
    }
    const double julianCenturies = (julianDayUT - 2415020.0) / 36525.0;
    return normaliseDegrees(bodyLongitude(static_cast<PointIndex>(point), julianCenturies));
}

ReturnTheory returnTheory(Ephemeris ephemeris) {
    if (ephemeris == Ephemeris::Swiss) return {swissSun, swissMoon};
    return {ownSun, ownMoon};
}

}  // namespace velmaroon
