#include "graphics/bi_wheel.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "aspects/symbols.h"
#include "base/draw_target.h"
#include "graphics/stroke_font.h"

namespace velmaroon {

namespace {

// Angle of a longitude from the Ascendant, 0..35999.
std::int32_t relative(std::int32_t longitude, std::int32_t asc) {
    const std::int32_t d = (longitude - asc) % 36000;
    return d < 0 ? d + 36000 : d;
}

bool overlaps(const VirtualBox& a, const VirtualBox& b) {
    return a.left <= b.right && b.left <= a.right && a.bottom <= b.top && b.bottom <= a.top;
}

bool inside(const VirtualBox& b, VirtualPoint p, int margin) {
    return p.x >= b.left - margin && p.x <= b.right + margin && p.y >= b.bottom - margin && p.y <= b.top + margin;
}

int symbolRadius(bool natalRing) { return natalRing ? biNatalSymbolRadius : biOuterSymbolRadius; }
int labelRadius(bool natalRing) { return natalRing ? biNatalLabelRadius : biOuterLabelRadius; }

// The pen that centres a glyph's strokes on a point.
VirtualPoint centredPen(GlyphCode code, VirtualPoint centre) {
    const VirtualBox g = glyphBounds(code);
    return {centre.x - (g.left + g.right) / 2, centre.y - (g.bottom + g.top) / 2};
}

VirtualPoint symbolPenOf(const WheelEntry& e, bool natalRing) {
    return centredPen(pointGlyph(e.point), biWheelPoint(e.displayAngle, symbolRadius(natalRing)));
}

LabelLayout entryLabel(const WheelEntry& e, const ChartRecord& chart, bool natalRing) {
    return layoutLabel(biWheelPoint(e.displayAngle, labelRadius(natalRing)), pointLabel(chart, e.point));
}

// The ring's boxes: symbol and label of each entry.
void ringBoxes(const BiWheelRing& ring, const ChartRecord& chart, bool natalRing, std::vector<VirtualBox>& out) {
    for (int i = 0; i < ring.count; ++i) {
        out.push_back(biSymbolBox(ring.entries[i], natalRing));
        out.push_back(biLabelBox(ring.entries[i], chart, natalRing));
    }
}

bool ringTouches(const BiWheelRing& ring, const ChartRecord& chart, bool natalRing) {
    std::vector<VirtualBox> boxes;
    ringBoxes(ring, chart, natalRing, boxes);
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t k = i + 1; k < boxes.size(); ++k)
            if (overlaps(boxes[i], boxes[k])) return true;
    return false;
}

// The entries of a ring at their true angles, spread with the least gap at which
// no two of their symbols and labels touch.
void spreadRing(BiWheelRing& ring, const ChartRecord& chart, bool natalRing) {
    WheelEntry start[maxWheelEntries];
    std::copy(ring.entries, ring.entries + ring.count, start);
    // The widest gap at which every entry still fits round the circle.
    const std::int32_t widest = ring.count > 0 ? std::min<std::int32_t>(3600, 36000 / ring.count) : minimumSymbolGap;
    for (ring.gap = minimumSymbolGap;; ring.gap += 50) {
        std::copy(start, start + ring.count, ring.entries);
        keepApart(ring.entries, ring.count, ring.gap);
        if (ring.gap + 50 > widest || !ringTouches(ring, chart, natalRing)) break;
    }
}

void addEntry(BiWheelRing& ring, const ChartRecord& chart, std::int32_t asc, int point) {
    const std::int32_t a = relative(chart.points[point], asc);
    ring.entries[ring.count++] = {point, a, false, a};
}

// A radial line from radius from down to radius to at angle, left out where it
// would run through one of the boxes: drawn in the runs of whole radii between them.
void drawRadialAround(const DrawContext& draw, std::int32_t angle, int from, int to,
                      const std::vector<VirtualBox>& boxes) {
    int runStart = -1;
    for (int r = from; r >= to - 1; --r) {
        const VirtualPoint p = biWheelPoint(angle, r);
        const bool free =
            r >= to && std::none_of(boxes.begin(), boxes.end(), [&](const VirtualBox& b) { return inside(b, p, 1); });
        if (free && runStart < 0) runStart = r;
        if (!free && runStart >= 0) {
            if (runStart > r + 1) drawLine(draw, biWheelPoint(angle, runStart), biWheelPoint(angle, r + 1));
            runStart = -1;
        }
    }
}

void drawCircles(const DrawContext& draw) {
    DrawTarget& target = *draw.target;
    const DevicePoint centre = toDevice(draw, biWheelCentre);
    if (draw.colourMode != 0) target.setColour(gridColour);
    target.setLineWidth(draw.printing ? LineWidth::Thick : LineWidth::Normal);
    for (int r : {biOuterRadius, biZodiacOuterRadius, biZodiacInnerRadius, biHouseRingRadius, biAspectRadius}) {
        target.moveTo(centre.x, centre.y);
        target.circle(toDeviceRadius(draw, r), false);
    }
}

// The zodiac ring: the sign boundaries across it, ticks of 1, 5 and 10 degrees
// from its inner edge and the sign symbols in the middle of each sign.
void drawZodiac(const DrawContext& draw, std::int32_t asc) {
    for (int degree = 0; degree < 360; ++degree) {
        const std::int32_t a = relative(degree * 100, asc);
        const int length = degree % 30 == 0   ? biZodiacOuterRadius - biZodiacInnerRadius
                           : degree % 10 == 0 ? 9
                           : degree % 5 == 0  ? 6
                                              : 3;
        drawLine(draw, biWheelPoint(a, biZodiacInnerRadius), biWheelPoint(a, biZodiacInnerRadius + length));
        if (degree % 30 == 0) {
            const GlyphCode sign = signGlyph(degree / 30);
            VirtualPoint pen = centredPen(sign, biWheelPoint(relative(degree * 100 + 1500, asc), 187));
            drawGlyph(draw, pen, sign);
        }
    }
}

void drawRing(const DrawContext& draw, const BiWheelRing& ring, const ChartRecord& chart, bool natalRing) {
    // The pointer from the ring's edge at the point's true place to its symbol.
    const int edge = natalRing ? biZodiacInnerRadius : biZodiacOuterRadius;
    const int tip = natalRing ? edge - 4 : edge + 3;
    for (int i = 0; i < ring.count; ++i) {
        const WheelEntry& e = ring.entries[i];
        VirtualPoint pen = symbolPenOf(e, natalRing);
        drawGlyph(draw, pen, pointGlyph(e.point));
        drawLine(draw, biWheelPoint(e.trueAngle, edge), biWheelPoint(e.displayAngle, tip));
        const DegreeLabel label = pointLabel(chart, e.point);
        drawLabel(draw, entryLabel(e, chart, natalRing), label);
    }
}

// The house numbers centred in the house ring between each cusp and the next.
HouseNumber houseNumber(const ChartRecord& chart, int h) {
    const std::int32_t asc = chart.cusps[1];
    const std::int32_t from = relative(chart.cusps[h], asc);
    const std::int32_t span = relative(chart.cusps[h % 12 + 1], chart.cusps[h]);
    return houseNumberAt(h, biWheelPoint(from + span / 2, biHouseNumberRadius));
}

void drawCusps(const DrawContext& draw, const ChartRecord& chart, const std::vector<VirtualBox>& natalBoxes) {
    DrawTarget& target = *draw.target;
    std::vector<VirtualBox> obstacles = natalBoxes;
    for (int h = 1; h <= 12; ++h) obstacles.push_back(houseNumber(chart, h).box);
    const std::uint32_t colour = target.colour();
    for (int h = 1; h <= 12; ++h) {
        const std::int32_t angle = relative(chart.cusps[h], chart.cusps[1]);
        const bool axis = h == 1 || h == 4 || h == 7 || h == 10;
        if (axis) {
            // The axes, heavier, in black, and on through the zodiac ring.
            if (draw.colourMode != 0) target.setColour(0x000000);
            target.setLineWidth(LineWidth::Thick);
            drawLine(draw, biWheelPoint(angle, biZodiacOuterRadius), biWheelPoint(angle, biZodiacInnerRadius));
        } else if (draw.colourMode != 0) {
            target.setColour(gridColour);
        }
        drawRadialAround(draw, angle, biZodiacInnerRadius, biAspectRadius, obstacles);
        target.setLineWidth(draw.printing ? LineWidth::Thick : LineWidth::Normal);
        const HouseNumber number = houseNumber(chart, h);
        target.setColour(colour);
        drawSmallText(draw, number.pen.x, number.pen.y, number.text, houseNumberPercent);
    }
    target.setColour(colour);
}

void drawAspectLines(const DrawContext& draw, const ChartRecord& natal, const ChartRecord& outer,
                     const BiWheelOptions& options) {
    DrawTarget& target = *draw.target;
    BiWheelAspect aspects[256];
    const int n = biWheelAspects(natal, outer, options.showHypotheticals, options.aspects, aspects);
    const std::int32_t asc = natal.cusps[1];
    for (int i = 0; i < n; ++i) {
        const int kind = aspects[i].match.kind;
        // A conjunction joins two points at one place: the grid shows it.
        if (kind == Conjunction || kind == OutgoingConjunction || kind == IncomingConjunction) continue;
        const int type = options.aspectLineTypes[kind];
        if (draw.colourMode != 0) target.setColour(aspectLineColour(type));
        else target.setLineType(type);
        drawLine(draw, biWheelPoint(relative(outer.points[aspects[i].outerPoint], asc), biAspectRadius),
                 biWheelPoint(relative(natal.points[aspects[i].natalPoint], asc), biAspectRadius));
    }
    target.setLineType(LineSolid);
}

constexpr int gridPercent = 55;

// A symbol of the grid, centred in its cell.
void drawCellGlyph(const DrawContext& draw, int column, int row, GlyphCode code) {
    const std::string text(1, static_cast<char>(code));
    const VirtualBox g = glyphBounds(code);
    const int cx = biGridLeft + column * biGridCell + biGridCell / 2;
    const int cy = biGridTop - row * biGridCell - biGridCell / 2;
    drawSmallText(draw, cx - (g.left + g.right) * gridPercent / 200, cy - (g.bottom + g.top) * gridPercent / 200, text,
                  gridPercent);
}

void drawGrid(const DrawContext& draw, const ChartRecord& natal, const ChartRecord& outer,
              const BiWheelOptions& options) {
    const BiWheelAspectPoints points = biWheelAspectPoints(options.showHypotheticals);
    const int n = points.count;
    drawSmallText(draw, biGridLeft, biGridTop + 6, "Buitenring", 50);
    drawSmallText(draw, biGridLeft, biGridTop - (n + 1) * biGridCell - 12, "Rijen: geboorte", 50);
    for (int i = 0; i < n; ++i) {
        drawCellGlyph(draw, i + 1, 0, pointGlyph(points.point[i]));
        drawCellGlyph(draw, 0, i + 1, pointGlyph(points.point[i]));
    }
    for (int i = 0; i <= n + 1; ++i) {
        const int x = biGridLeft + i * biGridCell, y = biGridTop - i * biGridCell;
        drawGridLine(draw, {x, biGridTop}, {x, biGridTop - (n + 1) * biGridCell});
        drawGridLine(draw, {biGridLeft, y}, {biGridLeft + (n + 1) * biGridCell, y});
    }
    BiWheelAspect aspects[256];
    const int found = biWheelAspects(natal, outer, options.showHypotheticals, options.aspects, aspects);
    const auto column = [&](int point) {
        for (int i = 0; i < n; ++i)
            if (points.point[i] == point) return i + 1;
        return 0;
    };
    for (int i = 0; i < found; ++i)
        drawCellGlyph(draw, column(aspects[i].outerPoint), column(aspects[i].natalPoint),
                      aspectGlyph(aspects[i].match.kind));
}

// The natal cusps under the grid: "AC 12°34' <sign>", one house a line.
void drawCuspList(const DrawContext& draw, const ChartRecord& natal, const BiWheelOptions& options, int top) {
    drawSmallText(draw, biGridLeft, top, "Huizen (geboorte)", 55);
    for (int h = 1; h <= 12; ++h) {
        const int y = top - 13 * h;
        const std::string name = h == 1 ? "AC" : h == 10 ? "MC" : std::to_string(h);
        const DegreeLabel label = degreeLabel(natal.cusps[h]);
        drawSmallText(draw, biGridLeft, y, name, 55);
        drawSmallText(draw, biGridLeft + 22, y, label.degrees + label.minutes, 55);
        drawSmallText(draw, biGridLeft + 60, y,
                      std::string(1, static_cast<char>(signGlyph(zodiacSignOf(natal.cusps[h])))), 55);
    }
    drawSmallText(draw, biGridLeft + 90, top - 13, "Dierenriem: " + options.zodiacName, 50);
    if (!options.houseSystemName.empty())
        drawSmallText(draw, biGridLeft + 90, top - 26, "Huis is " + options.houseSystemName, 50);
}

}  // namespace

