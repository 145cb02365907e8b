// The chart wheel on a recording target at scale 1:1 (device = virtual units).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "aspects/aspects.h"
#include "view_inputs/view_inputs.h"
#include "graphics/stroke_font.h"
#include "graphics/wheel.h"
#include "support/recording_target.h"
#include "aspects/symbols.h"
#include "base/draw_target.h"
#include "engine/chart_record.h"
#include "graphics/draw_surface.h"
#include "state/app_state.h"

namespace velmaroon {
namespace {

// The wheel of the state's work chart with the state's options and the heading
// given, on the screen or on a printer page.
void drawStateWheel(const AppState& state, const ChartHeading& heading = {}, bool printing = false) {
    WheelOptions options = wheelOptionsOf(state, state.workChart);
    options.heading = heading;
    DrawContext draw = drawContextOf(state);
    draw.printing = printing;
    drawWheel(draw, state.workChart, options);
}

// Ascendant at asc with equal houses; the placed points in list order 15° apart from
// 10° past the Ascendant on, clear of the house labels and of one another, with
// sextiles, squares, trines and oppositions among them.
ChartRecord spreadChart(std::int32_t asc = 0) {
    ChartRecord chart;
    chart.day = 5, chart.month = 5, chart.year = 1950, chart.localTime = 870;
    chart.latitude = 3122, chart.longitude = -293;
    for (int h = 1; h <= 12; ++h) chart.cusps[h] = (asc + (h - 1) * 3000) % 36000;
    for (int j = 0; j < pointCount; ++j) {
        const int place = j <= Node ? j : j - 3;  // Vertex and Pars follow the Node
        chart.points[j] = (asc + 1000 + 1500 * place) % 36000;
    }
    chart.status = validStatus;
    return chart;
}

// Longitude at a wheel angle.
std::int32_t at(const ChartRecord& chart, std::int32_t angle) { return (chart.cusps[1] + angle) % 36000; }

// Equal houses from an Ascendant at 20° Libra, so that angles from the Ascendant
// wrap past 0° Aries, and every point placed, clear of the house labels. Among
// the placed points every drawn aspect row occurs (angles from the Ascendant):
// Sun 12° and Moon 14° (outgoing conjunction; the Moon goes to the inner layer),
// Sun and Mercury, Venus, Mars at 72°, 102°, 132° (outgoing sextile, square,
// trine), Jupiter at 192° (opposite the Sun exactly, outgoing opposition from the
// Moon), Saturn, Uranus, Neptune at 252°, 282°, 312° (incoming trine, square and
// sextile of the Sun), Pars at 174° and Pluto at 358° (incoming opposition), the
// Node at 4° and Pluto (incoming conjunction across the Ascendant).
ChartRecord everyAspectChart() {
    ChartRecord chart = spreadChart(20000);
    const std::int32_t angles[pointCount] = {1200,  1400,  7200,  10200, 13200, 19200, 25200, 28200, 31200, 35800,
                                             15500, 22000, 33500, 400,   0,     27000, 0,     4200,  17400, 500};
    for (int j = 0; j < pointCount; ++j) chart.points[j] = at(chart, angles[j]);
    return chart;
}

// A recording target that also keeps the texts of the text layer with the pen
// they were drawn from.
struct TextRecordingTarget : RecordingTarget {
    std::set<std::pair<std::pair<int, int>, std::string>> texts;
    void textLayer(int x, int y, int height, int, std::string_view bytes) override {
        texts.insert({{x, y - height * 8 / 11}, std::string(bytes)});
    }
    void clear() {
        RecordingTarget::clear();
        texts.clear();
    }
};

// Angle from the Ascendant of a virtual point, in 1/100 degree, 0..35999.
std::int32_t relativeAngle(VirtualPoint p) {
    const double a = std::atan2(260.0 - p.y, 320.0 - p.x) * 18000 / M_PI;
    return (std::int32_t(std::lround(a)) + 36000) % 36000;
}

struct WheelFixture : ::testing::Test {
    TextRecordingTarget target;
    AppState state;
    void SetUp() override {
        initialiseState(state);
        state.drawSurface = &target;
        state.page.scaleTenths = 10;
        state.page.toolbarWidth = 0;
        state.workChart = spreadChart();
    }
    // True when every stroke of the character was drawn from this pen position.
    bool glyphAt(GlyphCode code, VirtualPoint pen) const {
        const StrokeGlyph& g = strokeFont()[code];
        VirtualPoint q{0, 0};
        for (int i = 0; i < g.count; ++i) {
            const VirtualPoint p = q;
            q = {g.x(i) >= 128 ? g.x(i) - 128 : g.x(i), g.y(i)};
            if (g.x(i) >= 128 && !target.hasLine(pen.x + p.x, pen.y + p.y, pen.x + q.x, pen.y + q.y)) return false;
        }
        return true;
    }
    static VirtualPoint minus10(VirtualPoint p) { return {p.x - 10, p.y - 10}; }
    // True when text was drawn with its pen inside box (or just under it: a pen
    // stands below its digits).
    bool drawnInside(const std::string& text, const VirtualBox& box) const {
        for (const auto& [pen, t] : target.texts)
            if (t == text && pen.first >= box.left && pen.first <= box.right && pen.second >= box.bottom - 6 &&
                pen.second <= box.top)
                return true;
        return false;
    }
    // Aspect lines: both ends on the inner circle.
    std::vector<DrawOp> aspectLines() const {
        std::vector<DrawOp> out;
        auto onInner = [](int x, int y) {
            return std::abs(std::hypot(x - 320.0, y - 260.0) - aspectCircleRadius) < 1.5;
        };
        for (const DrawOp& op : target.all(DrawOp::Line))
            if (onInner(op.x1, op.y1) && onInner(op.x2, op.y2)) out.push_back(op);
        return out;
    }
};

TEST(WheelPoint, WholeDegreesFromTheLeftCounterClockwise) {
    EXPECT_EQ(wheelPoint(0, 200), (VirtualPoint{120, 260}));
    EXPECT_EQ(wheelPoint(99, 200), (VirtualPoint{120, 260}));     // 0.99° is still 0°
    EXPECT_EQ(wheelPoint(9000, 200), (VirtualPoint{320, 60}));    // below the centre
    EXPECT_EQ(wheelPoint(18000, 125), (VirtualPoint{445, 260}));  // right
    EXPECT_EQ(wheelPoint(27050, 100), (VirtualPoint{320, 360}));  // above
    EXPECT_EQ(wheelPoint(4500, 100), (VirtualPoint{249, 189}));   // 70.71 truncated
    EXPECT_EQ(wheelPoint(36000 + 4500, 100), wheelPoint(4500, 100));
}

TEST_F(WheelFixture, RingWithAscendantAtZeroAriesStartsWithTaurusAndRepeatsIt) {
    state.workChart = spreadChart(0);
    drawStateWheel(state);
    // 361 steps, each one line ending on the zodiac ring's inner edge.
    int ringLines = 0, boundaries = 0;
    for (const DrawOp& op : target.all(DrawOp::Line)) {
        const double outer = std::hypot(op.x1 - 320.0, op.y1 - 260.0), inner = std::hypot(op.x2 - 320.0, op.y2 - 260.0);
        if (std::abs(inner - 200) < 1.5 && outer > 203) ++ringLines, boundaries += outer > 248;
    }
    EXPECT_EQ(ringLines, 361);
    EXPECT_EQ(boundaries, 13);
    EXPECT_TRUE(glyphAt(151, minus10(wheelPoint(4500, 230))));   // Taurus first, at 15° past 30°
    EXPECT_TRUE(glyphAt(150, minus10(wheelPoint(37500, 230))));  // Aries at the boundary a = 36000
    EXPECT_TRUE(glyphAt(161, minus10(wheelPoint(34500, 230))));  // Pisces
    state.settings.colourMode = 1;
    target.clear();
    drawStateWheel(state);
    int signs = 0;
    for (const DrawOp& op : target.all(DrawOp::SetColour)) signs += op.value == int(signGlyphColour);
    EXPECT_EQ(signs, 13);
}

TEST_F(WheelFixture, RingWithAscendantAtFifteenLeoStartsWithVirgoBelowTheLeft) {
    state.workChart = spreadChart(13500);
    drawStateWheel(state);
    const VirtualPoint boundary = wheelPoint(1500, 250);
    EXPECT_LT(boundary.y, 260);
    EXPECT_TRUE(target.hasLine(boundary.x, boundary.y, wheelPoint(1500, 200).x, wheelPoint(1500, 200).y));
    EXPECT_TRUE(glyphAt(155, minus10(wheelPoint(3000, 230))));   // Virgo
    EXPECT_TRUE(glyphAt(154, minus10(wheelPoint(36000, 230))));  // Leo, the Ascendant's sign, last
    // Ticks: 15 units at the 10th degree of Virgo, 9 at its 5th, 5 at its 1st.
    const auto tick = [&](std::int32_t a, int r) {
        return target.hasLine(wheelPoint(a, r).x, wheelPoint(a, r).y, wheelPoint(a, 200).x, wheelPoint(a, 200).y);
    };
    EXPECT_TRUE(tick(2500, 215));
    EXPECT_TRUE(tick(2000, 209));
    EXPECT_TRUE(tick(1600, 205));
}

TEST_F(WheelFixture, CuspLinesHouseNumbersAndCuspDegrees) {
    // Equal houses and a point in the middle of each house: nothing near a cusp.
    ChartRecord chart = spreadChart(12345);
    const WheelPlacement order = placeWheelPoints(chart, false);
    for (int i = 0; i < order.count; ++i)
        chart.points[order.entries[i].point] = at(chart, i < 12 ? 1500 + 3000 * i : 2200);
    state.workChart = chart;
    drawStateWheel(state);
    const CuspLabels labels = placeCuspLabels(chart, placeWheelPoints(chart, false));
    for (int h = 1; h <= 12; ++h) {
        const std::int32_t a = (h - 1) * 3000;
        const VirtualPoint from = wheelPoint(a, 200), to = wheelPoint(a, aspectCircleRadius);
        EXPECT_TRUE(target.hasLine(from.x, from.y, to.x, to.y)) << "cusp " << h << " runs through the house ring";
        // The number in the middle of its house, between the house ring and the aspect circle.
        const VirtualBox n = houseNumberBox(chart, h);
        const VirtualPoint middle = wheelPoint(a + 1500, houseNumberRadius);
        EXPECT_LE(std::abs((n.left + n.right) / 2 - middle.x), 1) << "house " << h;
        EXPECT_LE(std::abs((n.bottom + n.top) / 2 - middle.y), 1) << "house " << h;
        EXPECT_TRUE(drawnInside(std::to_string(h), n)) << "house " << h;
        // The cusp's degree, 3°27' past the sign's start for an Ascendant of 123.45°,
        // beside the cusp line, a few degrees from it.
        const std::int32_t off = (relativeAngle(labels.centre[h]) - a + 54000) % 36000 - 18000;
        EXPECT_TRUE(std::abs(off) >= 200 && std::abs(off) <= 600) << "cusp " << h << " label " << off;
        EXPECT_TRUE(drawnInside("3`", labels.box[h]) && drawnInside("27'", labels.box[h])) << "cusp " << h;
    }
}

// The aspects and the pointer of a point come from where it is: a Sun on the
// Ascendant points at the Ascendant.
TEST_F(WheelFixture, APlanetOnTheAscendantPointsAtTheAscendant) {
    state.workChart.points[Sun] = state.workChart.cusps[1];
    const WheelPlacement placement = placeWheelPoints(state.workChart, false);
    EXPECT_EQ(placement.entries[0].trueAngle, 0);
    drawStateWheel(state);
    EXPECT_TRUE(glyphAt(128, symbolPen(placement.entries[0])));
    const VirtualPoint from = wheelPoint(placement.entries[0].displayAngle, outerSymbolRadius + 13),
                       to = wheelPoint(0, 200);
    EXPECT_TRUE(target.hasLine(from.x, from.y, to.x, to.y));
}

TEST_F(WheelFixture, PointListWithAndWithoutHypotheticals) {
    auto points = [](const WheelPlacement& p) {
        std::vector<int> out;
        for (int i = 0; i < p.count; ++i) out.push_back(p.entries[i].point);
        return out;
    };
    EXPECT_EQ(points(placeWheelPoints(state.workChart, false)),
              (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 17, 18}));
    EXPECT_EQ(points(placeWheelPoints(state.workChart, true)),
              (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 17, 18}));
}

