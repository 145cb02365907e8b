#include "timing/returns.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/calendar.h"
#include "engine/chart.h"
#include "atlas/zone_offset.h"
#include "engine/return_search.h"
#include "ephemeris/chart_ephemeris.h"
#include "timing/calendar_date.h"
#include "base/strings.h"

namespace velmaroon {

namespace {

String caption(bool precessed, const char* kind, int year, const String& natalName) {
    const String prefix = precessed ? "Precessed " : "";
    return prefix + kind + String(std::to_string(year)) + " voor " + natalName;
}

// Whole days in a count of minutes, rounded down: -30 minutes lie in day -1.
int daysIn(int minutes) { return minutes >= 0 ? minutes / 1440 : -((1439 - minutes) / 1440); }

// The chart's date moved by a number of days, into `out`; false when it does not fit.
bool dateMovedBy(const ChartRecord& chart, int days, ChartRecord& out) {
    out.day = chart.day, out.month = chart.month, out.year = chart.year;
    return days == 0 || calendarDate(dayNumber(chart.day, chart.month, chart.year) + days, out);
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

void takeLegalClockTime(ChartRecord& chart, std::string_view zone) {
    if (zone.empty()) return;
    // The Greenwich date and time of the moment, in whole minutes like the clock time.
    const int greenwich = chart.localTime + chart.zoneOffset;
    ChartRecord date;
    if (!dateMovedBy(chart, daysIn(greenwich), date)) return;
    const ZoneOffset legal =
        zoneOffsetAtGreenwich(zone, date.day, date.month, date.year, greenwich - daysIn(greenwich) * 1440);
    if (!legal.known || legal.offsetMinutes == chart.zoneOffset) return;
    const int local = greenwich - legal.offsetMinutes;
    if (!dateMovedBy(chart, daysIn(local), date)) return;
    chart.day = date.day;
    chart.month = date.month;
    chart.year = date.year;
    chart.localTime = static_cast<std::int16_t>(local - daysIn(local) * 1440);
    chart.zoneOffset = static_cast<std::int16_t>(legal.offsetMinutes);
}

int solarReturnYear(int startDay, int startMonth, int startYear, int birthDay, int birthMonth) {
    const bool afterBirthday = startMonth > birthMonth || (startMonth == birthMonth && startDay > birthDay);
    return startYear + (afterBirthday ? 1 : 0);
}

TimedChart solarReturnChart(const ChartRecord& natal, TimingStart start, bool precessed) {
    TimedChart result{natal, true};
    ChartRecord& chart = result.chart;
    int year = solarReturnYear(start.day, start.month, start.year, chart.day, chart.month);
    if (year > INT16_MAX) year = INT16_MAX, result.fits = false;
    chart.year = static_cast<std::int16_t>(year);
    double day = dayNumber(chart.day, chart.month, year) + 0.5;  // the midnight ending the birthday
    const double f = solarReturnSearch(returnTheory(chart.choices.ephemeris), chart.julianCenturies, day, precessed);
    result.fits = returnMoment(chart, f, day) && result.fits;
    castChart(chart);
    chart.name = caption(precessed, "Zon return in ", year, natal.name);
    chart.kind = ChartKind::SolarReturn;
    return result;
}

TimedChart lunarReturnChart(const ChartRecord& natal, TimingStart start, bool precessed) {
    TimedChart result{natal, true};
    ChartRecord& chart = result.chart;
    chart.day = start.day;
    chart.month = start.month;
    chart.year = start.year;
    double day = dayNumber(chart.day, chart.month, chart.year);  // the search starts half a day earlier
    const double f = lunarReturnSearch(returnTheory(chart.choices.ephemeris), chart.julianCenturies, day, precessed);
    result.fits = returnMoment(chart, f, day);
    castChart(chart);
    chart.name = caption(precessed, "Maan return in ", start.year, natal.name);
    chart.kind = ChartKind::LunarReturn;
    return result;
}

TimedChart returnChartForPlace(const ChartRecord& natal, TimingStart start, const TimingPlace& at, bool precessed,
                               bool solar) {
    const bool elsewhere = natal.latitude != at.latitude || natal.longitude != at.longitude;
    ChartRecord there = natal;
    there.place = at.place;
    there.latitude = at.latitude;
    there.longitude = at.longitude;
    there.zoneOffset = at.zoneOffset;
    TimedChart result = solar ? solarReturnChart(there, start, precessed) : lunarReturnChart(there, start, precessed);
    takeLegalClockTime(result.chart, at.zone);  // the same moment: the positions stay
    if (elsewhere) result.chart.name = result.chart.name + " te " + result.chart.place;
    return result;
}

}  // namespace velmaroon
