#include "graphics/wheel.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "analysis/aspects/aspects.h"
#include "data/text_forms.h"
#include "graphics/stroke_font.h"

namespace velmaroon {

namespace {

// Angle of a longitude from the Ascendant, 0..35999.
std::int32_t relative(std::int32_t longitude, std::int32_t asc) {
    return longitude < asc ? longitude - asc + 36000 : longitude - asc;
}

VirtualPoint offset(VirtualPoint p, int dx, int dy) { return {p.x + dx, p.y + dy}; }

void drawHeader(AppState& state, const ChartRecord& chart) {
    drawStrokeText(state, 1, 500, "Dierenriem: " + zodiacNameOf(state, chart.houseSystem).str() + std::string(8, ' '));
    // An index beyond the nine systems (a damaged word) shows no name.
    drawStrokeText(state, 1, 480, "Huis is " + houseSystemNameOf(state, chart.houseSystem).str() + std::string(12, ' '));

    const std::string dateLine = formatDate(chart.day, chart.month, chart.year, state.monthNames).str() + "  " +
                                 formatClockTime(chart.localTime).str();
    const int x = std::max(400, 720 - 12 * int(dateLine.size()));
    drawStrokeText(state, x, 500, dateLine);
    drawStrokeText(state, 1, 1, formatLongitude(chart.longitude).view());
    drawStrokeText(state, 580, 1, formatLatitude(chart.latitude).view());
}

void drawCircles(AppState& state) {
    DrawTarget& target = *state.drawSurface;
    const DevicePoint centre = toDevice(state, wheelCentre);
    target.moveTo(centre.x, centre.y);
    if (state.colourMode != 0) target.setColour(gridColour);
    target.setLineWidth(LineWidth::Normal);
    for (int r : outerRingRadii) target.circle(toDeviceRadius(state, r), false);
    for (int r : zodiacInnerRadii) target.circle(toDeviceRadius(state, r), false);
    target.circle(toDeviceRadius(state, innerCircleRadius), false);
    if (state.printing) {
        for (int r : printedExtraRadii) target.circle(toDeviceRadius(state, r), false);
        target.setLineWidth(LineWidth::Thick);
    }
}

void drawZodiacRing(AppState& state, std::int32_t asc) {
    const std::int32_t f = 3000 - asc % 3000;  // the first sign boundary after the Ascendant
    int sign = (asc / 3000 + 1) % 12;          // the sign that begins there
    if (sign < 0) sign += 12;
    for (std::int32_t a = f; a <= f + 36000; a += 100) {
        const VirtualPoint in = wheelPoint(a, 200);
        const std::int32_t d = a - f;
        if (d % 3000 == 0) {
            drawLine(state, wheelPoint(a, 250), in);
            VirtualPoint pen = offset(wheelPoint(a + 1500, 230), -10, -10);
            drawGlyph(state, pen, GlyphCode(firstSignGlyph + sign));
            sign = (sign + 1) % 12;
        } else if (d % 1000 == 0) {
            drawLine(state, wheelPoint(a, 215), in);
        } else if (d % 500 == 0) {
            drawLine(state, wheelPoint(a, 209), in);
        } else {
            drawLine(state, wheelPoint(a, 205), in);
        }
    }
}

void drawCusps(AppState& state, const std::int32_t (&cuspAngle)[13]) {
    for (int h = 1; h <= 12; ++h) {
        drawLine(state, wheelPoint(cuspAngle[h], 200), wheelPoint(cuspAngle[h], 125));
        VirtualPoint pen = offset(wheelPoint(cuspAngle[h] + 500, 135), -5, -15);
        if (h <= 9) {
            drawGlyph(state, pen, GlyphCode('0' + h));
        } else {
            pen.x -= 5;
            drawGlyph(state, pen, GlyphCode('1'));
            drawGlyph(state, pen, GlyphCode('0' + h - 10));
        }
    }
}

void cuspAngles(const ChartRecord& chart, std::int32_t (&cuspAngle)[13]) {
    const std::int32_t asc = chart.cusps[1];
    cuspAngle[0] = 0;
    for (int h = 1; h <= 12; ++h) cuspAngle[h] = relative(chart.cusps[h], asc);
}

}  // namespace

VirtualPoint wheelPoint(std::int32_t angle, int radius) {
    constexpr double degree = 3.14159265358979323846 / 180.0;
    const double theta = double(angle / 100) * degree;
    return {static_cast<int>(320.0 - radius * std::cos(theta)), static_cast<int>(260.0 - radius * std::sin(theta))};
}

WheelPlacement placeWheelPoints(const ChartRecord& chart, bool showHypotheticals) {
    WheelPlacement placement;
    std::int32_t cuspAngle[13];
    cuspAngles(chart, cuspAngle);
    const std::int32_t asc = chart.cusps[1];

    for (int j = 0; j <= Pars; ++j) {
        if (!showHypotheticals && j == Persephone) j = Node;
        if (j == Ascendant) j = Vertex;
        const std::int32_t a = relative(chart.points[j], asc);
        std::int32_t e = a;
        // Keep symbols off the house numbers, which stand 3.5° past each cusp.
        for (int h = 1; h <= 12; ++h) {
            const std::int32_t c = cuspAngle[h] + 350;
            if (a < c && c < a + 700) {
                const std::int32_t d1 = c - a, d2 = a + 700 - c;
                if (d2 > d1) {
                    e += d1;
                } else {
                    e -= d2;
                    if (e < 0) e += 36000;
                }
            }
        }
        placement.entries[placement.count++] = {j, e, false, e};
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
    return placement;
}

void drawWheel(AppState& state) {
    DrawTarget* target = state.drawSurface;
    if (!target) return;
    const ChartRecord& chart = state.workChart;
    const std::int32_t asc = chart.cusps[1];
    const std::uint32_t savedColour = target->colour();

    drawHeader(state, chart);
    drawCircles(state);
    drawZodiacRing(state, asc);
    std::int32_t cuspAngle[13];
    cuspAngles(chart, cuspAngle);
    drawCusps(state, cuspAngle);

    const bool hypotheticals = state.showHypotheticals != 0;
    const WheelPlacement placement = placeWheelPoints(chart, hypotheticals);
    for (int i = 0; i < placement.count; ++i) {
        const WheelEntry& e = placement.entries[i];
        const int r = e.inner ? 45 : 30;
        VirtualPoint pen = offset(wheelPoint(e.displayAngle, 200 - r), -10, -10);
        drawGlyph(state, pen, GlyphCode(firstPointGlyph + e.point));
        drawLine(state, wheelPoint(e.displayAngle, 200 - r / 3), wheelPoint(e.trueAngle, 200));
    }

    // Aspect lines among the first entries: all points, or the planets only.
    int last = state.wheelPlanetAspectsOnly != 0 ? 12 : 15;
    if (!hypotheticals) last -= 3;
    const int taking = std::min(last + 1, placement.count);
    for (int i = 0; i < taking; ++i) {
        for (int k = 0; k < taking; ++k) {
            if (i == k) continue;
            const WheelEntry& a = placement.entries[i];
            const WheelEntry& b = placement.entries[k];
            const int row = classifyAspect(std::abs(a.trueAngle - b.trueAngle)).kind;
            if (row < 1) continue;  // no aspect, or the exact conjunction
            const int type = state.aspectLineTypes[row];
            if (state.colourMode != 0) target->setColour(aspectLineColour(type));
            else target->setLineType(type);
            drawLine(state, wheelPoint(a.displayAngle, 125), wheelPoint(b.displayAngle, 125));
        }
    }

    target->setLineType(LineSolid);
    target->setColour(savedColour);
}

}  // namespace velmaroon
