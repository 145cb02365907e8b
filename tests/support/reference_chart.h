#pragma once
// A fixed chart with hand-set positions and cusps for the wheel's pictures and
// benchmark: Ascendant at 3°27' Leo, a Sun-Mercury pair 4° apart, Saturn and
// Pluto near the Ascendant's house label, several exact and wide aspects.
#include "state/app_state.h"
#include "engine/chart_record.h"

namespace velmaroon {

inline ChartRecord referenceChart() {
    ChartRecord chart;
    chart.name = "Referentie";
    chart.day = 12;
    chart.month = 5;
    chart.year = 1950;
    chart.localTime = 870;  // 02:30 Pm
    chart.place = "Amsterdam";
    chart.latitude = 3122;   // 52°02' N
    chart.longitude = -293;  // 4°53' E
    chart.zoneOffset = -60;
    chart.houseSystem = Placidus;
    const std::int32_t cusps[12] = {12345, 14210, 16480, 19520, 23640, 27980, 30345, 32210, 34480, 1520, 5640, 9980};
    for (int h = 1; h <= 12; ++h) chart.cusps[h] = cusps[h - 1];
    const std::int32_t points[pointCount] = {5520, 21035, 5120,  7380,  29510, 33020, 15575, 10530, 19620, 13870,
                                             2210, 25005, 18100, 26090, 12345, 1520,  13010, 31540, 16400, 26150};
    for (int j = 0; j < pointCount; ++j) chart.points[j] = points[j];
    chart.retrogradeMask = 1 << Saturn;
    chart.status = validStatus;
    return chart;
}

}  // namespace velmaroon
