#include "timing/progressions.h"

#include <cmath>
#include <string>

#include "engine/calendar.h"
#include "engine/chart.h"
#include "data/text_forms.h"
#include "timing/calendar_date.h"

namespace velmaroon {

bool progressChart(AppState& state, ChartRecord& chart) {
    const double birth =
        dayNumber(chart.day, chart.month, chart.year) + (chart.localTime + chart.zoneOffset) / 1440.0;
    const int startDay = state.timingFromDay, startMonth = state.timingFromMonth, startYear = state.timingFromYear;
    chart.name = String("Progressed op ") + formatDate(startDay, startMonth, startYear, state.monthNames) + " voor " + chart.name;

    const double start = dayNumber(startDay, startMonth, startYear);
    const double progressed = birth + (start - birth) / 365.25;
    double date = std::floor(progressed);
    double minutes = std::trunc((progressed - date) * 1440.0) - chart.zoneOffset;
    // A zone offset of any size carries whole days into the date.
    const double days = std::floor(minutes / 1440.0);
    minutes -= days * 1440.0;
    date += days;

    const bool fits = calendarDate(date, chart);
    chart.localTime = static_cast<std::int16_t>(minutes);
    computeChart(chart);
    state.windowTitle = chart.name;
    return fits;
}

}  // namespace velmaroon
