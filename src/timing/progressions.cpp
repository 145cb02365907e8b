#include "timing/progressions.h"

#include <cmath>
#include <string>

#include "engine/calendar.h"
#include "engine/chart.h"
#include "data/text_forms.h"
#include "timing/calendar_date.h"

namespace velmaroon {

bool progressChart(AppState& state, ChartRecord& chart) {
    const long double birth =
        dayNumber(chart.day, chart.month, chart.year) + (chart.localTime + chart.zoneOffset) / 1440.0L;
    const int startDay = state.timingFromDay, startMonth = state.timingFromMonth, startYear = state.timingFromYear;
    chart.name = String("Progressed op ") + formatDate(startDay, startMonth, startYear, state.monthNames) + " voor " + chart.name;

    const long double start = dayNumber(startDay, startMonth, startYear);
    const long double progressed = birth + (start - birth) / 365.25L;
    long double date = std::floor(progressed);
    long double minutes = std::trunc((progressed - date) * 1440.0L) - chart.zoneOffset;
    // A zone offset of any size carries whole days into the date.
    const long double days = std::floor(minutes / 1440.0L);
    minutes -= days * 1440.0L;
    date += days;

    const bool fits = calendarDate(date, chart);
    chart.localTime = static_cast<std::int16_t>(minutes);
    computeChart(chart);
    chart.kind = ChartKind::Progressed;
    state.windowTitle = chart.name;
    return fits;
}

}  // namespace velmaroon
