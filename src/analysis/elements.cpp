#include "analysis/elements.h"

#include <cstdlib>
#include <string>

#include "aspects/aspects.h"
#include "aspects/symbols.h"
#include "graphics/draw_surface.h"
#include "text/text_forms.h"
#include "graphics/stroke_font.h"

namespace velmaroon {

namespace {

constexpr int elementRowY[4] = {460, 440, 420, 400};  // fire, earth, air, water
constexpr int modeBaseX[3] = {330, 430, 530};         // cardinal, fixed, mutable

void drawElementTable(const DrawContext& draw, const ChartRecord& chart, const PointOptions& options) {
    drawStrokeText(draw, 240, 480, "Elementen");
    drawStrokeText(draw, 340, 480, "Voornaam");
    drawStrokeText(draw, 440, 480, "Vast");
    drawStrokeText(draw, 540, 480, "Veranderlijk");
    drawStrokeText(draw, 240, 460, "Vuur");
    drawStrokeText(draw, 240, 440, "Aarde");
    drawStrokeText(draw, 240, 420, "Lucht");
    drawStrokeText(draw, 240, 400, "Water");

    int count[4][3] = {};
    const int last = options.showHypotheticals ? Demeter : Pluto;
    for (int j = 0; j <= last; ++j) {
        const int element = elementOf(chart.points[j]);
        const int mode = modeOf(chart.points[j]);
        const int n = ++count[element][mode];
        VirtualPoint pen{modeBaseX[mode] + 15 * n, elementRowY[element]};
        drawGlyph(draw, pen, pointGlyph(j));
    }

    for (int x = 238; x <= 638; x += 100) drawGridLine(draw, {x, 503}, {x, 403});
    for (int y = 403; y <= 503; y += 20) drawGridLine(draw, {238, y}, {638, y});
}

void drawStaircase(const DrawContext& draw, const ChartRecord& chart, const PointOptions& options) {
    const bool hypotheticals = options.showHypotheticals;
    StaircasePoints list = staircasePoints(hypotheticals);
    appendExtraPoints(list, chart, options.showExtraPoints);
    // Rows of 20 and columns of 36 units hold up to 19 points; the extra points
    // with the hypothetical ones (21) take rows of 18 and columns of 33 to stay on
    // the page.
    const bool narrow = list.count > 19;
    const int row = narrow ? 18 : 20, column = narrow ? 33 : 36;
    const int bottom = 403 - row * (list.count - 1) - 23;
    for (int r = 0; r < list.count; ++r) {
        const int a = list.point[r];
        drawGridLine(draw, {0, 403 - row * r}, {column * r + 45, 403 - row * r});
        drawGridLine(draw, {column * r + 14, 403 + row - row * r}, {column * r + 14, bottom});
        if (r == 0) continue;
        VirtualPoint pen{0, 400 - row * r};
        drawGlyph(draw, pen, pointGlyph(a));
        for (int c = 0; c < r; ++c) {
            const int q = list.point[c];
            const AspectMatch match =
                classifyAspect(separationOf(longitudeOf(chart, a), longitudeOf(chart, q)), options.aspects, a, q);
            if (!isAspect(match)) continue;
            drawAspectCell(draw, column * c + 15, 400 - row * r, std::abs(int(match.deviation)), match.kind);
        }
    }
    // The column heads along the bottom line, one for every column that has a cell
    // (all points but the last). Each is drawn once: drawing an antialiased symbol
    // again at the same place only makes it heavier than the others.
    for (int c = 0; c + 1 < list.count; ++c) {
        VirtualPoint head{column * c + 30, bottom};
        drawGlyph(draw, head, pointGlyph(list.point[c]));
    }
}

}  // namespace

std::string cellOrbText(int absDeviation) {
    const int minutes = ((absDeviation % 100) * 60 + 50) / 100;
    return std::to_string(absDeviation / 100) + degreeSign + pad2(minutes).str();
}

const char* const aspectCellLegend =
    "Cel: het aspect en de afwijking van exact in graden en minuten (2`30 = 2 graden 30 minuten)";

void drawAspectCell(const DrawContext& draw, int x, int y, int absDeviation, int row) {
    const std::string symbol(1, char(aspectGlyph(row)));
    drawSmallText(draw, x + 1, y + 3, symbol, cellSymbolPercent);
    drawSmallText(draw, x + 2 + smallTextWidth(symbol, cellSymbolPercent), y + 5, cellOrbText(absDeviation),
                  cellOrbPercent);
}

int elementOf(std::int32_t longitude) {
    const std::int32_t p = longitude % 12000;
    if (p < 3000) return 0;
    if (p < 6000) return 1;
    if (p < 9000) return 2;
    return 3;
}

int modeOf(std::int32_t longitude) {
    const std::int32_t p = longitude % 9000;
    if (p < 3000) return 0;
    if (p < 6000) return 1;
    return 2;
}

StaircasePoints staircasePoints(bool showHypotheticals) { return sunToPars(showHypotheticals); }

std::int32_t communicationIndexSum(const ChartRecord& chart, bool showHypotheticals, const AspectSet& aspects) {
    const StaircasePoints list = staircasePoints(showHypotheticals);
    std::int32_t sum = 0;
    for (int r = 1; r < list.count; ++r) {
        for (int c = 0; c < r; ++c) {
            const int a = list.point[r], b = list.point[c];
            const AspectMatch match = classifyAspect(separationOf(chart.points[a], chart.points[b]), aspects, a, b);
            if (isAspect(match)) sum += match.orb - std::abs(int(match.deviation));
        }
    }
    return sum;
}

int communicationIndex(const ChartRecord& chart, bool showHypotheticals, const AspectSet& aspects) {
    return (communicationIndexSum(chart, showHypotheticals, aspects) + 50) / 100;
}

void drawElementsAndAspects(const DrawContext& draw, const ChartRecord& chart, const PointOptions& options) {
    if (!draw.target) return;
    drawElementTable(draw, chart, options);
    drawStaircase(draw, chart, options);
    const int index = communicationIndex(chart, options.showHypotheticals, options.aspects);
    drawStrokeText(draw, 240, 350, "Interne Communicatie Index = " + std::to_string(index));
    drawSmallText(draw, 240, 330, aspectCellLegend, 55);
    if (isChironMissing(chart, options.showExtraPoints)) drawSmallText(draw, 240, 312, chironMissingText, 60);
}

}  // namespace velmaroon
