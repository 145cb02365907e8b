#include "timing/timing_list.h"

#include <cmath>
#include <string>

#include "analysis/aspects/aspects.h"
#include "analysis/aspects/symbols.h"
#include "data/text_forms.h"
#include "engine/calendar.h"
#include "engine/chart.h"
#include "engine/return_search.h"
#include "graphics/stroke_font.h"
#include "runtime/numbers.h"
#include "timing/calendar_date.h"
#include "timing/directions.h"
#include "timing/returns.h"

namespace velmaroon {

namespace {

// The entries of the list are laid out with a pen that moves 350 units right
// after each entry and wraps to the next line past x = 600: two columns.
struct ListPen {
    int x = 10;
    int y = 460;
    void advance() {
        x += 350;
        if (x > 600) {
            x = 10;
            y -= 20;
        }
    }
};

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
void castForTimingPlace(const AppState& state, ChartRecord& chart) {
    chart.place = state.timingPlace;
    chart.latitude = state.timingLatitude;
    chart.longitude = state.timingLongitude;
    chart.zoneOffset = state.timingZoneOffset;
}

std::string returnPrefix(const AppState& state) { return state.precessedReturns == 1 ? "Precessed " : ""; }

// The solar return of the first birthday on or after the start date: solar, a
// copy of the natal chart cast for the list's place, receives its name, date and
// local time (its positions are not computed). Returns its year.
int findListSolarReturn(const AppState& state, const ChartRecord& natal, ChartRecord& solar) {
    const int returnYear =
        solarReturnYear(state.timingFromDay, state.timingFromMonth, state.timingFromYear, natal.day, natal.month);
    solar.day = natal.day;
    solar.month = natal.month;
    solar.year = static_cast<std::int16_t>(returnYear);
    solar.name = returnPrefix(state) + "Zon return in " + wholeNumberText(returnYear).str() + " voor " + natal.name.str();
    double searchDay = dayNumber(solar.day, solar.month, solar.year) + 0.5;
    const double fraction = solarReturnSearch(natal.julianCenturies, searchDay, state.precessedReturns == 1);
    returnMoment(solar, fraction, searchDay);
    return returnYear;
}

}  // namespace

void drawTimingList(AppState& state, const ChartRecord& natal) {
    // Everything below works on copies: a drawing leaves the chart slots alone.
    ChartRecord w, solar, lunar;
    copyChart(natal, w);
    const auto& months = state.monthNames;
    const int startDay = state.timingFromDay, startMonth = state.timingFromMonth, startYear = state.timingFromYear;
    const bool precessed = state.precessedReturns == 1;
    const std::string prefix = returnPrefix(state);

    castForTimingPlace(state, w);
    copyChart(w, solar);
    copyChart(w, lunar);

    // The directions are reckoned from the Greenwich midnight that ends the start
    // date; the header names the start date as it was entered.
    const int birthDay = w.day, birthMonth = w.month, birthYear = w.year;
    const double startMidnight = dayNumber(startDay, startMonth, startYear) + 0.5;

    drawStrokeText(state, 5, 500, "Zon Arc routine vanaf     " + formatDate(startDay, startMonth, startYear, months).str());
    drawStrokeText(state, 400, 500, formatLongitude(w.longitude).str() + " " + formatLatitude(w.latitude).str());

    const int method = state.solarArcMethod;
    const DirectionArc arc = directionArc(birthDay, birthMonth, birthYear, startDay, startMonth, startYear, method);
    drawStrokeText(state, 5, 480, directionMethodCaption(method));
    drawStrokeText(state, 200, 480, "Boog " + twoDecimalsText(arc.arc).str() + " graden");

    ListPen pen;
    const TimingPoints set = timingPoints(state.showHypotheticals != 0);
    for (int a = 0; a < set.count; ++a) {
        const int j = set.point[a];
        const double directed = std::fmod(w.points[j] / 100.0 + arc.arc, 360.0);
        for (int b = 0; b < set.count; ++b) {
            const int k = set.point[b];
            double s = directed - w.points[k] / 100.0;
            if (s < 0) s += 360.0;
            const auto separation = static_cast<std::int32_t>(s * 100.0 + 0.5);
            const AspectMatch match = classifyAspect(separation);
            // Only aspects still ahead (the directed point has yet to travel the
            // deviation) and less than a year of direction away are listed.
            if (match.kind < 0 || match.deviation < 0 || match.deviation >= arc.window) continue;
            const double days = daysToGo(match.deviation / 100.0, method, arc.increase);
            calendarDate(startMidnight + days + 0.5, w);
            const String entry = glyphText(aspectGlyph(shownAspectRow(match.kind))) + " - " +
                                 glyphText(pointGlyph(j)) + "/" + glyphText(pointGlyph(k)) + "  " +
                                 formatDate(w.day, w.month, w.year, months);
            drawStrokeText(state, pen.x, pen.y, entry.view());
            pen.advance();
        }
    }
    pen.x = 10;
    pen.y -= 40;

    // The solar return of the first birthday on or after the start date.
    w.day = static_cast<std::int16_t>(birthDay);
    w.month = static_cast<std::int16_t>(birthMonth);
    w.year = static_cast<std::int16_t>(birthYear);
    const std::string year = wholeNumberText(findListSolarReturn(state, w, solar)).str();
    drawStrokeText(state, pen.x, pen.y,
                   prefix + "Zon return in " + year + " op : " + formatDate(solar.day, solar.month, solar.year, months).str() +
                       " " + formatClockTime(solar.localTime).str());
    pen.y -= 40;

    // Twelve lunar returns, each search starting on the fourth day after the
    // Greenwich date of the previous return.
    lunar.day = static_cast<std::int16_t>(startDay);
    lunar.month = static_cast<std::int16_t>(startMonth);
    lunar.year = static_cast<std::int16_t>(startYear);
    drawStrokeText(state, pen.x, pen.y,
                   prefix + "Maan return vanaf " + formatDate(startDay, startMonth, startYear, months).str() + " op : ");
    pen.y -= 20;
    for (int i = 0; i < 12; ++i) {
        double searchDay = dayNumber(lunar.day, lunar.month, lunar.year);
        const double fraction = lunarReturnSearch(w.julianCenturies, searchDay, precessed);
        returnMoment(lunar, fraction, searchDay);
        drawStrokeText(state, pen.x, pen.y,
                       formatDate(lunar.day, lunar.month, lunar.year, months).str() + " " +
                           formatClockTime(lunar.localTime).str());
        calendarDate(searchDay + 3, lunar);
        pen.advance();
    }
}

void takeTimingListChart(AppState& state, ChartRecord& chart) {
    castForTimingPlace(state, chart);
    ChartRecord solar;
    copyChart(chart, solar);
    findListSolarReturn(state, chart, solar);
    solar.status = validStatus;
    copyChart(solar, chart);
    computeChart(chart);
    state.windowTitle = chart.name;
}

}  // namespace velmaroon
