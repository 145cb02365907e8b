// computeChart on arbitrary birth data: every stored value stays in one turn and
// nothing undefined happens (a not-a-number reaching an integer conversion, say).
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/chart.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::int16_t fields[7] = {};
    std::int32_t houseSystem = 0;
    if (size < sizeof fields + sizeof houseSystem) return 0;
    std::memcpy(fields, data, sizeof fields);
    std::memcpy(&houseSystem, data + sizeof fields, sizeof houseSystem);

    velmaroon::ChartRecord chart;
    chart.day = fields[0];
    chart.month = fields[1];
    chart.year = fields[2];
    chart.localTime = fields[3];
    chart.latitude = fields[4];
    chart.longitude = fields[5];
    chart.zoneOffset = fields[6];
    chart.houseSystem = houseSystem;
    velmaroon::computeChart(chart);

    for (std::int32_t point : chart.points)
        if (point < 0 || point > 36000) __builtin_trap();
    for (int k = 1; k <= 12; ++k)
        if (chart.cusps[k] < 0 || chart.cusps[k] > 36000) __builtin_trap();
    if (chart.retrogradeMask & ~0x3FC) __builtin_trap();
    return 0;
}
