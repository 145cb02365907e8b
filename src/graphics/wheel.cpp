#include "graphics/wheel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "aspects/aspects.h"
#include "text/text_forms.h"
#include "graphics/stroke_font.h"
#include "aspects/symbols.h"
#include "base/draw_target.h"
#include "engine/point_sets.h"

namespace velmaroon {

namespace {

// Angle of a longitude from the Ascendant, 0..35999.
std::int32_t relative(std::int32_t longitude, std::int32_t asc) {
    return longitude < asc ? longitude - asc + 36000 : longitude - asc;
}

VirtualPoint offset(VirtualPoint p, int dx, int dy) { return {p.x + dx, p.y + dy}; }

}  // namespace

std::string universalTimeLine(const ChartRecord& chart) {
    const std::string time = universalTimeText(chart.localTime, chart.zoneOffset).str();
    if (time.empty() || chart.kind != ChartKind::Relationship) return time;
    return "Gemiddelde van beide geboortes: " + time;
}

namespace {

void drawHeader(const DrawContext& draw, const ChartRecord& chart, const WheelOptions& options) {
    drawStrokeText(draw, 1, headingTimeY, universalTimeLine(chart));
    drawStrokeText(draw, 1, 500, "Dierenriem: " + options.zodiacName + std::string(8, ' '));
    // An index beyond the ten systems (a damaged word) shows no name.
    drawStrokeText(draw, 1, 480, "Huis is " + options.houseSystemName + std::string(12, ' '));
}

void drawCircles(const DrawContext& draw) {
    DrawTarget& target = *draw.target;
    const DevicePoint centre = toDevice(draw, wheelCentre);
    target.moveTo(centre.x, centre.y);
    if (draw.colourMode != 0) target.setColour(gridColour);
    target.setLineWidth(LineWidth::Normal);
    for (int r : outerRingRadii) target.circle(toDeviceRadius(draw, r), false);
    for (int r : zodiacInnerRadii) target.circle(toDeviceRadius(draw, r), false);
    target.circle(toDeviceRadius(draw, houseRingRadius), false);
    target.circle(toDeviceRadius(draw, aspectCircleRadius), false);
    if (draw.printing) {
        for (int r : printedExtraRadii) target.circle(toDeviceRadius(draw, r), false);
        target.setLineWidth(LineWidth::Thick);
    }
}

void drawZodiacRing(const DrawContext& draw, std::int32_t asc) {
    const std::int32_t f = 3000 - asc % 3000;  // the first sign boundary after the Ascendant
    int sign = (asc / 3000 + 1) % 12;          // the sign that begins there
    if (sign < 0) sign += 12;
    for (std::int32_t a = f; a <= f + 36000; a += 100) {
        const VirtualPoint in = wheelPoint(a, 200);
        const std::int32_t d = a - f;
        if (d % 3000 == 0) {
            drawLine(draw, wheelPoint(a, 250), in);
            VirtualPoint pen = offset(wheelPoint(a + 1500, 230), -10, -10);
            drawGlyph(draw, pen, GlyphCode(firstSignGlyph + sign));
            sign = (sign + 1) % 12;
        } else if (d % 1000 == 0) {
            drawLine(draw, wheelPoint(a, 215), in);
        } else if (d % 500 == 0) {
            drawLine(draw, wheelPoint(a, 209), in);
        } else {
            drawLine(draw, wheelPoint(a, 205), in);
        }
    }
}

bool inside(const VirtualBox& b, VirtualPoint p) {
    return p.x >= b.left && p.x <= b.right && p.y >= b.bottom && p.y <= b.top;
}

VirtualBox widened(const VirtualBox& b, int margin) {
    return {b.left - margin, b.bottom - margin, b.right + margin, b.top + margin};
}

bool overlaps(const VirtualBox& a, const VirtualBox& b) {
    return a.left <= b.right && b.left <= a.right && a.bottom <= b.top && b.bottom <= a.top;
}

// The points of a straight line at steps of about one unit, both ends included.
std::vector<VirtualPoint> pointsAlong(VirtualPoint from, VirtualPoint to) {
    const int n = std::max({std::abs(to.x - from.x), std::abs(to.y - from.y), 1});
    std::vector<VirtualPoint> out;
    for (int i = 0; i <= n; ++i)
        out.push_back({from.x + int(std::lround(double(to.x - from.x) * i / n)),
                       from.y + int(std::lround(double(to.y - from.y) * i / n))});
    return out;
}

bool lineTouches(const VirtualBox& b, VirtualPoint from, VirtualPoint to, int margin) {
    const VirtualBox w = widened(b, margin);
    for (VirtualPoint p : pointsAlong(from, to))
        if (inside(w, p)) return true;
    return false;
}

// A straight line, left out where it would run through one of the boxes.
void drawLineAround(const DrawContext& draw, VirtualPoint from, VirtualPoint to, const std::vector<VirtualBox>& boxes) {
    if (std::none_of(boxes.begin(), boxes.end(), [&](const VirtualBox& b) { return lineTouches(b, from, to, 0); })) {
        drawLine(draw, from, to);
        return;
    }
    const std::vector<VirtualPoint> along = pointsAlong(from, to);
    std::size_t runStart = along.size();
    for (std::size_t i = 0; i <= along.size(); ++i) {
        const bool free = i < along.size() && std::none_of(boxes.begin(), boxes.end(),
                                                           [&](const VirtualBox& b) { return inside(b, along[i]); });
        if (free && runStart == along.size()) runStart = i;
        if (!free && runStart != along.size()) {
            if (i - 1 > runStart) drawLine(draw, along[runStart], along[i - 1]);
            runStart = along.size();
        }
    }
}

// Colour of the Ascendant-Descendant and MC-IC axes when colourMode is on.
constexpr std::uint32_t axisColour = 0x000000;

// A cusp line from the zodiac ring to the inner circle, left out where it would run
// through a symbol or a degree label: drawn in the runs of whole radii between them.
void drawCuspLine(const DrawContext& draw, std::int32_t angle, const std::vector<VirtualBox>& boxes,
                  VirtualPoint shift = {}) {
    int runStart = -1;
    for (int r = 200; r >= aspectCircleRadius - 1; --r) {
        const VirtualPoint p = wheelPoint(angle, r);
        const bool free = r >= aspectCircleRadius && std::none_of(boxes.begin(), boxes.end(), [&](const VirtualBox& b) {
                              return inside({b.left - 1, b.bottom - 1, b.right + 1, b.top + 1}, p);
                          });
        if (free && runStart < 0) runStart = r;
        if (!free && runStart >= 0) {
            if (runStart > r + 1)
                drawLine(draw, offset(wheelPoint(angle, runStart), shift.x, shift.y),
                         offset(wheelPoint(angle, r + 1), shift.x, shift.y));
            runStart = -1;
        }
    }
}

// The axes, heavier than the other cusps: a thick line in the axis colour that goes
// on through the outer ring; on paper, where every line is thick, two more lines
// beside it.
void drawAxis(const DrawContext& draw, std::int32_t angle, const std::vector<VirtualBox>& boxes) {
    DrawTarget& target = *draw.target;
    const std::uint32_t colour = target.colour();
    if (draw.colourMode != 0) target.setColour(axisColour);
    target.setLineWidth(LineWidth::Thick);
    drawCuspLine(draw, angle, boxes);
    drawLine(draw, wheelPoint(angle, 251), wheelPoint(angle, 259));
    if (draw.printing) {
        // One unit to either side, across the line.
        const double theta = double(angle / 100) * 3.14159265358979323846 / 180.0;
        const VirtualPoint across{int(std::lround(std::sin(theta))), int(std::lround(-std::cos(theta)))};
        drawCuspLine(draw, angle, boxes, across);
        drawCuspLine(draw, angle, boxes, {-across.x, -across.y});
    } else {
        target.setLineWidth(LineWidth::Normal);
    }
    target.setColour(colour);
}

void cuspAngles(const ChartRecord& chart, std::int32_t (&cuspAngle)[13]) {
    const std::int32_t asc = chart.cusps[1];
    cuspAngle[0] = 0;
    for (int h = 1; h <= 12; ++h) cuspAngle[h] = relative(chart.cusps[h], asc);
}

}  // namespace

LabelLayout layoutLabel(VirtualPoint centre, const DegreeLabel& label) {
    const int degrees = smallTextWidth(label.degrees, labelPercent),
              minutes = smallTextWidth(label.minutes, labelPercent);
    LabelLayout out;
    out.top = {centre.x - degrees / 2, centre.y - 2};
    out.bottom = {centre.x - minutes / 2, centre.y - 12};
    const int left = std::min(out.top.x, out.bottom.x);
    // Digits stand 8 to 19 units above the pen at full size.
    out.box = {left, out.bottom.y + 8 * labelPercent / 100 - 1, left + std::max(degrees, minutes),
               out.top.y + (19 * labelPercent + 99) / 100 + 1};
    return out;
}

void drawLabel(const DrawContext& draw, const LabelLayout& layout, const DegreeLabel& label) {
    drawSmallText(draw, layout.top.x, layout.top.y, label.degrees, labelPercent);
    drawSmallText(draw, layout.bottom.x, layout.bottom.y, label.minutes, labelPercent);
}

HouseNumber houseNumberAt(int h, VirtualPoint centre) {
    HouseNumber out{std::to_string(h), {}, {}};
    const int width = smallTextWidth(out.text, houseNumberPercent);
    // Digits stand 8 to 19 units above the pen at full size: their middle 13.5.
    out.pen = {centre.x - width / 2, centre.y - 135 * houseNumberPercent / 1000};
    out.box = {out.pen.x, out.pen.y + 8 * houseNumberPercent / 100, out.pen.x + width,
               out.pen.y + (19 * houseNumberPercent + 99) / 100};
    return out;
}

namespace {

// The number of house h, centred in the house ring between cusp h and the next.
HouseNumber houseNumber(const std::int32_t (&cuspAngle)[13], int h) {
    const std::int32_t from = cuspAngle[h], span = (cuspAngle[h % 12 + 1] - from + 36000) % 36000;
    return houseNumberAt(h, wheelPoint(from + span / 2, houseNumberRadius));
}

// A pointer from a symbol to the true place of its point on the zodiac ring.
struct Pointer {
    VirtualPoint from, to;
};
Pointer pointerOf(const WheelEntry& e) {
    const int start = e.inner ? innerSymbolRadius + 25 : outerSymbolRadius + 13;
    return {wheelPoint(e.displayAngle, start), wheelPoint(e.trueAngle, 200)};
}

void drawCusps(const DrawContext& draw, const ChartRecord& chart, const std::int32_t (&cuspAngle)[13],
               const CuspLabels& labels, const std::vector<VirtualBox>& boxes) {
    for (int h = 1; h <= 12; ++h) {
        if (h == 1 || h == 4 || h == 7 || h == 10) drawAxis(draw, cuspAngle[h], boxes);
        else drawCuspLine(draw, cuspAngle[h], boxes);
        const DegreeLabel label = degreeLabel(chart.cusps[h]);
        drawLabel(draw, layoutLabel(labels.centre[h], label), label);
        const HouseNumber number = houseNumber(cuspAngle, h);
        drawSmallText(draw, number.pen.x, number.pen.y, number.text, houseNumberPercent);
    }
}

}  // namespace

VirtualBox glyphBounds(GlyphCode code) {
    const StrokeGlyph& g = strokeFont()[code];
    VirtualBox b{1000, 1000, -1000, -1000};
    VirtualPoint q{0, 0};
    for (int i = 0; i < g.count; ++i) {
        const VirtualPoint p = q;
        q = {g.x(i) >= 128 ? g.x(i) - 128 : g.x(i), g.y(i)};
        if (g.x(i) < 128) continue;
        for (VirtualPoint e : {p, q}) {
            b.left = std::min(b.left, e.x), b.right = std::max(b.right, e.x);
            b.bottom = std::min(b.bottom, e.y), b.top = std::max(b.top, e.y);
        }
    }
    return b.left > b.right ? VirtualBox{} : b;
}

namespace {

LabelLayout entryLabel(const WheelEntry& e, const DegreeLabel& label) {
    return layoutLabel(wheelPoint(e.displayAngle, e.inner ? innerLabelRadius : outerLabelRadius), label);
}

}  // namespace

// The entries are taken in the order of their angles, starting after the widest
// empty arc; a run of entries that stand too close is laid out at exactly the
// least distances around the mean of its angles, and runs that then come too
// close to their neighbours join them, until none do. Runs only join, so this
// ends after at most one step per entry.
void keepApart(WheelEntry* entries, int n, std::int32_t gap) {
    if (n < 2) return;
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    auto circle = [](std::int32_t a) { return ((a % 36000) + 36000) % 36000; };
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return circle(entries[a].displayAngle) < circle(entries[b].displayAngle); });
    int start = 0;
    std::int32_t widest = -1;
    for (int i = 0; i < n; ++i) {
        const std::int32_t a = circle(entries[order[i]].displayAngle);
        const std::int32_t next = circle(entries[order[(i + 1) % n]].displayAngle) + (i + 1 == n ? 36000 : 0);
        if (next - a > widest) widest = next - a, start = (i + 1) % n;
    }
    // want: the angles in order from start, unwrapped; offset: where each stands in
    // a run laid out from its first entry at the least distances.
    const auto at = [&](int i) -> WheelEntry& { return entries[order[std::size_t((start + i) % n)]]; };
    std::vector<double> want(static_cast<std::size_t>(n)), offset(static_cast<std::size_t>(n), 0.0);
    const std::int32_t first = circle(at(0).displayAngle);
    for (int i = 0; i < n; ++i) {
        std::int32_t a = circle(at(i).displayAngle);
        if (a < first) a += 36000;
        want[std::size_t(i)] = a;
        if (i > 0)
            offset[std::size_t(i)] = offset[std::size_t(i - 1)] + gap + (at(i).inner != at(i - 1).inner ? 100 : 0);
    }
    // A run of entries begin..end-1 placed with its first entry at base.
    struct Run {
        int begin, end;
        double base;
    };
    const auto place = [&](int begin, int end) {
        double sum = 0;
        for (int i = begin; i < end; ++i)
            sum += want[std::size_t(i)] - (offset[std::size_t(i)] - offset[std::size_t(begin)]);
        return Run{begin, end, sum / (end - begin)};
    };
    const auto high = [&](const Run& r) {
        return r.base + offset[std::size_t(r.end - 1)] - offset[std::size_t(r.begin)];
    };
    std::vector<Run> runs;
    for (int i = 0; i < n; ++i) runs.push_back(place(i, i + 1));
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t r = 0; r + 1 < runs.size(); ++r) {
            const int last = runs[r].end - 1;
            const double least = offset[std::size_t(last + 1)] - offset[std::size_t(last)];
            if (runs[r + 1].base - high(runs[r]) >= least) continue;
            runs[r] = place(runs[r].begin, runs[r + 1].end);
            runs.erase(runs.begin() + std::ptrdiff_t(r) + 1);
            joined = true;
            break;
        }
    }
    for (const Run& run : runs)
        for (int i = run.begin; i < run.end; ++i) {
            std::int32_t a =
                std::int32_t(std::lround(run.base + offset[std::size_t(i)] - offset[std::size_t(run.begin)]));
            if (a < 0) a += 36000;
            at(i).displayAngle = a;
        }
}

