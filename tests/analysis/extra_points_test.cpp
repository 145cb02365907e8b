// Chiron and Lilith in the views when the options show them: the report, the
// wheel, the aspects, the midpoints and the legend list them where the chart
// holds them, say once that Chiron is missing where it does not, and draw
// exactly as before while the option is off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "analysis/midpoints.h"
#include "analysis/output_view.h"
#include "analysis/relationship.h"
#include "analysis/report.h"
#include "analysis/views.h"
#include "aspects/aspects.h"
#include "aspects/symbols.h"
#include "engine/chart_record.h"
#include "engine/point_sets.h"
#include "graphics/stroke_font.h"
#include "graphics/wheel.h"
#include "state/app_state.h"
#include "support/recording_target.h"
#include "support/reference_chart.h"
#include "text/text_forms.h"
#include "view_inputs/view_inputs.h"
#include "view_recorder.h"

namespace velmaroon {
namespace {

std::string glyph(GlyphCode code) { return std::string(1, static_cast<char>(code)); }

// Every recorded operation the same, field by field.
bool sameOps(const std::vector<DrawOp>& a, const std::vector<DrawOp>& b) {
    const auto key = [](const DrawOp& o) {
        return std::tie(o.kind, o.x1, o.y1, o.x2, o.y2, o.radius, o.filled, o.value, o.text, o.colour, o.backColour,
                        o.lineType, o.lineWidth, o.imageKind);
    };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [&](const DrawOp& x, const DrawOp& y) { return key(x) == key(y); });
}

// The reference chart with Chiron at 25°12' Cancer, retrograde, in exact sextile
// to the Sun at 25°12' Taurus, and Lilith at 20°30' Libra, both computed.
ChartRecord chartWithExtraPoints() {
    ChartRecord chart = referenceChart();
    chart.extraPoints[Chiron] = chart.points[Sun] + 6000;
    chart.extraPoints[Lilith] = 20050;
    chart.extraKnown = 0b11;
    chart.extraRetrograde = 0b01;
    return chart;
}

struct Drawn : ViewRecorder {
    Drawn(int view, const ChartRecord& chart, bool show, bool hypotheticals = false) {
        state.workChart = chart;
        state.natalChart = chart;
        state.partnerChart1 = chart;
        state.partnerChart2 = chart;
        state.currentView = view;
        state.settings.showExtraPoints = show ? 1 : 0;
        state.settings.showHypotheticals = hypotheticals ? 1 : 0;
        viewRenderer(view)(drawContextOf(state), viewsInputOf(state));
    }
    // How many times the lines of want follow one another among the recorded lines.
    int timesDrawn(const std::vector<DrawOp>& want) const {
        const std::vector<DrawOp> have = target.all(DrawOp::Line);
        auto same = [](const DrawOp& a, const DrawOp& b) {
            return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
        };
        int n = 0;
        for (auto at = have.begin();
             want.size() && (at = std::search(at, have.end(), want.begin(), want.end(), same)) != have.end(); ++at)
            ++n;
        return n;
    }
    // The lines of the small text that says Chiron is missing, drawn at (x, y).
    static std::vector<DrawOp> missingNote(int x, int y) {
        ViewRecorder probe;
        drawSmallText(drawContextOf(probe.state), x, y, chironMissingText, 60);
        return probe.target.all(DrawOp::Line);
    }
};

constexpr int chartViews[] = {Report, Wheel, Aspects, Midpoints, Legend, Relationship};

TEST(ExtraPoints, WithTheOptionOffEveryViewDrawsAsWithoutThem) {
    ChartRecord without = chartWithExtraPoints();
    without.extraKnown = 0;
    for (int view : chartViews)
        for (bool hypotheticals : {false, true}) {
            const Drawn with(view, chartWithExtraPoints(), false, hypotheticals);
            const Drawn plain(view, without, false, hypotheticals);
            EXPECT_TRUE(sameOps(with.target.ops, plain.target.ops)) << "view " << view;
            EXPECT_FALSE(with.target.ops.empty());
        }
}

TEST(ExtraPoints, TheReportListsThemOnALineUnderThePoints) {
    const ChartRecord chart = chartWithExtraPoints();
    for (bool hypotheticals : {false, true}) {
        const Drawn report(Report, chart, true, hypotheticals);
        EXPECT_TRUE(report.drewText(
            297, 320,
            glyph(chironGlyph) + " " + positionText(chart.extraPoints[Chiron]).str() + glyph(retrogradeGlyph)))
            << hypotheticals;
        EXPECT_TRUE(report.drewText(417, 320, glyph(lilithGlyph) + " " + positionText(20050).str() + " "));
        EXPECT_EQ(report.timesDrawn(Drawn::missingNote(537, 322)), 0);
    }
    // Without Chiron, Lilith stands first and the note after it, once.
    ChartRecord lilithOnly = chart;
    lilithOnly.extraKnown = 0b10;
    const Drawn report(Report, lilithOnly, true);
    EXPECT_TRUE(report.drewText(297, 320, glyph(lilithGlyph) + " " + positionText(20050).str()));
    EXPECT_EQ(report.timesDrawn(Drawn::missingNote(417, 322)), 1);
}

TEST(ExtraPoints, TheAspectStaircaseGivesThemRowsOfTheirOwn) {
    const ChartRecord chart = chartWithExtraPoints();
    // Chiron 60° from the Sun: an exact sextile in the Sun's column.
    const AspectMatch sextile =
        classifyAspect(separationOf(chart.extraPoints[Chiron], chart.points[Sun]), initialAspectTable);
    ASSERT_TRUE(isAspect(sextile));
    // 16 points and Chiron as the 17th row (index 16), rows of 20, columns of 36.
    const Drawn plain(Aspects, chart, true);
    EXPECT_TRUE(plain.drewAspectCell(15, 400 - 20 * 16, std::abs(int(sextile.deviation)), sextile.kind));
    // 19 points with the hypothetical ones and Chiron as the 20th: rows of 18, columns of 33.
    const Drawn crowded(Aspects, chart, true, true);
    EXPECT_TRUE(crowded.drewAspectCell(15, 400 - 18 * 19, std::abs(int(sextile.deviation)), sextile.kind));
    // Everything stays on the page.
    EXPECT_EQ(crowded.linesIn(0, 0, 720, 600), int(crowded.target.all(DrawOp::Line).size()));
}

TEST(ExtraPoints, TheMidpointsTakeEveryPairWithThemAndStayOnThePage) {
    const ChartRecord chart = chartWithExtraPoints();
    for (bool hypotheticals : {false, true}) {
        const MidpointList list = buildMidpointList(chart, hypotheticals, true);
        const int points = midpointPoints(hypotheticals).count + 2;
        ASSERT_EQ(list.count, points * (points - 1) / 2);
        const auto sunChiron = std::find_if(list.records, list.records + list.count, [](const MidpointRecord& r) {
            return r.first == Sun && r.second == chironPoint;
        });
        ASSERT_NE(sunChiron, list.records + list.count);
        EXPECT_EQ(sunChiron->midpoint, midpointOf(chart.points[Sun], chart.extraPoints[Chiron]));
        const Drawn view(Midpoints, chart, true, hypotheticals);
        const int k = int(sunChiron - list.records);
        const int lines = std::max(26, (list.count + 5) / 6), step = lines == 26 ? 20 : 520 / lines;
        const int x = midpointColumnWidth * (k / lines), y = 500 - step * (k % lines);
        if (lines == 26) {
            EXPECT_TRUE(view.drewText(x, y, midpointText(*sunChiron))) << hypotheticals;
        } else {
            ViewRecorder probe;
            drawSmallText(drawContextOf(probe.state), x, y, midpointText(*sunChiron), 100 * step / 20);
            EXPECT_TRUE(view.drewLines(probe.target.all(DrawOp::Line))) << hypotheticals;
        }
        EXPECT_EQ(view.linesIn(0, 0, 720, 600), int(view.target.all(DrawOp::Line).size())) << hypotheticals;
    }
}

TEST(ExtraPoints, TheWheelPlacesThemWithTheirDegreesAndNothingTouches) {
    ChartRecord chart = chartWithExtraPoints();
    // Chiron in the crowd of the Sun and Mercury.
    chart.extraPoints[Chiron] = chart.points[Sun] + 150;
    for (bool hypotheticals : {false, true}) {
        const WheelPlacement placement = placeWheelPoints(chart, hypotheticals, true);
        const auto placed = [&](int point) {
            return std::any_of(placement.entries, placement.entries + placement.count,
                               [&](const WheelEntry& e) { return e.point == point; });
        };
        EXPECT_TRUE(placed(chironPoint) && placed(lilithPoint));
        EXPECT_EQ(placement.entries[placement.count - 1].point, lilithPoint);
        EXPECT_FALSE(anyBoxesTouch(placement, chart)) << hypotheticals;
        EXPECT_EQ(pointLabel(chart, chironPoint).degrees, degreeLabel(chart.extraPoints[Chiron]).degrees);
        EXPECT_EQ(pointLabel(chart, chironPoint).minutes,
                  degreeLabel(chart.extraPoints[Chiron]).minutes + glyph(retrogradeGlyph));
    }
    EXPECT_EQ(placeWheelPoints(chart, false, false).count, 13);
    // Whole-sign houses: the Ascendant and the MC are points, not cusp lines.
    chart.houseSystem = WholeSign;
    const WheelPlacement wholeSigns = placeWheelPoints(chart, false, true);
    EXPECT_EQ(wholeSigns.count, 17);
    EXPECT_EQ(wholeSigns.entries[13].point, Ascendant);
    EXPECT_EQ(wholeSigns.entries[14].point, Midheaven);
    EXPECT_FALSE(anyBoxesTouch(wholeSigns, chart));
}

TEST(ExtraPoints, TheRelationshipGridTakesThePointsBothChartsHold) {
    const ChartRecord one = chartWithExtraPoints();
    ChartRecord two = referenceChart();
    two.extraPoints[Chiron] = one.points[Sun] + 12000;  // in trine to the Sun of the first
    two.extraPoints[Lilith] = 100;
    two.extraKnown = 0b11;
    const auto drawn = [&](const ChartRecord& second, bool show, bool hypotheticals) {
        auto view = std::make_unique<ViewRecorder>();
        view->state.settings.showExtraPoints = show ? 1 : 0;
        view->state.settings.showHypotheticals = hypotheticals ? 1 : 0;
        view->state.partnerChart1 = one;
        view->state.partnerChart2 = second;
        view->state.currentView = Relationship;
        viewRenderer(Relationship)(drawContextOf(view->state), viewsInputOf(view->state));
        return view;
    };
    const AspectMatch trine =
        classifyAspect(separationOf(one.points[Sun], two.extraPoints[Chiron]), initialAspectTable);
    ASSERT_TRUE(isAspect(trine));
    // The Sun's row (0), Chiron's column (16 without the hypothetical points, 18 with
    // them, in columns of 33 then).
    EXPECT_TRUE(drawn(two, true, false)->drewAspectCell(36 * 16 + 15, 450, std::abs(int(trine.deviation)), trine.kind));
    const auto crowded = drawn(two, true, true);
    EXPECT_TRUE(crowded->drewAspectCell(33 * 18 + 15, 450, std::abs(int(trine.deviation)), trine.kind));
    EXPECT_EQ(crowded->linesIn(0, 0, 720, 600), int(crowded->target.all(DrawOp::Line).size()));
    EXPECT_FALSE(
        drawn(two, false, false)->drewAspectCell(36 * 16 + 15, 450, std::abs(int(trine.deviation)), trine.kind));
    // A second chart without Chiron: its column is left out and the grid says so.
    ChartRecord lilithOnly = two;
    lilithOnly.extraKnown = 0b10;
    const auto without = drawn(lilithOnly, true, false);
    EXPECT_FALSE(without->drewAspectCell(36 * 16 + 15, 450, std::abs(int(trine.deviation)), trine.kind));
    // 17 points: the grid ends at 453 - 20 * 16 - 23 = 110, the note 80 under it.
    ViewRecorder probe;
    drawSmallText(drawContextOf(probe.state), 10, 30, chironMissingText, 60);
    EXPECT_TRUE(without->drewLines(probe.target.all(DrawOp::Line)));
}

TEST(ExtraPoints, TheCompositeTakesTheMidpointsOfThoseBothChartsHold) {
    ChartRecord one = chartWithExtraPoints();
    ChartRecord two = referenceChart();
    two.extraPoints[Chiron] = one.extraPoints[Chiron] + 2000;
    two.extraKnown = 0b01;
    two.extraRetrograde = 0b01;
    for (ChartRecord* chart : {&one, &two}) chart->houseSystem = WholeSign;
    two.points[Ascendant] = one.points[Ascendant] + 4000;  // composite Ascendant 20° further
    ChartRecord composite = one;
    computeComposite(one, two, composite);
    EXPECT_EQ(composite.extraKnown, 0b01);
    EXPECT_EQ(composite.extraPoints[Chiron], one.extraPoints[Chiron] + 1000);
    EXPECT_EQ(composite.extraRetrograde, 0b01);
    EXPECT_EQ(composite.extraPoints[Lilith], 0);
    const int sign = composite.points[Ascendant] / 3000;
    for (int h = 1; h <= 12; ++h) EXPECT_EQ(composite.cusps[h], (sign + h - 1) % 12 * 3000) << h;
}

TEST(ExtraPoints, EveryZodiacNameInTheWheelHeadingStaysClearOfTheRing) {
    // The heading's line at 500 stands on its baseline 8 units up, where the
    // printed ring of radius 252 around (320, 260) begins at x = 320 - 44.
    const int ringAtBaseline = 320 - int(std::sqrt(252.0 * 252 - (508 - 260) * (508 - 260)));
    for (int z = 0; z < zodiacCount; ++z) {
        const std::string name = zodiacName(withZodiac(Placidus, static_cast<Zodiac>(z)));
        EXPECT_LT(1 + strokeTextWidth("Dierenriem: " + name), ringAtBaseline) << name;
    }
}

TEST(ExtraPoints, TheLegendNamesThem) {
    const Drawn legend(Legend, chartWithExtraPoints(), true);
    EXPECT_TRUE(legend.drewText(530, 225, glyph(chironGlyph) + "  Chiron"));
    EXPECT_TRUE(legend.drewText(530, 200, glyph(lilithGlyph) + "  Lilith"));
    const Drawn without(Legend, chartWithExtraPoints(), false);
    EXPECT_FALSE(without.drewText(530, 225, glyph(chironGlyph) + "  Chiron"));
}

TEST(ExtraPoints, EachViewSaysOnceThatChironIsMissing) {
    ChartRecord chart = chartWithExtraPoints();
    chart.extraKnown = 0b10;  // Lilith only
    struct Case {
        int view;
        int x, y;
    };
    for (const Case& c :
         {Case{Report, 417, 322}, Case{Wheel, 1, 462}, Case{Aspects, 240, 312}, Case{Midpoints, 1, 520}}) {
        EXPECT_EQ(Drawn(c.view, chart, true).timesDrawn(Drawn::missingNote(c.x, c.y)), 1) << c.view;
        EXPECT_EQ(Drawn(c.view, chartWithExtraPoints(), true).timesDrawn(Drawn::missingNote(c.x, c.y)), 0) << c.view;
        EXPECT_EQ(Drawn(c.view, chart, false).timesDrawn(Drawn::missingNote(c.x, c.y)), 0) << c.view;
    }
}

}  // namespace
}  // namespace velmaroon
