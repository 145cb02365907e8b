#include "timing/returns.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/calendar.h"
#include "engine/chart.h"
#include "atlas/zone_offset.h"
#include "engine/return_search.h"
#include "timing/calendar_date.h"

namespace velmaroon {

namespace {

String caption(bool precessed, const char* kind, int year, const String& natalName) {
    const String prefix = precessed ? "Precessed " : "";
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

void takeLegalClockTime(ChartRecord& chart, std::string_view zone) {
    if (zone.empty()) return;
    // The Greenwich date and time of the moment, in whole minutes like the clock time.
    const int greenwich = chart.localTime + chart.zoneOffset;
    const int greenwichShift = greenwich >= 0 ? greenwich / 1440 : -((1439 - greenwich) / 1440);
    ChartRecord utc = chart;
    if (greenwichShift != 0 && !calendarDate(dayNumber(chart.day, chart.month, chart.year) + greenwichShift, utc))
        return;
    const ZoneOffset legal =
        zoneOffsetAtGreenwich(zone, utc.day, utc.month, utc.year, greenwich - greenwichShift * 1440);
    if (!legal.known || legal.offsetMinutes == chart.zoneOffset) return;
    const int local = greenwich - legal.offsetMinutes;
    const int localShift = local >= 0 ? local / 1440 : -((1439 - local) / 1440);
    ChartRecord shown = chart;
    if (localShift != 0 && !calendarDate(dayNumber(chart.day, chart.month, chart.year) + localShift, shown)) return;
    chart.day = shown.day;
    chart.month = shown.month;
    chart.year = shown.year;
    chart.localTime = static_cast<std::int16_t>(local - localShift * 1440);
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
    const double f = solarReturnSearch(chart.julianCenturies, day, precessed);
    result.fits = returnMoment(chart, f, day) && result.fits;
    computeChart(chart);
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
    const double f = lunarReturnSearch(chart.julianCenturies, day, precessed);
    result.fits = returnMoment(chart, f, day);
    computeChart(chart);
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