VirtualPoint biWheelPoint(std::int32_t angle, int radius) {
    constexpr double degree = 3.14159265358979323846 / 180.0;
    const double theta = double(angle / 100) * degree;
    return {static_cast<int>(biWheelCentre.x - radius * std::cos(theta)),
            static_cast<int>(biWheelCentre.y - radius * std::sin(theta))};
}

VirtualBox biSymbolBox(const WheelEntry& entry, bool natalRing) {
    const VirtualPoint pen = symbolPenOf(entry, natalRing);
    const VirtualBox g = glyphBounds(pointGlyph(entry.point));
    return {pen.x + g.left, pen.y + g.bottom, pen.x + g.right, pen.y + g.top};
}

VirtualBox biLabelBox(const WheelEntry& entry, const ChartRecord& chart, bool natalRing) {
    return entryLabel(entry, chart, natalRing).box;
}

BiWheelPlacement placeBiWheel(const ChartRecord& natal, const ChartRecord& outer, bool showHypotheticals) {
    BiWheelPlacement placement;
    const std::int32_t asc = natal.cusps[1];
    for (int j = Sun; j <= Pluto; ++j)
        addEntry(placement.natal, natal, asc, j), addEntry(placement.outer, outer, asc, j);
    if (showHypotheticals)
        for (int j = Persephone; j <= Demeter; ++j)
            addEntry(placement.natal, natal, asc, j), addEntry(placement.outer, outer, asc, j);
    for (int j : {Node, Vertex, Pars}) addEntry(placement.natal, natal, asc, j);
    for (int j : {Node, Ascendant, Midheaven}) addEntry(placement.outer, outer, asc, j);
    spreadRing(placement.natal, natal, true);
    spreadRing(placement.outer, outer, false);
    return placement;
}