TEST_F(WheelFixture, LayersAndSpreading) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> angles;  // Sun, Moon, ... from the Ascendant
        std::vector<bool> inner;
        bool keepAngles;  // display angles stay the true ones
    };
    const Case cases[] = {
        {"2° apart", {1500, 1700}, {false, true}, false},
        {"5° apart", {1500, 2000}, {false, false}, false},
        {"three within 3.5°", {1500, 1600, 1750, 1840}, {false, true, true, true}, false},
    };
    for (const Case& c : cases) {
        ChartRecord chart = spreadChart();
        for (std::size_t j = 0; j < c.angles.size(); ++j) chart.points[j] = at(chart, c.angles[j]);
        const WheelPlacement p = placeWheelPoints(chart, false);
        for (std::size_t j = 0; j < c.angles.size(); ++j) {
            EXPECT_EQ(p.entries[j].inner, c.inner[j]) << c.name << " entry " << j;
            EXPECT_EQ(p.entries[j].trueAngle, c.angles[j]) << c.name << " entry " << j;
            if (c.keepAngles) {
                EXPECT_EQ(p.entries[j].displayAngle, c.angles[j]) << c.name << " entry " << j;
            }
        }
        // Within each layer every two symbols end at least 7° apart.
        for (int i = 0; i < p.count; ++i)
            for (int k = i + 1; k < p.count; ++k) {
                if (p.entries[i].inner != p.entries[k].inner) continue;
                EXPECT_GE(std::abs(p.entries[i].displayAngle - p.entries[k].displayAngle), 700)
                    << c.name << " entries " << i << " and " << k;
            }
        EXPECT_LT(p.sweeps, maxSpreadSweeps) << c.name;
    }
    // The inner layer is drawn at radius 155; two points 2° apart stand 7° apart
    // around their middle, their pointers going to their true places.
    ChartRecord chart = spreadChart();
    chart.points[Sun] = at(chart, 1500);
    chart.points[Moon] = at(chart, 1700);
    state.workChart = chart;
    drawStateWheel(state);
    const WheelPlacement p = placeWheelPoints(chart, false);
    const std::int32_t sun = p.entries[0].displayAngle, moon = p.entries[1].displayAngle;
    EXPECT_NEAR(sun + moon, 1500 + 1700, 2) << "around their middle";
    EXPECT_GE(moon - sun, 700);
    EXPECT_TRUE(glyphAt(129, symbolPen(p.entries[1])));
    EXPECT_TRUE(glyphAt(128, symbolPen(p.entries[0])));
    const VirtualPoint from = wheelPoint(moon, innerSymbolRadius + 25);
    EXPECT_TRUE(target.hasLine(from.x, from.y, wheelPoint(1700, 200).x, wheelPoint(1700, 200).y));
}

