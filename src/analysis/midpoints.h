#pragma once
// The midpoint list of a chart: the midpoints of every pair of points on the
// shorter arc, sorted by longitude and drawn in six columns of 26 lines.
#include <cstdint>
#include <string>

#include "analysis/point_options.h"
#include "engine/chart_record.h"
#include "graphics/draw_surface.h"

namespace velmaroon {

// One pair of points and its midpoint.
struct MidpointRecord {
    std::int16_t first;     // the lower point index
    std::int16_t second;    // the higher point index
    std::int32_t midpoint;  // 1/100 degree, on the shorter arc (midpointOf)
};

inline constexpr int maxMidpointRecords = 400;

struct MidpointList {
    MidpointRecord records[maxMidpointRecords];
    int count = 0;
};

// The points whose pairs are listed: Sun to Pluto and Node to Pars (16 points,
// 120 pairs), or with showHypotheticals Sun to MC, Vertex and Pars (18 points, the
// East point left out, 153 pairs).
// With showExtraPoints the extra points the chart holds (Chiron and Lilith, ids
// 20 and 21) follow: up to 20 points, 190 pairs.
struct MidpointPoints {
    int point[18 + extraPointCount];
    int count;
};
MidpointPoints midpointPoints(bool showHypotheticals);

// Every pair (a < b) in the order b, then a, sorted by midpoint ascending with a
// stable bubble sort: pairs with the same midpoint keep that order. With the Sun
// at 350° and the Moon at 10° the Sun/Moon midpoint 0° comes first.
MidpointList buildMidpointList(const ChartRecord& chart, bool showHypotheticals, bool showExtraPoints = false);

// The text of one record: degree within the sign, the sign symbol and the minutes
// (both padded with a blank, no blanks between), a blank, the first point's
// symbol, "/" and the second point's symbol. 1550 for Sun/Moon gives
// "15<Aries>30 <Sun>/<Moon>".
std::string midpointText(const MidpointRecord& record);

// Draws the list of chart on draw.target (nothing without a surface):
// record k at x = midpointColumnWidth (k / 26), y = 500 - 20 (k mod 26). The
// columns are wide enough for the widest record with a gap, and the sixth ends on
// the page. A list longer than six columns of 26 (the extra points with the
// hypothetical ones) keeps six columns with more and closer lines, in smaller text. Where the
// options show the extra points and the chart lacks Chiron, chironMissingText
// stands above the list.
inline constexpr int midpointColumnWidth = 120;
void drawMidpoints(const DrawContext& draw, const ChartRecord& chart, const PointOptions& options);

}  // namespace velmaroon