bool anyBiWheelBoxesTouch(const BiWheelPlacement& placement, const ChartRecord& natal, const ChartRecord& outer) {
    std::vector<VirtualBox> boxes;
    ringBoxes(placement.natal, natal, true, boxes);
    ringBoxes(placement.outer, outer, false, boxes);
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t k = i + 1; k < boxes.size(); ++k)
            if (overlaps(boxes[i], boxes[k])) return true;
    return false;
}

BiWheelAspectPoints biWheelAspectPoints(bool showHypotheticals) {
    BiWheelAspectPoints points{{}, 0};
    for (int j = Sun; j <= (showHypotheticals ? Demeter : Pluto); ++j) points.point[points.count++] = j;
    for (int j : {Node, Ascendant, Midheaven}) points.point[points.count++] = j;
    return points;
}

int biWheelAspects(const ChartRecord& natal, const ChartRecord& outer, bool showHypotheticals,
                   const AspectTable& aspects, BiWheelAspect (&out)[256]) {
    const BiWheelAspectPoints points = biWheelAspectPoints(showHypotheticals);
    int n = 0;
    for (int i = 0; i < points.count; ++i)
        for (int k = 0; k < points.count; ++k) {
            const int o = points.point[i], p = points.point[k];
            const AspectMatch match = classifyAspect(separationOf(outer.points[o], natal.points[p]), aspects);
            if (isAspect(match)) out[n++] = {o, p, match};
        }
    return n;
}

