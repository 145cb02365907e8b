#include "analysis/report.h"

#include <cstdlib>
#include <string>

#include "analysis/aspects/aspects.h"
#include "analysis/aspects/symbols.h"
#include "data/text_forms.h"
#include "graphics/draw_surface.h"
#include "graphics/stroke_font.h"

namespace velmaroon {

namespace {

void drawHeader(AppState& state, const ChartRecord& chart) {
    drawStrokeText(state, 1, 500, "Dierenriem: " + zodiacNameOf(state, chart.houseSystem).str() + std::string(8, ' '));
    drawStrokeText(state, 1, 480, "Huis is " + houseSystemNameOf(state, chart.houseSystem).str() + std::string(12, ' '));

    std::string line = formatDate(chart.day, chart.month, chart.year, state.monthNames).str();
    line += "  ";
    line += formatClockTime(chart.localTime).view();
    line += "    ";
    line += formatLongitude(chart.longitude).view();
    line += ' ';
    line += formatLatitude(chart.latitude).view();
    drawStrokeText(state, 250, 500, line);
}

void drawCusps(AppState& state, const ChartRecord& chart) {
    for (int h = 1; h <= 12; ++h) {
        const ReportHousePlace& place = reportHousePlaces[h - 1];
        drawStrokeText(state, place.cuspColumn * 9, 480 - place.cuspRow * 20, positionText(chart.cusps[h]).view());
        drawStrokeText(state, place.numberColumn * 9, 480 - place.numberRow * 20, std::to_string(h));
    }
}

void drawPointList(AppState& state, const ChartRecord& chart) {
    drawStrokeText(state, 330, 480, "Planeten en div. punten");
    const bool hypotheticals = state.showHypotheticals != 0;
    int n = 0;
    for (int j = 0; j <= Pars; ++j) {
        // Sixteen or eighteen lines: without the hypothetical bodies, or with them
        // and without the MC, which the house layout shows as cusp 10 anyway.
        if (!hypotheticals && j == Persephone) j = Node;
        if (hypotheticals && j == Midheaven) j = EastPoint;
        std::string line(1, char(pointGlyph(j)));
        line += ' ';
        line += positionText(chart.points[j]).view();
        line += (chart.retrogradeMask >> j) & 1 ? char(retrogradeGlyph) : ' ';
        drawStrokeText(state, (n / 6) * 120 + 297, 440 - (n % 6) * 20, line);
        ++n;
    }
}

void drawGrid(AppState& state, const ChartRecord& chart) {
    drawStrokeText(state, 550, 293, "Aspecten");
    drawGridLine(state, {630, 33}, {630, 293});
    drawGridLine(state, {20, 293}, {630, 293});
    for (int r = 0; r < 13; ++r) {
        const int a = reportGridPoints[r];
        drawGridLine(state, {20 + 47 * r, 33}, {20 + 47 * r, 293});
        drawGridLine(state, {20, 273 - 20 * r}, {630, 273 - 20 * r});
        for (int c = 0; c < 13; ++c) {
            const int b = reportGridPoints[c];
            const int x = 20 + 47 * c, y = 270 - 20 * r;
            std::string cell;
            if (c == r) {
                cell = "\\ ";
                cell += char(pointGlyph(a));
                cell += " \\";
            } else if (c > r) {
                const int row = classifyAspect(separationOf(chart.points[a], chart.points[b])).kind;
                if (row == noAspect) continue;
                cell = ' ';
                cell += char(aspectGlyph(row));
            } else {
                const std::int32_t m = midpointOf(chart.points[a], chart.points[b]);
                const int degree = ((m + 50) / 100) % 360;  // 359.80° rounds to 0° Aries
                cell = padBlank2(std::int16_t(degree % 30)).str();
                cell += ' ';
                cell += char(signGlyph(degree / 30));
            }
            drawStrokeText(state, x, y, cell);
        }
    }
    drawStrokeText(state, 20, 10, "Midpunten");
}

}  // namespace

std::int32_t oneCircle(std::int32_t longitude) {
    const std::int32_t p = longitude % 36000;
    return p < 0 ? p + 36000 : p;
}

String padBlank2(std::int16_t n) {
    std::string text = std::to_string(n);
    if (n >= 0 && n < 10) text.insert(text.begin(), ' ');
    return String(std::move(text));
}

String positionText(std::int32_t longitude) {
    longitude = oneCircle(longitude);
    const int sign = (longitude / 100) / 30;
    const int degree = (longitude / 100) % 30;
    const int minutes = ((longitude % 100) * 60 + 50) / 100;
    std::string text = padBlank2(std::int16_t(degree)).str();
    text += ' ';
    text += char(signGlyph(sign));
    text += ' ';
    text += pad2(minutes).view();
    return String(std::move(text));
}

std::int32_t midpointOf(std::int32_t p, std::int32_t q) {
    std::int32_t m = p / 2 + q / 2;
    if (std::abs(p - q) > 18000) m = m < 18000 ? m + 18000 : m - 18000;
    return oneCircle(m);
}

void drawReport(AppState& state, const ChartRecord& chart) {
    if (!state.drawSurface) return;
    const std::uint32_t colour = state.drawSurface->colour();
    drawHeader(state, chart);
    drawCusps(state, chart);
    drawPointList(state, chart);
    drawGrid(state, chart);
    state.drawSurface->setColour(colour);
}

}  // namespace velmaroon