TEST_F(WheelFixture, ACrowdedLayerEnds) {
    // Ten planets within 10°, and all sixteen points within 8°.
    for (int spread : {100, 50}) {
        ChartRecord chart = spreadChart();
        for (int j = 0; j < pointCount; ++j) chart.points[j] = at(chart, 9000 + spread * (j % 10));
        for (bool hypotheticals : {false, true}) {
            const WheelPlacement p = placeWheelPoints(chart, hypotheticals);
            EXPECT_LE(p.sweeps, maxSpreadSweeps);
            // Still spread: within a layer no two symbols closer than 5°.
            for (int i = 0; i < p.count; ++i)
                for (int k = i + 1; k < p.count; ++k) {
                    if (p.entries[i].inner != p.entries[k].inner) continue;
                    EXPECT_GE(std::abs(p.entries[i].displayAngle - p.entries[k].displayAngle), 500)
                        << spread << " " << hypotheticals << " entries " << i << ", " << k;
                }
        }
        state.workChart = chart;
        drawStateWheel(state);
    }
}

TEST_F(WheelFixture, AspectLineSetsFollowTheOptions) {
    struct Case {
        bool planetsOnly, hypotheticals;
        int lastEntry;  // entries 0..lastEntry take part
    };
    const Case cases[] = {{false, false, 12}, {true, false, 9}, {false, true, 15}, {true, true, 12}};
    for (const Case& c : cases) {
        // Every point 60° from the next (sextiles, trines, oppositions and conjunctions all round).
        ChartRecord chart = spreadChart();
        const WheelPlacement order = placeWheelPoints(chart, c.hypotheticals);
        for (int i = 0; i < order.count; ++i)
            chart.points[order.entries[i].point] = at(chart, 1500 + 6000 * i + 50 * i);
        state.workChart = chart;
        state.settings.wheelPlanetAspectsOnly = c.planetsOnly;
        state.settings.showHypotheticals = c.hypotheticals;
        target.clear();
        drawStateWheel(state);
        const WheelPlacement p = placeWheelPoints(chart, c.hypotheticals);
        std::set<std::pair<int, int>> ends;
        for (const DrawOp& op : aspectLines()) ends.insert({op.x1, op.y1}), ends.insert({op.x2, op.y2});
        for (int i = 0; i < p.count; ++i) {
            const VirtualPoint e = wheelPoint(p.entries[i].displayAngle, aspectCircleRadius);
            bool shared = false;  // another entry that may take part ends at the same place
            for (int k = 0; k <= c.lastEntry; ++k)
                shared |= k != i && wheelPoint(p.entries[k].displayAngle, aspectCircleRadius) == e;
            if (shared) continue;
            EXPECT_EQ(ends.count({e.x, e.y}) == 1, i <= c.lastEntry)
                << "entry " << i << " planetsOnly " << c.planetsOnly << " hypotheticals " << c.hypotheticals;
        }
    }
}

