#pragma once
// Natal charts and a program state for the timing tests.
#include <cstdint>

#include "app/state/app_state.h"
#include "engine/calendar.h"
#include "engine/chart.h"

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

inline AppState stateStartingOn(int day, int month, int year, int precessed = 0) {
    AppState state;
    initialiseState(state);
    state.timingFromDay = static_cast<std::int16_t>(day);
    state.timingFromMonth = static_cast<std::int16_t>(month);
    state.timingFromYear = static_cast<std::int16_t>(year);
    state.precessedReturns = static_cast<std::int16_t>(precessed);
    return state;
}

// The Greenwich moment of a chart's local date and time, as a Julian date.
inline double momentOf(const ChartRecord& chart) {
    return dayNumber(chart.day, chart.month, chart.year) - 0.5 + (chart.localTime + chart.zoneOffset) / 1440.0;
}

}  // namespace velmaroon::testing
