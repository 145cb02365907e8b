#pragma once
// Charts for the engine tests.
#include "engine/chart.h"
#include "engine/chart_record.h"

namespace velmaroon::testing {

// A chart computed from birth data: latitude and longitude in arc minutes (north
// and west positive), times in minutes.
inline ChartRecord computedChart(int day, int month, int year, int localTime, int latitude, int longitude,
                                 int zoneOffset, int houseSystem) {
    ChartRecord chart;
    chart.day = static_cast<std::int16_t>(day);
    chart.month = static_cast<std::int16_t>(month);
    chart.year = static_cast<std::int16_t>(year);
    chart.localTime = static_cast<std::int16_t>(localTime);
    chart.latitude = static_cast<std::int16_t>(latitude);
    chart.longitude = static_cast<std::int16_t>(longitude);
    chart.zoneOffset = static_cast<std::int16_t>(zoneOffset);
    chart.houseSystem = houseSystem;
    computeChart(chart);
    return chart;
}

// The reference chart: 1 January 2000, 12:00 Greenwich time, 52°22' N 4°54' E.
inline ChartRecord referenceChart(int houseSystem) {
    return computedChart(1, 1, 2000, 720, 3142, -294, 0, houseSystem);
}

// Distance between two stored longitudes along the circle, hundredths of a degree 0..18000.
inline int circularDistance(std::int32_t a, std::int32_t b) {
    int d = static_cast<int>(((a - b) % 36000 + 36000) % 36000);
    return d > 18000 ? 36000 - d : d;
}

}  // namespace velmaroon::testing