// Each placed point has its symbol and its pointer, and the lines between the
// points' aspect ends on the inner circle are exactly those of the pairs in orb
// among the points that take part, each drawn once from either end in the line
// type (or colour) of its row.
TEST_F(WheelFixture, EveryPlacedPointAndEveryAspectInOrbIsDrawn) {
    struct Case {
        bool hypotheticals, planetsOnly, colour;
        int takingPart;  // the first entries of the list that get aspect lines
    };
    const Case cases[] = {
        {true, false, false, 16}, {true, false, true, 16}, {false, false, false, 13},
        {true, true, false, 13},  {false, true, true, 10},
    };
    // A line as a pair of ends, either way round, and its line type or colour.
    using Line = std::tuple<std::pair<int, int>, std::pair<int, int>, std::uint32_t>;
    const auto line = [](VirtualPoint a, VirtualPoint b, std::uint32_t style) {
        std::pair<int, int> p{a.x, a.y}, q{b.x, b.y};
        if (q < p) std::swap(p, q);
        return Line{p, q, style};
    };
    std::set<int> rowsDrawn;
    for (const Case& c : cases) {
        const std::string name = std::string(c.hypotheticals ? "hypotheticals" : "no hypotheticals") +
                                 (c.planetsOnly ? ", planets only" : "") + (c.colour ? ", colour" : "");
        state.workChart = everyAspectChart();
        state.settings.showHypotheticals = c.hypotheticals;
        state.settings.wheelPlanetAspectsOnly = c.planetsOnly;
        state.settings.colourMode = c.colour;
        target.clear();
        drawStateWheel(state);
        const WheelPlacement p = placeWheelPoints(state.workChart, c.hypotheticals);
        ASSERT_EQ(p.count, c.hypotheticals ? 16 : 13) << name;
        bool inner = false;
        for (int i = 0; i < p.count; ++i) {
            const WheelEntry& e = p.entries[i];
            inner |= e.inner;
            EXPECT_TRUE(glyphAt(GlyphCode(firstPointGlyph + e.point), symbolPen(e)))
                << name << ": symbol of point " << e.point;
            const int start = e.inner ? innerSymbolRadius + 25 : outerSymbolRadius + 13;
            const VirtualPoint from = wheelPoint(e.displayAngle, start), to = wheelPoint(e.trueAngle, 200);
            EXPECT_TRUE(target.hasLine(from.x, from.y, to.x, to.y)) << name << ": pointer of point " << e.point;
        }
        EXPECT_TRUE(inner) << name << ": the inner layer has a point";

        std::multiset<Line> expected, drawn;
        for (int i = 0; i < c.takingPart; ++i)
            for (int k = 0; k < c.takingPart; ++k) {
                if (i == k) continue;
                const int row = classifyAspect(std::abs(p.entries[i].trueAngle - p.entries[k].trueAngle),
                                               aspectTableOf(state.settings.orbs))
                                    .kind;
                if (row < 1) continue;
                const int type = state.settings.aspectLineTypes[row];
                expected.insert(line(wheelPoint(p.entries[i].displayAngle, aspectCircleRadius),
                                     wheelPoint(p.entries[k].displayAngle, aspectCircleRadius),
                                     c.colour ? aspectLineColour(type) : std::uint32_t(type)));
                rowsDrawn.insert(row);
            }
        // Lines between the aspect ends of two entries, whatever else is drawn.
        std::set<std::pair<int, int>> ends;
        for (int i = 0; i < p.count; ++i) {
            const VirtualPoint e = wheelPoint(p.entries[i].displayAngle, aspectCircleRadius);
            ends.insert({e.x, e.y});
        }
        for (const DrawOp& op : target.all(DrawOp::Line))
            if (ends.count({op.x1, op.y1}) && ends.count({op.x2, op.y2}))
                drawn.insert(line({op.x1, op.y1}, {op.x2, op.y2}, c.colour ? op.colour : std::uint32_t(op.lineType)));
        EXPECT_EQ(drawn, expected) << name;
    }
    EXPECT_EQ(rowsDrawn, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})) << "the chart has every aspect kind";
}