void drawBiWheel(const DrawContext& draw, const ChartRecord& natal, const ChartRecord& outer,
                 const BiWheelOptions& options) {
    DrawTarget* target = draw.target;
    if (!target) return;
    const std::uint32_t savedColour = target->colour();
    drawChartHeading(draw, options.heading);
    drawStrokeText(draw, 1, headingTimeY, "Buitenring: " + options.outerHeading.title);
    drawSmallText(draw, 1, headingTimeY - 18, options.outerHeading.details, 70);

    drawCircles(draw);
    target->setColour(savedColour);
    const std::int32_t asc = natal.cusps[1];
    if (draw.colourMode != 0) target->setColour(gridColour);
    drawZodiac(draw, asc);
    target->setColour(savedColour);

    const BiWheelPlacement placement = placeBiWheel(natal, outer, options.showHypotheticals);
    std::vector<VirtualBox> natalBoxes;
    ringBoxes(placement.natal, natal, true, natalBoxes);
    drawCusps(draw, natal, natalBoxes);
    drawRing(draw, placement.natal, natal, true);
    drawRing(draw, placement.outer, outer, false);
    drawAspectLines(draw, natal, outer, options);
    target->setColour(savedColour);

    drawGrid(draw, natal, outer, options);
    const int rows = biWheelAspectPoints(options.showHypotheticals).count + 1;
    drawCuspList(draw, natal, options, biGridTop - rows * biGridCell - 34);
    target->setLineType(LineSolid);
    target->setLineWidth(LineWidth::Normal);
    target->setColour(savedColour);
}

}  // namespace velmaroon
