#include "timing/returns.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/calendar.h"
#include "engine/chart.h"
#include "engine/return_search.h"
#include "timing/calendar_date.h"

namespace velmaroon {

namespace {

String caption(const AppState& state, const char* kind, int year, const String& natalName) {
    const String prefix = state.precessedReturns == 1 ? "Precessed " : "";
    return prefix + kind + String(std::to_string(year)) + " voor " + natalName;
}

}  // namespace

bool returnMoment(ChartRecord& chart, double f, double p) {
    double minutes = f * 1440.0 - chart.zoneOffset;  // from 0h of the Greenwich date
    double date = p - 0.5;
    if (!std::isfinite(minutes) || !std::isfinite(date)) return false;
    // A precessed return can lie more than a day past the day of the crossing:
    // carry whole days, however many.
    const double days = std::floor(minutes / 1440.0);
    minutes -= days * 1440.0;
    date += days;
    if (minutes >= 1440.0) minutes = 0, date += 1;  // rounding of a tiny negative value
    if (minutes < 0) minutes = 0;
    const bool fits = calendarDate(date, chart);
    chart.localTime = static_cast<std::int16_t>(minutes);
    return fits;
}

int solarReturnYear(int startDay, int startMonth, int startYear, int birthDay, int birthMonth) {
    const bool afterBirthday = startMonth > birthMonth || (startMonth == birthMonth && startDay > birthDay);
    return startYear + (afterBirthday ? 1 : 0);
}

bool computeSolarReturn(AppState& state, ChartRecord& chart) {
    int year = solarReturnYear(state.timingFromDay, state.timingFromMonth, state.timingFromYear, chart.day,
                               chart.month);
    bool fits = true;
    if (year > INT16_MAX) year = INT16_MAX, fits = false;
    const String natalName = chart.name;
    chart.year = static_cast<std::int16_t>(year);
    double day = dayNumber(chart.day, chart.month, year) + 0.5;  // the midnight ending the birthday
    const double f = solarReturnSearch(chart.julianCenturies, day, state.precessedReturns == 1);
    fits = returnMoment(chart, f, day) && fits;
    computeChart(chart);
    chart.name = caption(state, "Zon return in ", year, natalName);
    chart.kind = ChartKind::SolarReturn;
    state.windowTitle = chart.name;
    copyChart(chart, state.solarReturnChart);
    return fits;
}

bool computeLunarReturn(AppState& state, ChartRecord& chart) {
    const String natalName = chart.name;
    chart.day = state.timingFromDay;
    chart.month = state.timingFromMonth;
    chart.year = state.timingFromYear;
    double day = dayNumber(chart.day, chart.month, chart.year);  // the search starts half a day earlier
    const double f = lunarReturnSearch(chart.julianCenturies, day, state.precessedReturns == 1);
    const bool fits = returnMoment(chart, f, day);
    computeChart(chart);
    chart.name = caption(state, "Maan return in ", state.timingFromYear, natalName);
    chart.kind = ChartKind::LunarReturn;
    state.windowTitle = chart.name;
    copyChart(chart, state.lunarReturnChart);
    return fits;
}

bool computeReturnForPlace(AppState& state, ChartRecord& chart, bool solar) {
    const bool elsewhere = chart.latitude != state.timingLatitude || chart.longitude != state.timingLongitude;
    chart.place = state.timingPlace;
    chart.latitude = state.timingLatitude;
    chart.longitude = state.timingLongitude;
    chart.zoneOffset = state.timingZoneOffset;
    const bool fits = solar ? computeSolarReturn(state, chart) : computeLunarReturn(state, chart);
    if (elsewhere) {
        chart.name = chart.name + " te " + chart.place;
        state.windowTitle = chart.name;
        copyChart(chart, solar ? state.solarReturnChart : state.lunarReturnChart);
    }
    return fits;
}

}  // namespace velmaroon