TEST_F(WheelFixture, ExactOppositionAndExactConjunctionAreDrawn) {
    ChartRecord chart = spreadChart();
    chart.points[Sun] = at(chart, 1500);
    chart.points[Moon] = at(chart, 1500 + 18000);
    for (int j = 2; j < pointCount; ++j) chart.points[j] = at(chart, 4400 + 120 * (j % 3));  // one crowd, far away
    state.workChart = chart;
    drawStateWheel(state);
    // Between the ends of the two symbols, wherever the crowd pushed them.
    const WheelPlacement p = placeWheelPoints(chart, false);
    const VirtualPoint a = wheelPoint(p.entries[0].displayAngle, aspectCircleRadius),
                       b = wheelPoint(p.entries[1].displayAngle, aspectCircleRadius);
    int opposition = 0;
    for (const DrawOp& op : aspectLines())
        opposition += (op.x1 == a.x && op.y1 == a.y && op.x2 == b.x && op.y2 == b.y) ||
                      (op.x1 == b.x && op.y1 == b.y && op.x2 == a.x && op.y2 == a.y);
    EXPECT_EQ(opposition, 2);

    // Two points at the very same longitude (separation 0): the exact conjunction,
    // drawn between the two symbols as every other conjunction is.
    chart.points[Moon] = chart.points[Sun];
    state.workChart = chart;
    target.clear();
    drawStateWheel(state);
    const WheelPlacement same = placeWheelPoints(chart, false);
    const VirtualPoint s = wheelPoint(same.entries[0].displayAngle, aspectCircleRadius),
                       m = wheelPoint(same.entries[1].displayAngle, aspectCircleRadius);
    EXPECT_TRUE(target.hasLine(s.x, s.y, m.x, m.y));
}

// A quincunx of the Sun and the Moon is drawn only with the minor aspects chosen,
// dotted, or in the minor aspects' colour; a sextile 8.5° wide only with an extra
// orb of 1° for the Moon.
TEST_F(WheelFixture, MinorAspectsAndTheExtraOrbsDrawTheirLinesWhenChosen) {
    ChartRecord chart = spreadChart();
    for (int j = 2; j < pointCount; ++j) chart.points[j] = at(chart, 4400 + 120 * (j % 3));  // one crowd, far away
    const auto sunMoonLines = [&](std::int32_t moonFromSun) {
        chart.points[Sun] = at(chart, 1500);
        chart.points[Moon] = at(chart, 1500 + moonFromSun);
        state.workChart = chart;
        target.clear();
        drawStateWheel(state);
        const WheelPlacement p = placeWheelPoints(chart, false);
        const VirtualPoint a = wheelPoint(p.entries[0].displayAngle, aspectCircleRadius),
                           b = wheelPoint(p.entries[1].displayAngle, aspectCircleRadius);
        std::vector<DrawOp> found;
        for (const DrawOp& op : aspectLines())
            if ((op.x1 == a.x && op.y1 == a.y && op.x2 == b.x && op.y2 == b.y) ||
                (op.x1 == b.x && op.y1 == b.y && op.x2 == a.x && op.y2 == a.y))
                found.push_back(op);
        return found;
    };
    EXPECT_TRUE(sunMoonLines(15000).empty());
    state.settings.minorAspects = 1;
    state.settings.colourMode = 0;
    auto lines = sunMoonLines(15000);
    ASSERT_EQ(lines.size(), 2u);
    for (const DrawOp& op : lines) EXPECT_EQ(op.lineType, LineDot);
    state.settings.colourMode = 1;
    lines = sunMoonLines(15000);
    ASSERT_EQ(lines.size(), 2u);
    for (const DrawOp& op : lines) EXPECT_EQ(op.colour, minorAspectLineColour);

    EXPECT_TRUE(sunMoonLines(6850).empty());
    state.settings.extraOrbs[Moon] = 100;
    EXPECT_EQ(sunMoonLines(6850).size(), 2u);
    EXPECT_TRUE(sunMoonLines(6851).empty());
}

TEST_F(WheelFixture, ColourModeColoursAspectLinesAndKeepsTheLineType) {
    state.settings.colourMode = 1;
    target.setColour(0x000000);
    target.clear();
    drawStateWheel(state);
    const std::set<std::uint32_t> allowed = {0xD00000, 0x008A00, 0xB05A00, 0x0000FF};
    const auto lines = aspectLines();
    ASSERT_FALSE(lines.empty());
    std::set<std::uint32_t> seen;
    for (const DrawOp& op : lines) {
        EXPECT_TRUE(allowed.count(op.colour)) << std::hex << op.colour;
        EXPECT_EQ(op.lineType, 0);
        seen.insert(op.colour);
    }
    EXPECT_EQ(seen, allowed) << "the spread chart has conjunctions, sextiles, squares and trines";
    for (const DrawOp& op : target.all(DrawOp::SetLineType)) EXPECT_EQ(op.value, LineSolid);
    EXPECT_EQ(target.ops.back().kind, DrawOp::SetColour);
    EXPECT_EQ(target.colour(), 0u) << "the colour is restored";
}

TEST_F(WheelFixture, WithoutColourAspectLinesShowTheirLineTypes) {
    state.settings.colourMode = 0;
    target.setColour(0x123456);
    target.clear();
    drawStateWheel(state);
    for (const DrawOp& op : target.ops) EXPECT_EQ(op.colour, 0x123456u);
    // Each aspect line is drawn in the line type of its row.
    const WheelPlacement p = placeWheelPoints(state.workChart, false);
    std::set<int> types;
    for (int i = 0; i < p.count; ++i)
        for (int k = 0; k < p.count; ++k) {
            if (i == k) continue;
            const int row = classifyAspect(std::abs(p.entries[i].trueAngle - p.entries[k].trueAngle),
                                           aspectTableOf(state.settings.orbs))
                                .kind;
            if (row < 1) continue;
            const VirtualPoint a = wheelPoint(p.entries[i].displayAngle, aspectCircleRadius),
                               b = wheelPoint(p.entries[k].displayAngle, aspectCircleRadius);
            bool found = false;
            for (const DrawOp& op : aspectLines())
                found |= op.x1 == a.x && op.y1 == a.y && op.x2 == b.x && op.y2 == b.y &&
                         op.lineType == state.settings.aspectLineTypes[row];
            EXPECT_TRUE(found) << "entries " << i << ", " << k << " row " << row;
            types.insert(state.settings.aspectLineTypes[row]);
        }
    EXPECT_TRUE(types.count(LineDashDot) && types.count(LineDoubleDot) && types.count(LineLongDash));
    EXPECT_EQ(target.ops.back().kind, DrawOp::SetColour);
    EXPECT_EQ(target.ops[target.ops.size() - 2].kind, DrawOp::SetLineType);
    EXPECT_EQ(target.ops[target.ops.size() - 2].value, LineSolid);
}