VirtualPoint symbolPen(const WheelEntry& e) {
    // The middle of the symbol's strokes on its wheel point.
    const VirtualBox g = glyphBounds(pointGlyph(e.point));
    const VirtualPoint c = wheelPoint(e.displayAngle, e.inner ? innerSymbolRadius : outerSymbolRadius);
    return {c.x - (g.left + g.right) / 2, c.y - (g.bottom + g.top) / 2};
}

DegreeLabel degreeLabel(std::int32_t longitude) {
    const std::int32_t p = ((longitude % 36000) + 36000) % 36000;
    int degree = (p / 100) % 30;
    // 0.99° is 59.4 minutes: the rounding never reaches a 60th minute.
    int minutes = ((p % 100) * 60 + 50) / 100;
    return {std::to_string(degree) + degreeSign, pad2(minutes).str() + "'"};
}

void drawChartHeading(const DrawContext& draw, const ChartHeading& heading) {
    drawStrokeText(draw, 1, headingTitleY, heading.title);
    drawStrokeText(draw, 1, headingDetailsY, heading.details);
}

VirtualBox symbolBox(const WheelEntry& entry) {
    const VirtualPoint pen = symbolPen(entry);
    const VirtualBox g = glyphBounds(pointGlyph(entry.point));
    return {pen.x + g.left, pen.y + g.bottom, pen.x + g.right, pen.y + g.top};
}

