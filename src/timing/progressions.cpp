#include "timing/progressions.h"

#include <cmath>
#include <string>

#include "engine/angles.h"
#include "engine/calendar.h"
#include "engine/chart.h"
#include "engine/houses.h"
#include "engine/sun_moon.h"
#include "ephemeris/chart_ephemeris.h"
#include "text/text_forms.h"
#include "timing/calendar_date.h"
#include "timing/directions.h"

namespace velmaroon {

namespace {

// The sidereal time, radians 0..2π, at which an ecliptic longitude (degrees)
// culminates: its right ascension. midheavenLongitude turns it back.
double culminatingRamc(double longitude, double obliquity) {
    const double l = longitude * radiansPerDegree;
    double ramc = std::atan2(std::sin(l) * std::cos(obliquity), std::cos(l));
    if (ramc < 0) ramc += 2 * halfTurn;
    return ramc;
}

// The progressed angles and cusps from the natal MC moved on by the direction arc,
// at the birth latitude, in the chart's house system. The planets of the progressed
// moment stay; ayanamsa is the sidereal correction of the progressed moment.
void directAngles(ChartRecord& chart, double ayanamsa, double natalMidheaven, double arc) {
    chart.ramc = culminatingRamc(normaliseDegrees(natalMidheaven + arc), chart.obliquity);
    chart.points[Vertex] =
        storedLongitude(vertexLongitude(chart.ramc, chart.obliquity, chart.latitudeRadians), ayanamsa);
    chart.points[EastPoint] = storedLongitude(eastPointLongitude(chart.ramc, chart.obliquity), ayanamsa);
    computeHouses(chart, ayanamsa);
}

}  // namespace

double progressedArc(int method, double natalCenturies, double progressedCenturies, double years, Ephemeris ephemeris) {
    double (*const sun)(double) = returnTheory(ephemeris).sun;
    switch (method) {
    case DegreeForAYear: return years;
    case Naibod: return years * naibodRate;
    default: return normaliseDegrees(sun(progressedCenturies) - sun(natalCenturies));
    }
}

TimedChart progressedChart(const ChartRecord& natal, TimingStart start, const ProgressionOptions& options,
                           const String (&monthNames)[12]) {
    ChartRecord natalComputed = natal;
    castChart(natalComputed);
    // The natal MC in the tropical zodiac; the sidereal correction of the
    // progressed moment is added when the houses are stored.
    const double natalMidheaven = midheavenLongitude(natalComputed.ramc, natalComputed.obliquity);

    TimedChart result{natal, true};
    ChartRecord& chart = result.chart;
    const double birth = dayNumber(chart.day, chart.month, chart.year) + (chart.localTime + chart.zoneOffset) / 1440.0;
    chart.name =
        String("Progressed op ") + formatDate(start.day, start.month, start.year, monthNames) + " voor " + natal.name;

    const double startDay = dayNumber(start.day, start.month, start.year);
    const double years = (startDay - birth) / 365.25;
    const double progressed = birth + years;
    double date = std::floor(progressed);
    double minutes = std::trunc((progressed - date) * 1440.0) - chart.zoneOffset;
    // A zone offset of any size carries whole days into the date.
    const double days = std::floor(minutes / 1440.0);
    minutes -= days * 1440.0;
    date += days;

    result.fits = calendarDate(date, chart);
    chart.localTime = static_cast<std::int16_t>(minutes);
    const double ayanamsa = castChart(chart);
    if (options.progressedHouses == 0)
        directAngles(chart, ayanamsa, natalMidheaven,
                     progressedArc(options.solarArcMethod, natalComputed.julianCenturies, chart.julianCenturies, years,
                                   chart.choices.ephemeris));
    chart.kind = ChartKind::Progressed;
    return result;
}

}  // namespace velmaroon
