// The transit list and the transit graph: the transits they take from the search,
// the period of each page, the filters, and where they draw what they show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/transit_views.h"
#include "aspects/symbols.h"
#include "base/draw_target.h"
#include "engine/chart.h"
#include "engine/chart_record.h"
#include "graphics/draw_surface.h"
#include "graphics/stroke_font.h"
#include "support/recording_target.h"
#include "text/text_forms.h"
#include "transits/transit_search.h"

namespace velmaroon {
namespace {

ChartRecord anna() {
    ChartRecord chart;
    chart.name = "Anna";
    chart.day = 12, chart.month = 5, chart.year = 1950, chart.localTime = 870;
    chart.latitude = 3125, chart.longitude = -307, chart.zoneOffset = -60;
    computeChart(chart);
    chart.status = validStatus;
    return chart;
}

TransitViewOptions from(int day, int month, int year, int page = 0) {
    TransitViewOptions o;
    o.start = {day, month, year};
    o.page = page;
    o.clock = {"Europe/Amsterdam", -60};
    return o;
}

bool sameDate(const TransitDate& a, const TransitDate& b) {
    return a.day == b.day && a.month == b.month && a.year == b.year;
}

// Each page of the list is the month after the one before it, from the start
// day; the graph's twelve months begin at the same place.
TEST(TransitViews, PagesRunAMonthAtATimeFromTheStartDay) {
    struct Case {
        TransitDate start;
        int page;
        TransitDate listFrom, listTo, graphTo;
    } cases[] = {
        {{5, 1, 2027}, 0, {5, 1, 2027}, {4, 2, 2027}, {4, 1, 2028}},
        {{5, 1, 2027}, 1, {5, 2, 2027}, {4, 3, 2027}, {4, 2, 2028}},
        {{31, 1, 2028}, 1, {29, 2, 2028}, {30, 3, 2028}, {27, 2, 2029}},  // a month without the day: its last
        {{15, 12, 2026}, -1, {15, 11, 2026}, {14, 12, 2026}, {14, 11, 2027}},
        {{1, 3, 2027}, 0, {1, 3, 2027}, {31, 3, 2027}, {29, 2, 2028}},
    };
    for (const Case& c : cases) {
        TransitViewOptions o = from(c.start.day, c.start.month, c.start.year, c.page);
        const TransitPeriod list = transitListPeriod(o), graph = transitGraphPeriod(o);
        EXPECT_TRUE(sameDate(list.from, c.listFrom)) << c.start.day << "-" << c.start.month << " page " << c.page;
        EXPECT_TRUE(sameDate(list.to, c.listTo)) << list.to.day << "-" << list.to.month << "-" << list.to.year;
        EXPECT_TRUE(sameDate(graph.from, c.listFrom));
        EXPECT_TRUE(sameDate(graph.to, c.graphTo)) << graph.to.day << "-" << graph.to.month << "-" << graph.to.year;
    }
}

// The list of a page holds the transits of its month only, sorted by date, and
// the next page goes on where it ended; the filters keep the chosen bodies and
// aspects and no others.
TEST(TransitViews, TheListIsSortedFilteredAndPagedByMonth) {
    const ChartRecord natal = anna();
    TransitMemo memo;
    const TransitViewOptions first = from(5, 1, 2027, 0), second = from(5, 1, 2027, 1);
    const TransitResult a = memo.resultFor(natal, first, transitListPeriod(first));
    const TransitResult b = memo.resultFor(natal, second, transitListPeriod(second));
    ASSERT_GT(a.transits.size(), 10u);
    ASSERT_GT(b.transits.size(), 10u);
    const double aBegin = transitDayStart(first.clock, transitListPeriod(first).from);
    const double bBegin = transitDayStart(first.clock, transitListPeriod(second).from);
    for (const Transit& t : a.transits) {
        EXPECT_GE(t.exact.julianDay, aBegin);
        EXPECT_LT(t.exact.julianDay, bBegin);
        EXPECT_NE(t.body, Moon);  // not asked for by default
    }
    EXPECT_GE(b.transits.front().exact.julianDay, bBegin);
    for (const TransitResult* r : {&a, &b})
        EXPECT_TRUE(std::is_sorted(r->transits.begin(), r->transits.end(), [](const Transit& x, const Transit& y) {
            return x.exact.julianDay < y.exact.julianDay;
        }));
    // The lines are the transits in the same order.
    const std::vector<TransitLine> lines = transitLines(a, natal, first.clock, dutchMonthNames());
    ASSERT_EQ(lines.size(), a.transits.size());
    const Transit& t0 = a.transits.front();
    EXPECT_EQ(lines.front().date, std::to_string(t0.exact.day) + " Jan 2027");
    EXPECT_EQ(lines.front().pass, std::to_string(t0.pass) + " van " + std::to_string(t0.passes));

    // Only Saturn and Jupiter, only squares.
    TransitViewOptions filtered = from(1, 1, 2027);
    filtered.bodies = transitBodyBit(5) | transitBodyBit(6);
    filtered.aspects = 1u << 2;
    const TransitResult f = memo.resultFor(natal, filtered, transitGraphPeriod(filtered));
    ASSERT_FALSE(f.transits.empty());
    for (const Transit& t : f.transits) {
        EXPECT_TRUE(t.body == Jupiter || t.body == Saturn) << t.body;
        EXPECT_EQ(t.aspect, 90);
    }
    // Nothing chosen: nothing is searched and the list says so.
    TransitViewOptions none = from(1, 1, 2027);
    none.aspects = 0;
    EXPECT_TRUE(memo.resultFor(natal, none, transitListPeriod(none)).transits.empty());
}

// With the minor aspects of the options the views search them too and show each
// with its own symbol; without them only the chosen major aspects are found.
TEST(TransitViews, TheMinorAspectsOfTheOptionsAreSearchedAndShownWithTheirSymbols) {
    const ChartRecord natal = anna();
    TransitViewOptions plain = from(1, 1, 2027);
    TransitViewOptions minor = plain;
    minor.minorAspects = true;
    TransitMemo memo;
    const TransitResult without = memo.resultFor(natal, plain, transitGraphPeriod(plain));
    for (const Transit& t : without.transits)
        EXPECT_TRUE(t.aspect == 0 || t.aspect == 60 || t.aspect == 90 || t.aspect == 120 || t.aspect == 180)
            << t.aspect;
    const TransitResult with = memo.resultFor(natal, minor, transitGraphPeriod(minor));
    ASSERT_GT(with.transits.size(), without.transits.size());
    int seen[minorAspectCount] = {};
    for (const Transit& t : with.transits)
        for (int m = 0; m < minorAspectCount; ++m)
            if (std::abs(t.aspect - minorAspectAngles[m] / 100.0) < 1e-9) {
                ++seen[m];
                const std::string text = transitAspectText(t, natalLongitudeOf(natal, t.natalPoint));
                EXPECT_EQ(text, std::string(1, static_cast<char>(aspectGlyph(firstMinorKind + m)))) << t.aspect;
            }
    for (int m = 0; m < minorAspectCount; ++m) EXPECT_GT(seen[m], 0) << "minor aspect " << m;
}

// A retrograde pass is marked with the retrograde sign after the body, and its
// pass of the loop is named: "2 van 3".
TEST(TransitViews, ARetrogradePassShowsItsMarkAndItsNumber) {
    const ChartRecord natal = anna();
    TransitResult found;
    Transit t;
    t.body = Jupiter, t.aspect = 90, t.natalPoint = Sun;
    t.target = std::fmod(natal.points[Sun] / 100.0 + 90.0, 360.0);
    t.retrograde = true, t.pass = 2, t.passes = 3;
    t.exact = transitMoment({"Europe/Amsterdam", -60}, 2461426.0);
    t.orbFrom = t.exact.julianDay - 10, t.orbTo = t.exact.julianDay + 10;
    found.transits.push_back(t);
    const std::vector<TransitLine> lines = transitLines(found, natal, {"Europe/Amsterdam", -60}, dutchMonthNames());
    ASSERT_EQ(lines.size(), 1u);
    const std::string want = std::string(1, char(pointGlyph(Jupiter))) + char(retrogradeGlyph) + " " +
                             char(aspectGlyph(OutgoingSquare)) + " " + char(pointGlyph(Sun));
    EXPECT_EQ(lines[0].transit, want);
    EXPECT_EQ(lines[0].pass, "2 van 3");
    found.transits[0].retrograde = false;
    EXPECT_EQ(
        transitLines(found, natal, {"Europe/Amsterdam", -60}, dutchMonthNames())[0].transit.find(char(retrogradeGlyph)),
        std::string::npos);
}

// Each bar of the graph runs from entering the orb to leaving it, with a mark at
// each exact moment; the passes of one loop within one stretch share a bar, and
// the bars of a body stand together.
TEST(TransitViews, TheGraphsBarsSpanTheOrbWithTheExactMomentsMarked) {
    const ChartRecord natal = anna();
    TransitViewOptions o = from(1, 1, 2027);
    TransitMemo memo;
    const TransitResult found = memo.resultFor(natal, o, transitGraphPeriod(o));
    const std::vector<TransitBar> bars = transitBars(found);
    ASSERT_FALSE(bars.empty());
    std::size_t exacts = 0;
    for (const TransitBar& bar : bars) {
        exacts += bar.exacts.size();
        for (double e : bar.exacts) {
            EXPECT_GE(e, bar.from);
            EXPECT_LE(e, bar.to);
        }
    }
    EXPECT_EQ(exacts, found.transits.size());
    // Each transit stands on the bar of its own orb stretch.
    for (const Transit& t : found.transits)
        EXPECT_TRUE(std::any_of(bars.begin(), bars.end(),
                                [&](const TransitBar& bar) {
                                    return bar.body == t.body && bar.natalPoint == t.natalPoint &&
                                           bar.from == t.orbFrom && bar.to == t.orbTo &&
                                           std::find(bar.exacts.begin(), bar.exacts.end(), t.exact.julianDay) !=
                                               bar.exacts.end();
                                }))
            << t.body << " to " << t.natalPoint;
    for (std::size_t i = 1; i < bars.size(); ++i) {  // grouped: a body does not come back after another
        if (bars[i].body == bars[i - 1].body) continue;
        for (std::size_t k = i; k < bars.size(); ++k) EXPECT_NE(bars[k].body, bars[i - 1].body);
    }

    // Drawn: a box from the x of entering the orb to the x of leaving it.
    RecordingTarget target;
    DrawContext draw;
    draw.target = &target;
    draw.page.scaleTenths = 10;
    draw.page.toolbarWidth = 0;
    drawTransitGraph(draw, natal, found, o, {}, dutchMonthNames());
    const double begin = transitDayStart(o.clock, transitGraphPeriod(o).from);
    const double end = transitDayStart(o.clock, addMonths(o.start, 12));
    const auto boxes = target.all(DrawOp::Box);
    for (const TransitBar& bar : bars) {
        const int x0 = graphX(bar.from, begin, end), x1 = std::max(graphX(bar.to, begin, end), x0 + 1);
        const bool drawn = std::any_of(boxes.begin(), boxes.end(),
                                       [&](const DrawOp& b) { return b.x1 == x0 && b.x2 == x1 && b.filled; });
        EXPECT_TRUE(drawn) << bar.body << " to " << bar.natalPoint << " from " << x0 << " to " << x1;
    }
}

}  // namespace
}  // namespace velmaroon