TEST_F(WheelFixture, PrinterPageHasThreeMoreCirclesAndThickLinesAfterThem) {
    for (bool printing : {false, true}) {
        state.page.scaleTenths = 20;
        target.clear();
        drawStateWheel(state, {}, printing);
        std::vector<int> radii;
        for (const DrawOp& op : target.all(DrawOp::Circle)) {
            EXPECT_EQ(op.x1, 640) << "centred";
            EXPECT_EQ(op.y1, 520);
            EXPECT_EQ(op.lineWidth, LineWidth::Normal);
            radii.push_back(op.radius);
        }
        std::vector<int> expected = {502, 500, 498, 400, 398, 214, 174};
        if (printing) expected.insert(expected.end(), {504, 402, 212});
        EXPECT_EQ(radii, expected);
        std::size_t lastCircle = 0;
        for (std::size_t i = 0; i < target.ops.size(); ++i)
            if (target.ops[i].kind == DrawOp::Circle) lastCircle = i;
        for (std::size_t i = lastCircle + 1; i < target.ops.size(); ++i) {
            if (target.ops[i].kind != DrawOp::Line) continue;
            if (!printing && target.ops[i].colour == 0x000000) continue;  // the axes, thick on screen too
            ASSERT_EQ(target.ops[i].lineWidth, printing ? LineWidth::Thick : LineWidth::Normal) << i;
        }
    }
}

TEST_F(WheelFixture, HeaderTexts) {
    drawStateWheel(state, {"Anna - Geboortehoroscoop", "5 Mei 1950  14:30  Utrecht"});
    EXPECT_TRUE(glyphAt('A', {1, headingTitleY}));
    EXPECT_TRUE(glyphAt('5', {1, headingDetailsY}));
    EXPECT_TRUE(glyphAt('D', {1, 500}));  // "Dierenriem: Tropisch"
    EXPECT_TRUE(glyphAt('H', {1, 480}));
    // The date and the coordinates stand in the heading only, not again beside the wheel.
    for (const DrawOp& op : target.all(DrawOp::Line)) {
        EXPECT_FALSE(op.y1 < 30 && op.y2 < 30 && (op.x1 < 100 || op.x1 > 570)) << "a corner text at the bottom";
        EXPECT_FALSE(op.y1 > 500 && op.y1 < 530 && op.x1 > 400) << "a date line at the right";
    }
}

TEST(DegreeLabel, DegreeWithinTheSignAndRoundedMinutes) {
    struct Case {
        std::int32_t longitude;
        const char *degrees, *minutes;
    };
    const Case cases[] = {{12345, "3`", "27'"}, {0, "0`", "00'"}, {2999, "29`", "59'"}, {36000 + 1550, "15`", "30'"}};
    for (const Case& c : cases) {
        const DegreeLabel label = degreeLabel(c.longitude);
        EXPECT_EQ(label.degrees, c.degrees) << c.longitude;
        EXPECT_EQ(label.minutes, c.minutes) << c.longitude;
    }
}

// A stellium: Sun to Pluto within 10°, across a cusp, with the Node, Vertex and
// Pars near it. Every symbol and its degree label are drawn; no two of them
// touch, and no cusp line runs through any of them.
TEST_F(WheelFixture, AStelliumIsSpreadClearOfOneAnotherAndOfTheCusps) {
    ChartRecord chart = spreadChart(0);
    for (int j = 0; j < pointCount; ++j) chart.points[j] = at(chart, 8500 + 90 * (j % 13));
    for (bool hypotheticals : {false, true}) {
        state.workChart = chart;
        state.settings.showHypotheticals = hypotheticals;
        target.clear();
        drawStateWheel(state);
        const WheelPlacement p = placeWheelPoints(chart, hypotheticals);
        std::vector<VirtualBox> boxes;
        for (int i = 0; i < p.count; ++i) {
            const VirtualBox symbol = symbolBox(p.entries[i]), label = labelBox(p.entries[i], chart);
            boxes.push_back(symbol), boxes.push_back(label);
            // Strokes inside each box: the symbol and its label were drawn.
            int inSymbol = 0, inLabel = 0;
            for (const DrawOp& op : target.all(DrawOp::Line)) {
                auto in = [&](const VirtualBox& b) {
                    return op.x1 >= b.left && op.x1 <= b.right && op.y1 >= b.bottom && op.y1 <= b.top &&
                           op.x2 >= b.left && op.x2 <= b.right && op.y2 >= b.bottom && op.y2 <= b.top;
                };
                inSymbol += in(symbol), inLabel += in(label);
            }
            EXPECT_GT(inSymbol, 0) << "symbol of point " << p.entries[i].point;
            // Every stroke of both label lines (the degree sign is a ring of 8).
            const DegreeLabel text = degreeLabel(chart.points[p.entries[i].point]);
            int strokes = 0;
            for (char ch : text.degrees + text.minutes) {
                if (ch == degreeSign) strokes += 8;
                const StrokeGlyph& g = strokeFont()[GlyphCode(ch)];
                for (int k = 0; k < g.count; ++k) strokes += g.x(k) >= 128;
            }
            EXPECT_GE(inLabel, strokes) << "label of point " << p.entries[i].point;
        }
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t k = i + 1; k < boxes.size(); ++k) {
                const VirtualBox &a = boxes[i], &b = boxes[k];
                EXPECT_FALSE(a.left <= b.right && b.left <= a.right && a.bottom <= b.top && b.bottom <= a.top)
                    << "boxes " << i << " and " << k << (hypotheticals ? " with hypotheticals" : "");
            }
        // Cusp lines: every line with both ends on a cusp's ray between the circles.
        for (int h = 1; h <= 12; ++h) {
            const double theta = double((chart.cusps[h] - chart.cusps[1] + 36000) % 36000 / 100) * M_PI / 180;
            const double dx = -std::cos(theta), dy = -std::sin(theta);
            for (const DrawOp& op : target.all(DrawOp::Line)) {
                auto onRay = [&](int x, int y) {
                    const double rx = x - 320.0, ry = y - 260.0, r = std::hypot(rx, ry);
                    return r >= 124 && r <= 201 && std::abs(rx * dy - ry * dx) < 1.5 && rx * dx + ry * dy > 0;
                };
                // Cusp lines are drawn in the grid colour, the axes in black.
                if (op.colour != gridColour && op.colour != 0x000000) continue;
                if (!onRay(op.x1, op.y1) || !onRay(op.x2, op.y2)) continue;
                for (int t = 0; t <= 20; ++t) {
                    const double x = op.x1 + (op.x2 - op.x1) * t / 20.0, y = op.y1 + (op.y2 - op.y1) * t / 20.0;
                    for (const VirtualBox& b : boxes)
                        EXPECT_FALSE(x > b.left && x < b.right && y > b.bottom && y < b.top) << "cusp " << h;
                }
            }
        }
    }
}