DegreeLabel pointLabel(const ChartRecord& chart, int point) {
    DegreeLabel label = degreeLabel(longitudeOf(chart, point));
    if (isRetrogradeOf(chart, point)) label.minutes += char(retrogradeGlyph);
    return label;
}

VirtualBox labelBox(const WheelEntry& entry, const ChartRecord& chart) {
    return entryLabel(entry, pointLabel(chart, entry.point)).box;
}

CuspLabels placeCuspLabels(const ChartRecord& chart, const WheelPlacement& placement) {
    std::int32_t cuspAngle[13];
    cuspAngles(chart, cuspAngle);
    std::vector<VirtualBox> taken;
    std::vector<Pointer> pointers;
    for (int i = 0; i < placement.count; ++i) {
        taken.push_back(symbolBox(placement.entries[i]));
        taken.push_back(labelBox(placement.entries[i], chart));
        pointers.push_back(pointerOf(placement.entries[i]));
    }
    // The part of a cusp line that a label could reach.
    const auto touchesCusp = [&](const VirtualBox& b, int h, int margin) {
        return lineTouches(b, wheelPoint(cuspAngle[h], 200), wheelPoint(cuspAngle[h], outerSymbolRadius), margin);
    };
    CuspLabels labels{};
    for (int h = 1; h <= 12; ++h) {
        const DegreeLabel text = degreeLabel(chart.cusps[h]);
        const auto clearOfOwnLine = [&](VirtualPoint centre) {
            return !touchesCusp(layoutLabel(centre, text).box, h, 2);
        };
        const auto free = [&](VirtualPoint centre) {
            const VirtualBox b = layoutLabel(centre, text).box;
            for (int k = 1; k <= 12; ++k)
                if (k != h && touchesCusp(b, k, 1)) return false;
            for (int k = 1; k < h; ++k)
                if (overlaps(widened(b, 1), labels.box[k])) return false;
            for (const VirtualBox& t : taken)
                if (overlaps(widened(b, 1), t)) return false;
            for (const Pointer& p : pointers)
                if (lineTouches(b, p.from, p.to, 1)) return false;
            return true;
        };
        // The nearest free place beside the line, into the house (side +1) before
        // the place as near before the cusp (-1); where none is free within
        // maxCuspLabelShift, the nearest place into the house.
        std::optional<VirtualPoint> chosen, fallback;
        for (int degrees = 1; degrees <= maxCuspLabelShift / 100 && !chosen; ++degrees)
            for (int side : {+1, -1}) {
                const VirtualPoint centre = wheelPoint(cuspAngle[h] + side * 100 * degrees, cuspLabelRadius);
                if (!clearOfOwnLine(centre)) continue;
                if (!fallback && side > 0) fallback = centre;
                if (free(centre)) {
                    chosen = centre;
                    break;
                }
            }
        labels.centre[h] = chosen ? *chosen : fallback ? *fallback : wheelPoint(cuspAngle[h] + 500, cuspLabelRadius);
        labels.box[h] = layoutLabel(labels.centre[h], text).box;
    }
    return labels;
}

