// The midpoint list (pairs, sort order, layout) and the harmonics view (harmonic
// positions, aspect symbols, headers).
#include <gtest/gtest.h>

#include <algorithm>

#include "aspects/symbols.h"
#include "view_inputs/view_inputs.h"
#include "analysis/harmonics.h"
#include "analysis/midpoints.h"
#include "support/reference_chart.h"
#include "view_recorder.h"
#include "engine/chart_record.h"

namespace velmaroon {
namespace {

ChartRecord spreadChart() {
    ChartRecord chart = chartAllAt(0);
    for (int j = 0; j < pointCount; ++j) chart.points[j] = 1700 * j + 33;
    return chart;
}

TEST(Midpoints, ListHoldsEveryPairOnceSortedByMidpoint) {
    struct Case {
        bool hypotheticals;
        int records;
        int points;
    } cases[] = {{false, 120, 16}, {true, 153, 18}};
    for (const Case& c : cases) {
        const MidpointList list = buildMidpointList(referenceChart(), c.hypotheticals);
        ASSERT_EQ(list.count, c.records);
        ASSERT_EQ(midpointPoints(c.hypotheticals).count, c.points);
        bool seen[pointCount][pointCount] = {};
        for (int k = 0; k < list.count; ++k) {
            const MidpointRecord& r = list.records[k];
            EXPECT_LT(r.first, r.second);
            EXPECT_FALSE(seen[r.first][r.second]);
            seen[r.first][r.second] = true;
            EXPECT_NE(r.second, EastPoint * int(c.hypotheticals) + Persephone * int(!c.hypotheticals));
            if (k > 0) {
                EXPECT_LE(list.records[k - 1].midpoint, r.midpoint);
            }
        }
    }
}

TEST(Midpoints, ShorterArcFirstAndEqualMidpointsKeepTheirBuildingOrder) {
    ChartRecord chart = spreadChart();
    chart.points[Sun] = 35000;
    chart.points[Moon] = 1000;  // Sun/Moon at 0°: the first record
    chart.points[Mercury] = 1000;
    chart.points[Venus] = 2000;  // Mercury/Venus 15°
    chart.points[Mars] = 500;
    chart.points[Jupiter] = 2500;  // Mars/Jupiter 15° too, built after Mercury/Venus
    const MidpointList list = buildMidpointList(chart, false);
    EXPECT_EQ(list.records[0].first, Sun);
    EXPECT_EQ(list.records[0].second, Moon);
    EXPECT_EQ(list.records[0].midpoint, 0);
    int mercuryVenus = -1, marsJupiter = -1;
    for (int k = 0; k < list.count; ++k) {
        if (list.records[k].first == Mercury && list.records[k].second == Venus) mercuryVenus = k;
        if (list.records[k].first == Mars && list.records[k].second == Jupiter) marsJupiter = k;
    }
    EXPECT_EQ(list.records[mercuryVenus].midpoint, 1500);
    EXPECT_EQ(list.records[marsJupiter].midpoint, 1500);
    EXPECT_LT(mercuryVenus, marsJupiter);
}

TEST(Midpoints, RecordsFillSixColumnsOfTwentySixLines) {
    const MidpointRecord first{Sun, Moon, 105};  // 1°03' Aries
    EXPECT_EQ(midpointText(first),
              " 1" + glyph(signGlyph(0)) + " 3 " + glyph(pointGlyph(Sun)) + "/" + glyph(pointGlyph(Moon)));
    EXPECT_EQ(midpointText({Node, Pars, 35999}),
              "29" + glyph(signGlyph(11)) + "59 " + glyph(pointGlyph(Node)) + "/" + glyph(pointGlyph(Pars)));

    for (bool hypotheticals : {false, true}) {
        ViewRecorder view;
        view.state.settings.showHypotheticals = hypotheticals;
        const ChartRecord chart = referenceChart();
        drawMidpoints(drawContextOf(view.state), chart, pointOptionsOf(view.state));
        const MidpointList list = buildMidpointList(chart, hypotheticals);
        for (int k : {0, 25, 26, list.count - 1}) {
            EXPECT_TRUE(
                view.drewText(midpointColumnWidth * (k / 26), 500 - 20 * (k % 26), midpointText(list.records[k])))
                << k << " " << hypotheticals;
        }
        // The last column: 16 lines of column 4 without the hypothetical bodies, 23 of column 5 with them.
        EXPECT_EQ((list.count - 1) / 26, hypotheticals ? 5 : 4);
        EXPECT_EQ((list.count - 1) % 26 + 1, hypotheticals ? 23 : 16);
    }
}

// No record runs into the next column, and the last column stays on the page,
// whatever the degree, sign, minutes and pair (the widest is some 114 units).
TEST(Midpoints, EveryRecordStaysInsideItsColumn) {
    int widest = 0;
    for (int a = 0; a <= Pars; ++a)
        for (int b = a + 1; b <= Pars; ++b)
            for (int sign = 0; sign < 12; ++sign)
                for (int degree : {0, 8, 10, 18, 20, 28, 29})
                    for (int minutes : {0, 8, 20, 28, 48, 58}) {
                        const std::int32_t m = 3000 * sign + 100 * degree + (minutes * 100 + 59) / 60;
                        const MidpointRecord record{std::int16_t(a), std::int16_t(b), m};
                        widest = std::max(widest, strokeTextWidth(midpointText(record)));
                    }
    EXPECT_LT(widest + 4, midpointColumnWidth) << "a gap between the columns";
    EXPECT_LE(5 * midpointColumnWidth + widest, pageWidth);
}

TEST(Harmonics, PositionIsTheRemainderOfTheMultipliedLongitude) {
    struct Case {
        std::int32_t longitude;
        long long harmonic;
        std::int32_t position;
    } cases[] = {
        {10000, 4, 4000},      // 400° is 40°
        {12345, 1, 12345},     // harmonic 1: the longitude itself
        {12345, 0, 0},         // harmonic 0: everything at 0° Aries
        {35999, 1000, 35000},  // 35999000 mod 36000, no overflow
        {35999, 32772, 3228},  // the last column of the largest harmonic
        {10000, -1, 26000},    // a negative harmonic wraps into the circle
        {0, 7, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(harmonicPosition(c.longitude, c.harmonic), c.position) << c.longitude << " " << c.harmonic;
}

TEST(Harmonics, ColumnsShowPositionsAndTheirAspectToAries) {
    ViewRecorder view;
    ChartRecord chart = chartAllAt(0);
    chart.points[Moon] = 6500;  // 65°: outgoing sextile in harmonic 1
    chart.points[Mercury] = 10000;
    drawHarmonics(drawContextOf(view.state), chart, HarmonicOptions{1, view.state.settings.showHypotheticals != 0, {}});
    for (int c = 0; c < 6; ++c) EXPECT_TRUE(view.drewText(110 * c, 500, "Harm=" + std::to_string(1 + c)));
    // Harmonic 1, Sun at 0°: conjunction; Moon: outgoing sextile.
    EXPECT_TRUE(view.drewText(0, 460, harmonicText(Sun, 0)));
    EXPECT_TRUE(view.drewText(80, 460, glyph(aspectGlyph(Conjunction))));
    EXPECT_TRUE(view.drewText(0, 440, glyph(pointGlyph(Moon)) + " 5" + glyph(signGlyph(2)) + "00"));
    EXPECT_TRUE(view.drewText(80, 440, glyph(aspectGlyph(OutgoingSextile))));
    // Harmonic 4 (column 3), Mercury at 100°: 40° = 10° Taurus, no aspect.
    EXPECT_TRUE(view.drewText(330, 420, glyph(pointGlyph(Mercury)) + "10" + glyph(signGlyph(1)) + "00"));
    EXPECT_EQ(view.linesIn(410, 420, 439, 439), 0);
    // Sixteen lines without the hypothetical bodies: Pars last at 460 - 15 * 20.
    EXPECT_TRUE(view.drewText(0, 160, glyph(pointGlyph(Pars))));
    EXPECT_EQ(view.linesIn(0, 140, 720, 159), 0);
}

// With the minor aspects chosen, a harmonic position 30.5° from Aries is marked as
// the semi-sextile; the Sun at 8.5° shows the conjunction only with its extra orb.
TEST(Harmonics, MarksMinorAspectsAndTheSunsWiderOrbWhenChosen) {
    ChartRecord chart = chartAllAt(20000);
    chart.points[Moon] = 3050;
    chart.points[Sun] = 850;
    const auto marks = [&](int minor, int sunExtra) {
        ViewRecorder view;
        view.state.settings.minorAspects = static_cast<std::int16_t>(minor);
        view.state.settings.extraOrbs[Sun] = static_cast<std::int16_t>(sunExtra);
        drawHarmonics(drawContextOf(view.state), chart, harmonicOptionsOf(view.state));
        return std::pair{view.drewText(80, 440, glyph(aspectGlyph(firstMinorKind + SemiSextile))),
                         view.drewText(80, 460, glyph(aspectGlyph(OutgoingConjunction)))};
    };
    EXPECT_EQ(marks(0, 0), std::pair(false, false));
    EXPECT_EQ(marks(1, 0), std::pair(true, false));
    EXPECT_EQ(marks(0, 100), std::pair(false, true));
}

TEST(Harmonics, ZeroAndLargeHarmonics) {
    ViewRecorder view;
    view.state.settings.showHypotheticals = 1;
    const ChartRecord chart = referenceChart();
    drawHarmonics(drawContextOf(view.state), chart, HarmonicOptions{0, view.state.settings.showHypotheticals != 0, {}});
    for (int i = 0; i < 19; ++i) {
        EXPECT_TRUE(view.drewText(0, 460 - 20 * i, harmonicText(i, 0))) << i;
        EXPECT_TRUE(view.drewText(80, 460 - 20 * i, glyph(aspectGlyph(Conjunction)))) << i;
    }
    ViewRecorder large;
    drawHarmonics(drawContextOf(large.state), chart,
                  HarmonicOptions{32767, large.state.settings.showHypotheticals != 0, {}});
    EXPECT_TRUE(large.drewText(550, 500, "Harm=32772"));
    EXPECT_TRUE(large.drewText(550, 460, harmonicText(Sun, harmonicPosition(chart.points[Sun], 32772))));
}

}  // namespace
}  // namespace velmaroon
