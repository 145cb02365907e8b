// Relationship charts: the composite's shorter-arc midpoints, house systems and
// unset birth data, the relationship chart's mean moment and place, the aspect
// grid's size, its exact conjunctions and its index, and the titles.
#include "analysis/relationship.h"
#include "view_inputs/view_inputs.h"

#include <gtest/gtest.h>

#include "aspects/symbols.h"
#include "engine/chart.h"
#include "view_recorder.h"
#include "engine/chart_record.h"
#include "graphics/stroke_font.h"
#include "state/app_state.h"

namespace velmaroon {
namespace {

ChartRecord person(const char* name, int day, int month, int year, int localTime, int zoneOffset) {
    ChartRecord chart;
    chart.name = name;
    chart.place = "Amsterdam";
    chart.day = static_cast<std::int16_t>(day);
    chart.month = static_cast<std::int16_t>(month);
    chart.year = static_cast<std::int16_t>(year);
    chart.localTime = static_cast<std::int16_t>(localTime);
    chart.zoneOffset = static_cast<std::int16_t>(zoneOffset);
    chart.latitude = 3142;
    chart.longitude = -294;
    chart.houseSystem = Placidus;
    computeChart(chart);
    chart.status = validStatus;
    return chart;
}

TEST(Composite, PointsAndCuspsAreShorterArcMidpoints) {
    AppState state;
    initialiseState(state);
    ChartRecord one = chartAllAt(0), two = chartAllAt(0);
    one.name = "Anna", two.name = "Bram";
    struct Case {
        std::int32_t a, b, midpoint;
    } cases[] = {
        {35000, 1000, 0},                              // 350° and 10°
        {10000, 30000, 2000},                          // 100° and 300°: the shorter arc
        {10000, 28000, 19000},                         // exactly 180° apart: the plain mean
        {1000, 2000, 1500},    {14533, 14533, 14533},  // two Moons at 25°20' Leo: 25°20', not 25°19'
        {14533, 14600, 14567},                         // 145.665° rounds up
        {35999, 2, 1},                                 // across 0° Aries: 0.005° rounds up
        {35901, 35, 35968},                            // across 0° Aries, both odd
    };
    constexpr int caseCount = sizeof cases / sizeof cases[0];
    // Every point Sun..Pars and every cusp takes the cases in turn, turned by a
    // degree per index so that no two indices share their values.
    const auto pair = [&](int index, std::int32_t& a, std::int32_t& b) {
        const Case& c = cases[index % caseCount];
        a = (c.a + 100 * index) % 36000, b = (c.b + 100 * index) % 36000;
        return (c.midpoint + 100 * index) % 36000;
    };
    std::int32_t pointMidpoint[Pars + 1], cuspMidpoint[13];
    for (int j = Sun; j <= Pars; ++j) pointMidpoint[j] = pair(j, one.points[j], two.points[j]);
    for (int h = 1; h <= 12; ++h) cuspMidpoint[h] = pair(h, one.cusps[h], two.cusps[h]);
    one.retrogradeMask = (1 << Mercury) | (1 << Saturn);
    two.retrogradeMask = (1 << Mercury) | (1 << Mars);
    ChartRecord target = chartAllAt(12345);
    target.name = "earlier";
    target.status = validStatus;
    computeComposite(one, two, target);
    for (int j = Sun; j <= Pars; ++j) EXPECT_EQ(target.points[j], pointMidpoint[j]) << "point " << j;
    for (int h = 1; h <= 12; ++h) EXPECT_EQ(target.cusps[h], cuspMidpoint[h]) << "cusp " << h;
    EXPECT_EQ(target.points[MeanNode], 12345);  // only points 0..18 are composite points
    // Retrograde only where both charts are: Mercury, not Saturn or Mars.
    EXPECT_EQ(target.retrogradeMask, 1 << Mercury);
    // No birth data, so the report and the wheel show none.
    EXPECT_EQ(target.day, noPerson);
    EXPECT_EQ(target.localTime, notSet);
    EXPECT_EQ(target.latitude, notSet);
    EXPECT_EQ(target.longitude, notSet);
    EXPECT_EQ(target.zoneOffset, notSet);
    EXPECT_EQ(target.place.str(), "");
    EXPECT_FALSE(target.place.isAbsent());
    EXPECT_EQ(target.name.str(), "earlier");
    EXPECT_EQ(compositeTitle(one, two).str(), "Velmaroon van Anna composiet Bram");
    // The heading names the two persons and the kind.
    EXPECT_EQ(target.kind, ChartKind::Composite);
    EXPECT_EQ(target.pairNames.str(), "Anna en Bram");
}

TEST(Composite, PartnerTwoIsRecomputedOnlyWhenTheHouseSystemsDiffer) {
    AppState state;
    initialiseState(state);
    const ChartRecord one = person("Anna", 3, 8, 1962, 300, -60);
    ChartRecord two = person("Bram", 21, 12, 1965, 1200, -60);
    two.points[Sun] = 4242;  // a mark that a recomputation would wipe out
    ChartRecord target;
    computeComposite(one, two, target);
    EXPECT_EQ(two.points[Sun], 4242);

    ChartRecord sidereal = one;
    sidereal.houseSystem = Koch | 0x100;
    computeChart(sidereal);
    computeComposite(sidereal, two, target);
    EXPECT_EQ(two.houseSystem, Koch | 0x100);
    EXPECT_EQ(target.houseSystem, Koch | 0x100);
    ChartRecord expected = person("Bram", 21, 12, 1965, 1200, -60);
    expected.houseSystem = Koch | 0x100;
    computeChart(expected);
    EXPECT_EQ(two.points[Sun], expected.points[Sun]);
    EXPECT_EQ(two.cusps[1], expected.cusps[1]);
}

TEST(RelationshipChart, MeanMomentAndPlace) {
    // Greenwich moments, as local time and zone offset of each person, and the
    // local date and time of the mean moment at the mean zone offset.
    struct Case {
        int day1, time1, zone1, day2, time2, zone2;
        int day, time, zone;
    } cases[] = {
        // 23:00 Greenwich time on 1 January (00:00 local on the 2nd) and 03:00 on
        // the 2nd: the mean is 01:00 Greenwich time, 02:00 local, on the 2nd.
        {2, 0, -60, 2, 240, -60, 2, 120, -60},
        // 22:00 on the 1st and 00:00 on the 2nd: a mean of 23:00 Greenwich time is
        // 24:00 local, written as 00:00 on the 2nd.
        {1, 1380, -60, 2, 60, -60, 2, 0, -60},
        // Mean offsets round toward zero: -90 from -60 and -120 (09:00 and 08:00
        // Greenwich time: 08:30, 10:00 local) ...
        {1, 600, -60, 1, 600, -120, 1, 600, -90},
        // ... and -60 from -60 and -61 (a mean of 08:59:30, rounded to 09:00).
        {1, 600, -60, 1, 600, -61, 1, 600, -60},
    };
    for (const Case& c : cases) {
        AppState state;
        initialiseState(state);
        state.settings.houseSystem = Koch;
        ChartRecord one = person("Anna", c.day1, 1, 2000, c.time1, c.zone1);
        ChartRecord two = person("Bram", c.day2, 1, 2000, c.time2, c.zone2);
        two.latitude = 3000, two.longitude = -301;
        ChartRecord target;
        computeRelationshipChart(one, two, state.settings.houseSystem, target);
        EXPECT_EQ(target.day, c.day) << c.time1;
        EXPECT_EQ(target.month, 1);
        EXPECT_EQ(target.year, 2000);
        EXPECT_EQ(target.zoneOffset, c.zone) << c.time1;
        EXPECT_NEAR(target.localTime, c.time, 1) << c.time1;
        EXPECT_EQ(target.latitude, (3142 + 3000) / 2);
        EXPECT_EQ(target.longitude, (-294 - 301) / 2);  // -297, rounded toward zero
        EXPECT_EQ(target.place.str(), "~");
        EXPECT_EQ(target.houseSystem, Koch);
        EXPECT_EQ(relationshipTitle(one, two).str(), "Velmaroon van Anna relatie Bram");
        EXPECT_EQ(target.kind, ChartKind::Relationship);
        EXPECT_EQ(target.pairNames.str(), "Anna en Bram");
        // Computed for the new moment and place.
        ChartRecord check = target;
        computeChart(check);
        EXPECT_EQ(check.points[Sun], target.points[Sun]);
        EXPECT_EQ(check.cusps[1], target.cusps[1]);
    }
}

TEST(RelationshipAspects, GridReachesFurtherWithTheHypotheticalPoints) {
    for (int shown : {0, 1}) {
        ViewRecorder view;
        view.state.settings.showHypotheticals = static_cast<std::int16_t>(shown);
        const ChartRecord one = person("Anna", 3, 8, 1962, 300, -60), two = person("Bram", 21, 12, 1965, 1200, -60);
        drawRelationshipAspects(drawContextOf(view.state), one, two, pointOptionsOf(view.state));
        const int right = shown ? 720 : 590, bottom = shown ? 90 : 130, rows = shown ? 18 : 16;
        EXPECT_TRUE(view.target.hasLine(0, 473, right, 473));
        EXPECT_TRUE(view.target.hasLine(right, 473, right, bottom));
        EXPECT_TRUE(view.target.hasLine(0, 453 - 20 * (rows - 1), right, 453 - 20 * (rows - 1)));
        EXPECT_FALSE(view.target.hasLine(0, 453 - 20 * rows, right, 453 - 20 * rows));
        EXPECT_TRUE(view.target.hasLine(36 * (rows - 1) + 14, 473, 36 * (rows - 1) + 14, bottom));
        EXPECT_EQ(relationshipPoints(shown).count, rows);
        // The East point is left out when the hypothetical points are shown.
        EXPECT_EQ(relationshipPoints(shown).point[rows - 3], shown ? Midheaven : EastPoint);
    }
}

// Strokes of a text in the stroke font.
int strokeCount(const std::string& text) {
    int n = 0;
    for (char c : text) {
        const StrokeGlyph& g = strokeFont()[GlyphCode(c)];
        for (int k = 0; k < g.count; ++k) n += g.x(k) >= 128;
    }
    return n;
}

TEST(RelationshipAspects, ExactConjunctionsAreDrawnAndCounted) {
    // Two Moons at 25°20' Leo, and person 2's Sun 0°04' further on; everything else
    // of person 1 at 0° and of person 2 at 40°, which meet in no aspect.
    ChartRecord one = chartAllAt(0), two = chartAllAt(4000);
    one.name = "Grietje", two.name = "Kees";
    one.points[Moon] = two.points[Moon] = 14533;
    two.points[Sun] = 14540;
    ViewRecorder view;
    drawRelationshipAspects(drawContextOf(view.state), one, two, pointOptionsOf(view.state));
    EXPECT_TRUE(view.drewAspectCell(36 * 1 + 15, 450 - 20 * 1, 0, Conjunction)) << "Moon with Moon";
    EXPECT_TRUE(view.drewAspectCell(36 * 0 + 15, 450 - 20 * 1, 7, OutgoingConjunction)) << "Moon with Sun";
    EXPECT_TRUE(view.drewText(10, 90, "Interne Communicatie Index = 15"));

    // Two identical births: every point meets itself on the diagonal.
    const ChartRecord anna = person("Anna", 3, 8, 1962, 300, -60);
    ViewRecorder same;
    drawRelationshipAspects(drawContextOf(same.state), anna, anna, pointOptionsOf(same.state));
    for (int r = 0; r < 16; ++r) EXPECT_TRUE(same.drewAspectCell(36 * r + 15, 450 - 20 * r, 0, Conjunction)) << r;
}

TEST(RelationshipAspects, CellsStayInsideTheGridAndTheIndexSumsThem) {
    ViewRecorder view;
    ChartRecord one = chartAllAt(0), two = chartAllAt(0);
    one.name = "Anna", two.name = "Bram";
    // Everything in exact conjunction: 256 cells of a whole orb.
    drawRelationshipAspects(drawContextOf(view.state), one, two, pointOptionsOf(view.state));
    EXPECT_TRUE(view.drewText(10, 90, "Interne Communicatie Index = 1920"));

    // Person 2's Sun 2.50° on: every point of person 1 meets it in an outgoing
    // conjunction with 7.50° - 2.50° to spare, 16 cells of 500.
    two.points[Sun] = 250;
    ViewRecorder second;
    drawRelationshipAspects(drawContextOf(second.state), one, two, pointOptionsOf(second.state));
    // Each cell: the symbol, then the orb 2°30' in small text, all inside the cell:
    // column 0 is the only one with cells, and nothing reaches past its right line.
    const int strokes = strokeCount(glyph(aspectGlyph(OutgoingConjunction)) + "230") + 8;  // 8: the degree ring
    EXPECT_GE(second.linesIn(16, 453, 49, 472), strokes) << "first row";
    EXPECT_GE(second.linesIn(16, 453 - 20 * 15, 49, 472 - 20 * 15), strokes) << "last row";
    EXPECT_TRUE(second.drewAspectCell(36 * 1 + 15, 450, 0, Conjunction));  // person 2's Moon still sits on every point
    EXPECT_TRUE(second.drewText(10, 90, "Interne Communicatie Index = 1880"));
}

// Chosen in the options, the grid shows the minor aspects between the two, and
// the Moon of either reaches further with its extra orb.
TEST(RelationshipAspects, MinorAspectsAndTheMoonsWiderOrbWhenChosen) {
    ChartRecord one = chartAllAt(0), two = chartAllAt(4000);
    one.name = "Grietje", two.name = "Kees";
    two.points[Sun] = 3000;  // a semi-sextile with everything of person 1
    two.points[Moon] = 850;  // 8.5° from everything of person 1
    ViewRecorder plain;
    drawRelationshipAspects(drawContextOf(plain.state), one, two, pointOptionsOf(plain.state));
    EXPECT_FALSE(plain.drewAspectCell(36 * 0 + 15, 450 - 20 * 2, 0, firstMinorKind + SemiSextile));
    EXPECT_FALSE(plain.drewAspectCell(36 * 1 + 15, 450 - 20 * 2, 850, OutgoingConjunction));
    ViewRecorder chosen;
    chosen.state.settings.minorAspects = 1;
    chosen.state.settings.extraOrbs[Moon] = 100;
    drawRelationshipAspects(drawContextOf(chosen.state), one, two, pointOptionsOf(chosen.state));
    EXPECT_TRUE(chosen.drewAspectCell(36 * 0 + 15, 450 - 20 * 2, 0, firstMinorKind + SemiSextile)) << "Mercury, Sun";
    EXPECT_TRUE(chosen.drewAspectCell(36 * 1 + 15, 450 - 20 * 2, 850, OutgoingConjunction)) << "Mercury, Moon";
}

TEST(RelationshipAspects, HeadingNamesBothAndTheSideEachRunsAlongInBaseLetters) {
    ViewRecorder view;
    ChartRecord one = chartAllAt(0), two = chartAllAt(0);
    one.name = "Dani\x89lle";  // ë in code page 437
    two.name = "Fran\x87ois";  // ç
    drawRelationshipAspects(drawContextOf(view.state), one, two, pointOptionsOf(view.state));
    EXPECT_TRUE(view.drewText(1, headingTitleY, "Aspecten van Danielle en Francois"));
    // Person 1's points head the rows, person 2's the columns.
    EXPECT_TRUE(view.drewText(1, headingDetailsY, "Rijen (links): Danielle    Kolommen (onder): Francois"));
    // The window title keeps the bytes; the window shows them as letters.
    AppState state;
    ChartRecord target;
    computeComposite(one, two, target);
    EXPECT_EQ(compositeTitle(one, two).str(), "Velmaroon van Dani\x89lle composiet Fran\x87ois");
}

}  // namespace
}  // namespace velmaroon