VirtualBox houseNumberBox(const ChartRecord& chart, int house) {
    std::int32_t cuspAngle[13];
    cuspAngles(chart, cuspAngle);
    return houseNumber(cuspAngle, house).box;
}

bool anyBoxesTouch(const WheelPlacement& placement, const ChartRecord& chart) {
    std::vector<VirtualBox> boxes;
    for (int i = 0; i < placement.count; ++i) {
        boxes.push_back(symbolBox(placement.entries[i]));
        boxes.push_back(labelBox(placement.entries[i], chart));
    }
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t k = i + 1; k < boxes.size(); ++k)
            if (overlaps(boxes[i], boxes[k])) return true;
    return false;
}

VirtualPoint wheelPoint(std::int32_t angle, int radius) {
    constexpr double degree = 3.14159265358979323846 / 180.0;
    const double theta = double(angle / 100) * degree;
    return {static_cast<int>(320.0 - radius * std::cos(theta)), static_cast<int>(260.0 - radius * std::sin(theta))};
}

WheelPlacement placeWheelPoints(const ChartRecord& chart, bool showHypotheticals, bool showExtraPoints) {
    WheelPlacement placement;
    const std::int32_t asc = chart.cusps[1];

    PointSet listed{};
    for (int j = 0; j <= Pars; ++j) {
        if (!showHypotheticals && j == Persephone) j = Node;
        if (j == Ascendant) j = Vertex;
        listed.point[listed.count++] = j;
    }
    // After the others, so that the aspect lines keep to the same first entries.
    if (houseSystemOf(chart.houseSystem) == WholeSign) {
        listed.point[listed.count++] = Ascendant;
        listed.point[listed.count++] = Midheaven;
    }
    appendExtraPoints(listed, chart, showExtraPoints);
    for (int i = 0; i < listed.count; ++i) {
        const int j = listed.point[i];
        const std::int32_t a = relative(longitudeOf(chart, j), asc);
        placement.entries[placement.count++] = {j, a, false, a};
    }

    WheelEntry* entries = placement.entries;
    const int n = placement.count;
    // Points closer than 3.5° to an earlier outer one go to the inner layer.
    for (int i = 0; i < n; ++i) {
        if (entries[i].inner) continue;
        for (int k = 0; k < n; ++k) {
            if (k != i && !entries[k].inner && std::abs(entries[i].displayAngle - entries[k].displayAngle) < 350)
                entries[k].inner = true;
        }
    }

    // Within each layer, push neighbours closer than 7° apart.
    bool changed = true;
    while (changed && placement.sweeps < maxSpreadSweeps) {
        changed = false;
        ++placement.sweeps;
        for (int i = 0; i < n; ++i) {
            const std::int32_t t = entries[i].displayAngle;
            for (int k = 0; k < n; ++k) {
                if (k == i || entries[k].inner != entries[i].inner) continue;
                const std::int32_t d = std::abs(t - entries[k].displayAngle);
                if (d >= 700) continue;
                const std::int32_t m = (700 - d) / 2 + 1;
                std::int32_t& moved = entries[k].displayAngle;
                moved = t > moved ? moved - m : moved + m;
                if (moved < 0) moved += 36000;
                changed = true;
            }
        }
    }
    // Symbols of the two layers and the labels under them need room of their own:
    // the gap between neighbours grows until no two of them touch. Where the wheel
    // turns their boxes sideways they need more room than at the top.
    WheelEntry spread[maxWheelEntries];
    std::copy(entries, entries + n, spread);
    for (placement.gap = minimumSymbolGap;; placement.gap += 50) {
        std::copy(spread, spread + n, entries);
        keepApart(entries, n, placement.gap);
        if (placement.gap >= maximumSymbolGap || !anyBoxesTouch(placement, chart)) break;
    }
    return placement;
}