// The nearest and the farthest distance of a box from the wheel's centre.
std::pair<double, double> radialExtent(const VirtualBox& b) {
    const double nx = std::clamp(320.0, double(b.left), double(b.right)),
                 ny = std::clamp(260.0, double(b.bottom), double(b.top));
    const double farX = std::max(std::abs(b.left - 320.0), std::abs(b.right - 320.0)),
                 farY = std::max(std::abs(b.bottom - 260.0), std::abs(b.top - 260.0));
    return {std::hypot(nx - 320.0, ny - 260.0), std::hypot(farX, farY)};
}

// Charts with houses of 15° to 45° and points anywhere, with stelliums of five and
// of ten planets within 10°, some points retrograde (wider labels): no two of the
// wheel's symbols, point labels, cusp degrees and house numbers touch, none of them
// crosses a circle, and each stays in its own ring.
TEST_F(WheelFixture, NoSymbolOrLabelTouchesAnotherOrACircle) {
    std::uint32_t seed = 12345;
    const auto random = [&seed](int below) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % std::uint32_t(below));
    };
    std::vector<std::pair<std::string, ChartRecord>> charts;
    for (int n = 0; n < 300; ++n) {
        ChartRecord chart = spreadChart(random(36000));
        // Opposite houses of one size, as in the quadrant systems.
        std::int32_t span[6], sum = 0;
        for (std::int32_t& s : span) s = 1500 + random(3000), sum += s;
        for (int h = 2; h <= 12; ++h) chart.cusps[h] = (chart.cusps[h - 1] + span[(h - 2) % 6] * 18000 / sum) % 36000;
        const int stellium = n % 3 == 0 ? 0 : n % 3 == 1 ? 5 : 10;
        const std::int32_t centre = random(36000);
        for (int j = 0; j < pointCount; ++j)
            chart.points[j] = j < stellium ? (centre + random(1000)) % 36000 : random(36000);
        chart.retrogradeMask = random(1 << 10) & ~3;
        charts.push_back({"chart " + std::to_string(n) + " stellium " + std::to_string(stellium), chart});
    }
    for (const auto& [name, chart] : charts)
        for (bool hypotheticals : {false, true}) {
            const WheelPlacement p = placeWheelPoints(chart, hypotheticals);
            const CuspLabels cusps = placeCuspLabels(chart, p);
            struct Placed {
                std::string what;
                VirtualBox box;
                double inner, outer;  // the ring it must stay in
            };
            std::vector<Placed> placed;
            for (int i = 0; i < p.count; ++i) {
                const std::string point = "point " + std::to_string(p.entries[i].point);
                placed.push_back({"symbol of " + point, symbolBox(p.entries[i]), houseRingRadius, 200});
                placed.push_back({"label of " + point, labelBox(p.entries[i], chart), houseRingRadius, 200});
            }
            for (int h = 1; h <= 12; ++h) {
                placed.push_back({"degrees of cusp " + std::to_string(h), cusps.box[h], houseRingRadius, 200});
                placed.push_back({"number of house " + std::to_string(h), houseNumberBox(chart, h), aspectCircleRadius,
                                  houseRingRadius});
            }
            int faults = 0;
            for (std::size_t i = 0; i < placed.size() && faults < 3; ++i) {
                const auto [near, far] = radialExtent(placed[i].box);
                if (near <= placed[i].inner || far >= placed[i].outer) {
                    ADD_FAILURE() << name << (hypotheticals ? " with hypotheticals: " : ": ") << placed[i].what
                                  << " leaves its ring, " << near << " to " << far;
                    ++faults;
                }
                for (std::size_t k = i + 1; k < placed.size(); ++k) {
                    const VirtualBox &a = placed[i].box, &b = placed[k].box;
                    if (a.left <= b.right && b.left <= a.right && a.bottom <= b.top && b.bottom <= a.top) {
                        ADD_FAILURE() << name << (hypotheticals ? " with hypotheticals: " : ": ") << placed[i].what
                                      << " touches " << placed[k].what;
                        ++faults;
                    }
                }
            }
        }
}

