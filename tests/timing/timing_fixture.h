#pragma once
// Natal charts and start dates for the timing tests.
#include <cstdint>

#include "engine/calendar.h"
#include "engine/chart.h"
#include "timing/timing_start.h"
#include "engine/chart_record.h"

namespace velmaroon::testing {

// A computed, valid natal chart born at Amsterdam (52°22' N, 4°54' E).
inline ChartRecord natalChart(const char* name, int day, int month, int year, int localTime, int zoneOffset) {
    ChartRecord chart;
    chart.name = name;
    chart.place = "Amsterdam";
    chart.day = static_cast<std::int16_t>(day);
    chart.month = static_cast<std::int16_t>(month);
    chart.year = static_cast<std::int16_t>(year);
    chart.localTime = static_cast<std::int16_t>(localTime);
    chart.zoneOffset = static_cast<std::int16_t>(zoneOffset);
    chart.latitude = 3142;
    chart.longitude = -294;
    chart.houseSystem = Placidus;
    chart.sex = 'V';
    computeChart(chart);
    chart.status = validStatus;
    return chart;
}

inline TimingStart startOn(int day, int month, int year) {
    return TimingStart{static_cast<std::int16_t>(day), static_cast<std::int16_t>(month),
                       static_cast<std::int16_t>(year)};
}

// The Greenwich moment of a chart's local date and time, as a Julian date.
inline double momentOf(const ChartRecord& chart) {
    return dayNumber(chart.day, chart.month, chart.year) - 0.5 + (chart.localTime + chart.zoneOffset) / 1440.0;
}

}  // namespace velmaroon::testing