void drawWheel(const DrawContext& draw, const ChartRecord& chart, const WheelOptions& options) {
    DrawTarget* target = draw.target;
    if (!target) return;
    const std::int32_t asc = chart.cusps[1];
    const std::uint32_t savedColour = target->colour();

    drawChartHeading(draw, options.heading);
    drawHeader(draw, chart, options);
    drawCircles(draw);
    drawZodiacRing(draw, asc);

    const bool hypotheticals = options.showHypotheticals;
    const WheelPlacement placement = placeWheelPoints(chart, hypotheticals, options.showExtraPoints);
    if (isChironMissing(chart, options.showExtraPoints)) drawSmallText(draw, 1, 462, chironMissingText, 60);
    std::vector<VirtualBox> boxes;
    for (int i = 0; i < placement.count; ++i) {
        boxes.push_back(symbolBox(placement.entries[i]));
        boxes.push_back(labelBox(placement.entries[i], chart));
    }
    std::int32_t cuspAngle[13];
    cuspAngles(chart, cuspAngle);
    const CuspLabels cuspLabels = placeCuspLabels(chart, placement);
    std::vector<VirtualBox> cuspTexts;
    for (int h = 1; h <= 12; ++h) {
        cuspTexts.push_back(cuspLabels.box[h]);
        cuspTexts.push_back(houseNumber(cuspAngle, h).box);
    }
    std::vector<VirtualBox> obstacles = boxes;
    obstacles.insert(obstacles.end(), cuspTexts.begin(), cuspTexts.end());
    drawCusps(draw, chart, cuspAngle, cuspLabels, obstacles);

    for (int i = 0; i < placement.count; ++i) {
        const WheelEntry& e = placement.entries[i];
        VirtualPoint pen = symbolPen(e);
        drawGlyph(draw, pen, pointGlyph(e.point));
        const Pointer pointer = pointerOf(e);
        drawLineAround(draw, pointer.from, pointer.to, cuspTexts);
        // The degree and minute of the point, as astrologers read them off a wheel.
        const DegreeLabel label = pointLabel(chart, e.point);
        drawLabel(draw, entryLabel(e, label), label);
    }

    // Aspect lines among the first entries: all points, or the planets only.
    int last = options.planetAspectsOnly ? 12 : 15;
    if (!hypotheticals) last -= 3;
    const int taking = std::min(last + 1, placement.count);
    for (int i = 0; i < taking; ++i) {
        for (int k = 0; k < taking; ++k) {
            if (i == k) continue;
            const WheelEntry& a = placement.entries[i];
            const WheelEntry& b = placement.entries[k];
            const AspectMatch match =
                classifyAspect(std::abs(a.trueAngle - b.trueAngle), options.aspects, a.point, b.point);
            if (!isAspect(match)) continue;
            const int row = match.kind;
            if (isMinorKind(row)) {
                // The minor aspects all alike, fainter than the others.
                if (draw.colourMode != 0) target->setColour(minorAspectLineColour);
                else target->setLineType(minorAspectLineType);
            } else {
                const int type = options.aspectLineTypes[row];
                if (draw.colourMode != 0) target->setColour(aspectLineColour(type));
                else target->setLineType(type);
            }
            drawLine(draw, wheelPoint(a.displayAngle, aspectCircleRadius),
                     wheelPoint(b.displayAngle, aspectCircleRadius));
        }
    }

    target->setLineType(LineSolid);
    target->setColour(savedColour);
}

}  // namespace velmaroon