TEST_F(WheelFixture, RetrogradePointsShowTheMarkAfterTheirMinutes) {
    ChartRecord chart = spreadChart();
    chart.retrogradeMask = 1 << Mercury | 1 << Pluto;
    state.workChart = chart;
    drawStateWheel(state);
    const WheelPlacement p = placeWheelPoints(chart, false);
    for (int i = 0; i < p.count; ++i) {
        const WheelEntry& e = p.entries[i];
        const DegreeLabel plain = degreeLabel(chart.points[e.point]);
        const bool retrograde = e.point == Mercury || e.point == Pluto;
        const std::string minutes = plain.minutes + (retrograde ? std::string(1, char(retrogradeGlyph)) : "");
        EXPECT_EQ(pointLabel(chart, e.point).minutes, minutes) << "point " << e.point;
        EXPECT_TRUE(drawnInside(minutes, labelBox(e, chart))) << "point " << e.point;
        EXPECT_TRUE(drawnInside(plain.degrees, labelBox(e, chart))) << "point " << e.point;
    }
}

// Under the heading the wheel says which Greenwich time the chart was cast for and
// in which zone; a relationship chart, that both are the mean of the two births; a
// composite chart has no time of its own.
TEST_F(WheelFixture, TheHeadingSaysTheGreenwichTimeAndTheZone) {
    struct Case {
        ChartKind kind;
        std::int16_t localTime, zoneOffset;
        const char* line;  // nullptr: no line
    };
    const Case cases[] = {
        {ChartKind::Natal, 870, -60, "UT 13:30, zone -01:00 = UTC+1"},
        {ChartKind::SolarReturn, 30, -120, "UT 22:30 (vorige dag), zone -02:00 = UTC+2"},
        {ChartKind::Relationship, 870, -60, "Gemiddelde van beide geboortes: UT 13:30, zone -01:00 = UTC+1"},
        {ChartKind::Composite, notSet, notSet, nullptr},
    };
    for (const Case& c : cases) {
        state.workChart.kind = c.kind;
        state.workChart.localTime = c.localTime;
        state.workChart.zoneOffset = c.zoneOffset;
        target.clear();
        drawStateWheel(state);
        std::vector<std::string> lines;
        for (const auto& [pen, text] : target.texts)
            if (pen.second == headingTimeY) lines.push_back(text);
        EXPECT_EQ(lines, c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{}) << int(c.kind);
    }
}

TEST_F(WheelFixture, TheAxesAreHeavierThanTheOtherCusps) {
    state.workChart = spreadChart(12345);
    drawStateWheel(state);
    for (int h = 1; h <= 12; ++h) {
        const std::int32_t a = (h - 1) * 3000;
        const bool axis = h == 1 || h == 4 || h == 7 || h == 10;
        // Through the outer ring: only the axes.
        const VirtualPoint p = wheelPoint(a, 251), q = wheelPoint(a, 259);
        EXPECT_EQ(target.hasLine(p.x, p.y, q.x, q.y), axis) << "cusp " << h;
        for (const DrawOp& op : target.all(DrawOp::Line)) {
            const VirtualPoint from = wheelPoint(a, 200);
            if (op.x1 != from.x || op.y1 != from.y) continue;
            EXPECT_EQ(op.lineWidth, axis ? LineWidth::Thick : LineWidth::Normal) << "cusp " << h;
            EXPECT_EQ(op.colour == 0x000000, axis) << "cusp " << h;
        }
    }
}

// Aspect lines must read on the grey screen and on white paper: a contrast of at
// least 3 to 1 against either (the old yellow trine had 1.1).
TEST(AspectLineColours, ReadOnScreenAndOnPaper) {
    auto luminance = [](std::uint32_t rgb) {
        auto channel = [](int v) {
            const double c = v / 255.0;
            return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(rgb >> 16 & 0xFF) + 0.7152 * channel(rgb >> 8 & 0xFF) + 0.0722 * channel(rgb & 0xFF);
    };
    AppState state;
    initialiseState(state);
    for (int type = 0; type <= 7; ++type)
        for (std::uint32_t background : {0xFFFFFFu, state.screenBackground}) {
            const double contrast = (luminance(background) + 0.05) / (luminance(aspectLineColour(type)) + 0.05);
            EXPECT_GE(contrast, 3.0) << "line type " << type << " on " << std::hex << background;
        }
}

TEST_F(WheelFixture, ADamagedHouseSystemWordShowsNoName) {
    state.workChart.houseSystem = 11;
    drawStateWheel(state);  // no read beyond the nine names
    EXPECT_TRUE(glyphAt('H', {1, 480}));
}

// The header names the zodiac the positions were computed in: any of bits 8-14
// set is sidereal, so a word of 512 + 8 reads like 256 + 8 and not like 8.
TEST_F(WheelFixture, AnySiderealBitNamesTheSiderealZodiac) {
    auto lines = [this](std::int32_t word) {
        target.ops.clear();
        state.workChart.houseSystem = word;
        drawStateWheel(state);
        return target.all(DrawOp::Line);
    };
    const auto tropical = lines(8), sidereal = lines(256 + 8), highBit = lines(512 + 8);
    auto same = [](const std::vector<DrawOp>& a, const std::vector<DrawOp>& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i].x1 != b[i].x1 || a[i].y1 != b[i].y1 || a[i].x2 != b[i].x2 || a[i].y2 != b[i].y2) return false;
        return true;
    };
    EXPECT_FALSE(same(tropical, sidereal));
    EXPECT_TRUE(same(highBit, sidereal));
}

}  // namespace
}  // namespace velmaroon
