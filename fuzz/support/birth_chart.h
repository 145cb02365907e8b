#pragma once
// A chart computed from birth data as the fuzzer's bytes give it: seven 16-bit
// fields (day, month, year, local time in minutes, latitude and longitude in arc
// minutes, zone offset in minutes) and a house-system word, taken as they are.
// Example: {12, 5, 1950, 870, 3125, -307, -60} with Placidus is Utrecht, 12 May
// 1950, 14:30.
#include <cstdint>

#include "engine/chart.h"
#include "engine/chart_record.h"

namespace velmaroon::fuzz {

inline ChartRecord birthChart(const std::int16_t (&birth)[7], std::int32_t houseSystem) {
    ChartRecord chart;
    chart.day = birth[0];
    chart.month = birth[1];
    chart.year = birth[2];
    chart.localTime = birth[3];
    chart.latitude = birth[4];
    chart.longitude = birth[5];
    chart.zoneOffset = birth[6];
    chart.houseSystem = houseSystem;
    computeChart(chart);
    return chart;
}

}  // namespace velmaroon::fuzz
