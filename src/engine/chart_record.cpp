/*
 * Lets one flat index reach a chart's cusps, points or retrograde mask, for reading and writing
 * alike.
 */
#include "engine/chart_record.h"

namespace velmaroon {

std::int32_t tableEntry(const ChartRecord& chart, int index) {
    if (index >= 0 && index < 15) return chart.cusps[index];
    // Points follow the 15 cusp entries: index 17 is points[2].
    if (index >= 15 && index < 15 + pointCount) return chart.points[index - 15];
    if (index == 35) return chart.retrogradeMask;
    return 0;
}

// An index that matches no entry changes nothing; tableEntry reads it as 0.
void setTableEntry(ChartRecord& chart, int index, std::int32_t value) {
    if (index >= 0 && index < 15) chart.cusps[index] = value;
    else if (index >= 15 && index < 15 + pointCount) chart.points[index - 15] = value;
    else if (index == 35) chart.retrogradeMask = value;
}

}  // namespace velmaroon
