#include "timing/timing_list.h"

#include <cmath>
#include <string>

#include "aspects/aspects.h"
#include "aspects/symbols.h"
#include "engine/calendar.h"
#include "engine/chart.h"
#include "engine/return_search.h"
#include "ephemeris/chart_ephemeris.h"
#include "base/numbers.h"
#include "timing/calendar_date.h"
#include "timing/directions.h"
#include "timing/returns.h"

namespace velmaroon {

namespace {

// Days until an aspect that the directed point reaches after `years` of
// direction becomes exact: a year of direction is 365 days.
double daysToGo(double years, int method, double yearlyIncrease) {
    switch (method) {
    case DegreeForAYear: return years * 365.0;
    case Naibod: return years / naibodRate * 365.0;
    default: return years / yearlyIncrease * 365.0;
    }
}

// The symbol row of a listed aspect: the outgoing and incoming conjunctions are
// shown as the conjunction, the outgoing and incoming oppositions as the opposition.
int shownAspectRow(int row) {
    if (row == OutgoingConjunction || row == IncomingConjunction) return Conjunction;
    if (row == OutgoingOpposition || row == IncomingOpposition) return Opposition;
    return row;
}

}  // namespace

TimingPoints timingPoints(bool showHypotheticals) { return sunToPars(showHypotheticals); }

const char* directionMethodCaption(int method) {
    switch (method) {
    case DegreeForAYear: return "Graad voor een jaar";
    case Naibod: return "Naibod methode";
    default: return "Dag voor een jaar";
    }
}

namespace {

// The returns are cast for the place of the dialog; the directions keep the natal
// positions, which are not recomputed here.
void castForTimingPlace(const TimingListOptions& options, ChartRecord& chart) {
    chart.place = options.place.place;
    chart.latitude = options.place.latitude;
    chart.longitude = options.place.longitude;
    chart.zoneOffset = options.place.zoneOffset;
}

std::string returnPrefix(const TimingListOptions& options) { return options.precessedReturns ? "Precessed " : ""; }

// The solar return of the first birthday on or after the start date: solar, a
// copy of the natal chart cast for the list's place, receives its name, date and
// local time (its positions are not computed). Returns its year.
int findListSolarReturn(const TimingListOptions& options, const ChartRecord& natal, ChartRecord& solar) {
    const int returnYear =
        solarReturnYear(options.from.day, options.from.month, options.from.year, natal.day, natal.month);
    solar.day = natal.day;
    solar.month = natal.month;
    solar.year = static_cast<std::int16_t>(returnYear);
    solar.name =
        returnPrefix(options) + "Zon return in " + wholeNumberText(returnYear).str() + " voor " + natal.name.str();
    double searchDay = dayNumber(solar.day, solar.month, solar.year) + 0.5;
    const double fraction = solarReturnSearch(returnTheory(natal.choices.ephemeris), natal.julianCenturies, searchDay,
                                              options.precessedReturns);
    returnMoment(solar, fraction, searchDay);
    return returnYear;
}

TimingMoment momentOf(const ChartRecord& chart) { return {chart.day, chart.month, chart.year, chart.localTime}; }

// A return as the list shows it: in the legal time of the list's zone when it has one.
TimingMoment shownMoment(ChartRecord chart, const TimingListOptions& options) {
    takeLegalClockTime(chart, options.place.zone);
    return momentOf(chart);
}

}  // namespace

TimingList computeTimingList(const ChartRecord& natal, const TimingListOptions& options) {
    TimingList list;
    // Everything below works on copies: the list leaves the chart slots alone.
    ChartRecord w = natal;
    const int startDay = options.from.day, startMonth = options.from.month, startYear = options.from.year;
    list.start = {std::int16_t(startDay), std::int16_t(startMonth), std::int16_t(startYear), notSet};
    list.precessed = options.precessedReturns;

    castForTimingPlace(options, w);
    ChartRecord solar = w, lunar = w;
    list.latitude = w.latitude;
    list.longitude = w.longitude;

    // The directions are reckoned from the Greenwich midnight that ends the start
    // date; the header names the start date as it was entered.
    const int birthDay = w.day, birthMonth = w.month, birthYear = w.year;
    const double startMidnight = dayNumber(startDay, startMonth, startYear) + 0.5;

    list.method = options.solarArcMethod;
    const DirectionArc arc = directionArc(birthDay, birthMonth, birthYear, startDay, startMonth, startYear, list.method,
                                          natal.choices.ephemeris);
    list.arc = arc.arc;

    const TimingPoints set = timingPoints(options.showHypotheticals);
    for (int a = 0; a < set.count; ++a) {
        const int j = set.point[a];
        const double directed = std::fmod(w.points[j] / 100.0 + arc.arc, 360.0);
        for (int b = 0; b < set.count; ++b) {
            const int k = set.point[b];
            double s = directed - w.points[k] / 100.0;
            if (s < 0) s += 360.0;
            const auto separation = static_cast<std::int32_t>(s * 100.0 + 0.5);
            const AspectMatch match = classifyAspect(separation, options.aspects, j, k);
            // Only aspects still ahead (the directed point has yet to travel the
            // deviation) and less than a year of direction away are listed.
            if (match.kind < 0 || match.deviation < 0 || match.deviation >= arc.window) continue;
            const double days = daysToGo(match.deviation / 100.0, list.method, arc.increase);
            calendarDate(startMidnight + days + 0.5, w);
            list.entries.push_back({shownAspectRow(match.kind), j, k, momentOf(w)});
        }
    }

    // The solar return of the first birthday on or after the start date.
    w.day = static_cast<std::int16_t>(birthDay);
    w.month = static_cast<std::int16_t>(birthMonth);
    w.year = static_cast<std::int16_t>(birthYear);
    list.solarReturnYear = findListSolarReturn(options, w, solar);
    list.solarReturn = shownMoment(solar, options);

    // Twelve lunar returns, each search starting on the fourth day after the
    // Greenwich date of the previous return.
    lunar.day = static_cast<std::int16_t>(startDay);
    lunar.month = static_cast<std::int16_t>(startMonth);
    lunar.year = static_cast<std::int16_t>(startYear);
    for (TimingMoment& moment : list.lunarReturns) {
        double searchDay = dayNumber(lunar.day, lunar.month, lunar.year);
        const double fraction = lunarReturnSearch(returnTheory(w.choices.ephemeris), w.julianCenturies, searchDay,
                                                  options.precessedReturns);
        returnMoment(lunar, fraction, searchDay);
        moment = shownMoment(lunar, options);
        calendarDate(searchDay + 3, lunar);
    }
    return list;
}

ChartRecord timingListChart(const ChartRecord& natal, const TimingListOptions& options) {
    ChartRecord chart = natal;
    castForTimingPlace(options, chart);
    ChartRecord solar = chart;
    findListSolarReturn(options, chart, solar);
    takeLegalClockTime(solar, options.place.zone);  // the same moment, as the list shows it
    solar.status = validStatus;
    solar.kind = ChartKind::SolarReturn;  // the wheel and the report head it as one
    castChart(solar);
    return solar;
}

}  // namespace velmaroon
