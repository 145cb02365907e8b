// The element and aspect view: element and mode of each sign, the element table,
// the staircase with its distances from exactness and the index.
#include "analysis/elements.h"
#include "view_inputs/view_inputs.h"

#include <gtest/gtest.h>

#include "aspects/symbols.h"
#include "view_recorder.h"
#include "engine/chart_record.h"
#include "graphics/stroke_font.h"

namespace velmaroon {
namespace {

TEST(Elements, ElementAndModeOfEachSign) {
    // Fire, earth, air, water; cardinal, fixed, mutable, from Aries to Pisces.
    const int elements[12] = {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3};
    const int modes[12] = {0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2};
    for (int s = 0; s < 12; ++s) {
        for (std::int32_t p : {3000 * s, 3000 * s + 2999}) {
            EXPECT_EQ(elementOf(p), elements[s]) << p;
            EXPECT_EQ(modeOf(p), modes[s]) << p;
        }
    }
}

TEST(Elements, PlanetsOfOneCellStandFifteenUnitsApart) {
    ViewRecorder view;
    const ChartRecord chart = chartAllAt(1000);  // everything in Aries: fire, cardinal
    drawElementsAndAspects(drawContextOf(view.state), chart, pointOptionsOf(view.state));
    for (int j = 0; j <= Pluto; ++j) EXPECT_TRUE(view.drewText(330 + 15 * (j + 1), 460, glyph(pointGlyph(j)))) << j;
    // Without the hypothetical bodies Persephone does not take the eleventh place.
    EXPECT_EQ(view.linesIn(330 + 15 * 11, 460, 330 + 15 * 12 - 1, 482), 0);
    EXPECT_TRUE(view.drewText(240, 480, "Elementen"));
    EXPECT_TRUE(view.drewText(540, 480, "Veranderlijk"));
    EXPECT_TRUE(view.drewText(240, 400, "Water"));
    EXPECT_TRUE(view.target.hasLine(638, 503, 638, 403));
    EXPECT_TRUE(view.target.hasLine(238, 463, 638, 463));
}

TEST(Elements, IndexSumsTheDistancesInsideTheOrbs) {
    // Every point at 0° but the Sun: the Sun makes the same aspect with all 15
    // others, and the 15 others stand in exact conjunction with one another, 105
    // pairs that each count their whole orb.
    constexpr std::int32_t others = 105 * 750;
    struct Case {
        std::int32_t sun;
        std::int32_t sum;  // 1/100 degree
    } cases[] = {
        {0, 120 * 750},              // exact conjunctions only: the strongest contacts, all counted
        {6000, others + 15 * 750},   // exact sextile: the full orb
        {6250, others + 15 * 500},   // 2.5° off
        {6700, others + 15 * 50},    // at 7° of 7.5°
        {6750, others},              // at the edge of the orb; 787.5 is shown as 788
        {18000, others + 15 * 750},  // the exact opposition counts
        {35900, others + 15 * 650},  // an incoming conjunction 1° before 360°
        {4000, others},              // no aspect
    };
    for (const Case& c : cases) {
        ChartRecord chart = chartAllAt(0);
        chart.points[Sun] = c.sun;
        const int index = (c.sum + 50) / 100;
        EXPECT_EQ(communicationIndexSum(chart, false, initialAspectTable), c.sum) << c.sun;
        EXPECT_EQ(communicationIndex(chart, false, initialAspectTable), index) << c.sun;
        ViewRecorder view;
        drawElementsAndAspects(drawContextOf(view.state), chart, pointOptionsOf(view.state));
        EXPECT_TRUE(view.drewText(240, 350, "Interne Communicatie Index = " + std::to_string(index))) << c.sun;
    }
    // The hypothetical bodies take part when shown: 18 partners instead of 15.
    ChartRecord chart = chartAllAt(0);
    chart.points[Sun] = 6000;
    EXPECT_EQ(communicationIndexSum(chart, true, initialAspectTable), (18 * 17 / 2) * 750 + 18 * 750);
}

// With the minor aspects chosen the staircase shows them and the index counts
// them: the Sun at 30° makes an exact semi-sextile with the 15 others.
TEST(Elements, MinorAspectsTakePartWhenChosen) {
    ChartRecord chart = chartAllAt(0);
    chart.points[Sun] = 3000;
    ViewRecorder plain;
    drawElementsAndAspects(drawContextOf(plain.state), chart, pointOptionsOf(plain.state));
    EXPECT_FALSE(plain.drewAspectCell(15, 380, 0, firstMinorKind + SemiSextile));
    EXPECT_TRUE(plain.drewText(240, 350, "Interne Communicatie Index = " + std::to_string((105 * 750 + 50) / 100)));
    ViewRecorder chosen;
    chosen.state.settings.minorAspects = 1;
    drawElementsAndAspects(drawContextOf(chosen.state), chart, pointOptionsOf(chosen.state));
    EXPECT_TRUE(chosen.drewAspectCell(15, 380, 0, firstMinorKind + SemiSextile));
    EXPECT_TRUE(
        chosen.drewText(240, 350, "Interne Communicatie Index = " + std::to_string((105 * 750 + 15 * 200 + 50) / 100)));
}

// The orb of a cell reads as degrees and arc minutes ("`" is the degree sign).
TEST(Elements, CellOrbsAreDegreesAndMinutes) {
    struct Case {
        int absDeviation;
        const char* text;
    };
    const Case cases[] = {{250, "2`30"}, {1000, "10`00"}, {5, "0`03"}, {599, "5`59"}, {0, "0`00"}};
    for (const Case& c : cases) EXPECT_EQ(cellOrbText(c.absDeviation), c.text) << c.absDeviation;
}

TEST(Elements, StaircaseShowsDistancesAndTheExactConjunction) {
    ViewRecorder view;
    ChartRecord chart = chartAllAt(0);
    chart.points[Sun] = 6250;  // 2°30' past the sextile with every other point
    drawElementsAndAspects(drawContextOf(view.state), chart, pointOptionsOf(view.state));
    // Row 1 (Moon), column 0 (Sun): the outgoing-sextile symbol and, after it in
    // small text, the orb 2°30' inside the cell.
    EXPECT_TRUE(view.drewText(0, 380, glyph(pointGlyph(Moon))));
    int strokes = 8;  // the degree ring
    for (char c : glyph(aspectGlyph(OutgoingSextile)) + "230") {
        const StrokeGlyph& g = strokeFont()[GlyphCode(c)];
        for (int k = 0; k < g.count; ++k) strokes += g.x(k) >= 128;
    }
    EXPECT_GE(view.linesIn(16, 383, 49, 402), strokes) << "the symbol and the orb inside the cell";
    // Row 2 (Mercury), column 1 (Moon): an exact conjunction, drawn with the
    // conjunction symbol and a deviation of 0`00.
    EXPECT_TRUE(view.drewAspectCell(36 * 1 + 15, 400 - 20 * 2, 0, Conjunction));
    EXPECT_TRUE(view.drewAspectCell(36 * 0 + 15, 400 - 20 * 1, 250, OutgoingSextile));

    // The last row is Pars (row 15 without the hypothetical bodies) and the bottom line 80.
    EXPECT_TRUE(view.drewText(0, 400 - 20 * 15, glyph(pointGlyph(Pars))));
    EXPECT_TRUE(view.target.hasLine(36 * 15 + 14, 423 - 20 * 15, 36 * 15 + 14, 80));
    EXPECT_TRUE(view.drewText(36 * 14 + 30, 80, glyph(pointGlyph(Vertex))));

    ViewRecorder all;
    all.state.settings.showHypotheticals = 1;
    drawElementsAndAspects(drawContextOf(all.state), chart, pointOptionsOf(all.state));
    EXPECT_TRUE(all.drewText(0, 400 - 20 * 18, glyph(pointGlyph(Pars))));
    EXPECT_TRUE(all.target.hasLine(36 * 18 + 14, 423 - 20 * 18, 36 * 18 + 14, 20));
    EXPECT_TRUE(all.target.hasLine(0, 403 - 20 * 18, 36 * 18 + 45, 403 - 20 * 18));
    EXPECT_TRUE(all.drewText(36 * 10 + 30, 20, glyph(pointGlyph(Persephone))));
    // One head per column, drawn once; the last point (Pars) heads no column.
    const std::vector<DrawOp> sunHead = ViewRecorder::strokeLines(30, 20, glyph(pointGlyph(Sun)));
    int sunHeadLines = 0;
    for (const DrawOp& op : all.target.all(DrawOp::Line))
        if (op.x1 == sunHead[0].x1 && op.y1 == sunHead[0].y1 && op.x2 == sunHead[0].x2 && op.y2 == sunHead[0].y2)
            ++sunHeadLines;
    EXPECT_EQ(sunHeadLines, 1);
    EXPECT_EQ(all.linesIn(36 * 18 + 30, 20, 36 * 18 + 45, 42), 0);
}

}  // namespace
}  // namespace velmaroon
