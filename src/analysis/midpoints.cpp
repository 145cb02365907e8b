#include "analysis/midpoints.h"

#include <algorithm>
#include <string>
#include <utility>

#include "aspects/symbols.h"
#include "analysis/report.h"
#include "graphics/draw_surface.h"
#include "graphics/stroke_font.h"
#include "engine/point_sets.h"

namespace velmaroon {

MidpointPoints midpointPoints(bool showHypotheticals) {
    MidpointPoints list{};
    for (int j = 0; j <= Pars; ++j) {
        if (!showHypotheticals && j == Persephone) j = Node;
        if (showHypotheticals && j == EastPoint) continue;
        list.point[list.count++] = j;
    }
    return list;
}

MidpointList buildMidpointList(const ChartRecord& chart, bool showHypotheticals, bool showExtraPoints) {
    MidpointList list;
    MidpointPoints points = midpointPoints(showHypotheticals);
    if (showExtraPoints)
        for (int e = 0; e < extraPointCount; ++e)
            if (isExtraKnown(chart, e)) points.point[points.count++] = pointCount + e;
    for (int ib = 0; ib < points.count; ++ib) {
        const int b = points.point[ib];
        for (int ia = 0; ia < ib; ++ia) {
            const int a = points.point[ia];
            list.records[list.count++] = {std::int16_t(a), std::int16_t(b),
                                          midpointOf(longitudeOf(chart, a), longitudeOf(chart, b))};
        }
    }
    // Bubble sort: it swaps only neighbours that are out of order, so equal
    // midpoints keep the order in which they were built.
    bool swapped = true;
    for (int end = list.count - 1; swapped && end > 0; --end) {
        swapped = false;
        for (int k = 0; k < end; ++k) {
            if (list.records[k].midpoint > list.records[k + 1].midpoint) {
                std::swap(list.records[k], list.records[k + 1]);
                swapped = true;
            }
        }
    }
    return list;
}

std::string midpointText(const MidpointRecord& record) {
    const std::int32_t m = oneCircle(record.midpoint);
    std::string text = padBlank2(std::int16_t((m / 100) % 30)).str();
    text += char(signGlyph((m / 100) / 30));
    text += padBlank2(std::int16_t(((m % 100) * 60 + 50) / 100)).view();
    text += ' ';
    text += char(pointGlyph(record.first));
    text += '/';
    text += char(pointGlyph(record.second));
    return text;
}

void drawMidpoints(const DrawContext& draw, const ChartRecord& chart, const PointOptions& options) {
    if (!draw.target) return;
    const MidpointList list = buildMidpointList(chart, options.showHypotheticals, options.showExtraPoints);
    // 26 lines of 20 units, or as many as six columns need within the same height,
    // in a text as much smaller, so that the symbols of two lines do not touch.
    const int lines = std::max(26, (list.count + 5) / 6);
    const int step = lines == 26 ? 20 : 520 / lines;
    for (int k = 0; k < list.count; ++k) {
        const int x = midpointColumnWidth * (k / lines), y = 500 - step * (k % lines);
        if (lines == 26) drawStrokeText(draw, x, y, midpointText(list.records[k]));
        else drawSmallText(draw, x, y, midpointText(list.records[k]), 100 * step / 20);
    }
    if (isChironMissing(chart, options.showExtraPoints)) drawSmallText(draw, 1, 520, chironMissingText, 60);
}

}  // namespace velmaroon
