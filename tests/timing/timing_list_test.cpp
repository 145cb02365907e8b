// The timing list on a recording target: header and method, the directions with
// their dates and the exclusive window, the point set, the solar return of the
// year, twelve lunar returns and the solar-return chart left in the record.
#include "timing/timing_list.h"

#include "atlas/zone_offset.h"
#include "view_inputs/view_inputs.h"
#include "analysis/timing_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "aspects/symbols.h"
#include "analysis/view_recorder.h"
#include "text/text_forms.h"
#include "engine/calendar.h"
#include "engine/chart.h"
#include "timing/calendar_date.h"
#include "timing/directions.h"
#include "timing_fixture.h"
#include "engine/chart_record.h"
#include "graphics/draw_surface.h"
#include "state/app_state.h"

namespace velmaroon {
namespace {

// A date moved by a number of days.
ChartRecord dateAfter(int day, int month, int year, int days) {
    ChartRecord date;
    calendarDate(dayNumber(day, month, year) + days, date);
    return date;
}

std::string dateText(const AppState& state, const ChartRecord& date) {
    return formatDate(date.day, date.month, date.year, state.monthNames).str();
}

std::string direction(int aspectRow, int directed, int natal) {
    return glyph(aspectGlyph(aspectRow)) + " - " + glyph(pointGlyph(directed)) + "/" + glyph(pointGlyph(natal));
}

// Every place the pen can give an entry, in list order.
std::vector<VirtualPoint> penPlaces() {
    std::vector<VirtualPoint> places;
    for (int y = 460; y > -2000; y -= 20)
        for (int x : {10, 360}) places.push_back({x, y});
    return places;
}

// The first pen place at which the text (or a text beginning with it) was drawn.
int placeOf(const ViewRecorder& view, const std::string& text) {
    const std::vector<VirtualPoint> places = penPlaces();
    for (std::size_t i = 0; i < places.size(); ++i)
        if (view.drewText(places[i].x, places[i].y, text)) return int(i);
    return -1;
}

// Born 1 January 1960 at noon in Amsterdam, listed 60 years of 365.25 days later
// with one degree a year: the Sun is moved to 10.00° and the Moon to the given
// longitude; every other point stands at 200.00°, out of aspect with both.
struct SixtyYears {
    ViewRecorder view;
    ChartRecord natal = testing::natalChart("Anna", 1, 1, 1960, 720, -60);
    ChartRecord start = dateAfter(1, 1, 1960, 21915);

    explicit SixtyYears(std::int32_t moon, int method = 1, bool minorAspects = false) {
        for (int j = 0; j < pointCount; ++j) natal.points[j] = 20000;
        natal.points[Sun] = 1000;
        natal.points[Moon] = moon;
        view.state.settings.solarArcMethod = static_cast<std::int16_t>(method);
        view.state.settings.minorAspects = minorAspects ? 1 : 0;
        view.state.timing.from.day = start.day;
        view.state.timing.from.month = start.month;
        view.state.timing.from.year = start.year;
        view.state.timing.place.place = "Utrecht";
        view.state.timing.place.latitude = 3125;   // 52°05' N
        view.state.timing.place.longitude = -307;  // 5°07' E
        view.state.timing.place.zoneOffset = -60;
        chart = natal;
        drawTimingList(drawContextOf(view.state), computeTimingList(chart, timingListOptionsOf(view.state)),
                       view.state.monthNames);
    }
    ChartRecord chart;
};

TEST(TimingList, HeaderAndMethodStandAtTheirPlaces) {
    SixtyYears list(7050);
    // The start date as entered, not the day after it from whose midnight on the
    // directions are reckoned.
    EXPECT_TRUE(list.view.drewText(5, 500, "Zon Arc routine vanaf     " + dateText(list.view.state, list.start)));
    EXPECT_TRUE(list.view.drewText(400, 500, "05'07 OL 52'05 NB"));
    EXPECT_TRUE(list.view.drewText(5, 480, "Graad voor een jaar"));
    EXPECT_TRUE(list.view.drewText(200, 480, "Boog 60.00 graden"));

    SixtyYears naibod(7050, 2);
    EXPECT_TRUE(naibod.view.drewText(5, 480, "Naibod methode"));
    EXPECT_TRUE(naibod.view.drewText(200, 480, "Boog 59.14 graden"));
}

TEST(TimingList, DirectionsAreDatedAndBoundedByTheWindow) {
    // The directed Sun (70.00°) is exactly sextile the natal Sun: listed first,
    // with the day after the start date. Half a degree short of the Moon (row 11,
    // shown as the conjunction) it is listed second, 184 days after the start.
    SixtyYears list(7050);
    const AppState& s = list.view.state;
    const ChartRecord& start = list.start;
    EXPECT_TRUE(list.view.drewText(
        10, 460,
        direction(OutgoingSextile, Sun, Sun) + "  " + dateText(s, dateAfter(start.day, start.month, start.year, 1))));
    EXPECT_TRUE(list.view.drewText(
        360, 460,
        direction(Conjunction, Sun, Moon) + "  " + dateText(s, dateAfter(start.day, start.month, start.year, 184))));

    // 0.99° short: 0.99 years of 365 days, 361 days after the day after the
    // start; 1.00° short lies on the window, which is exclusive.
    SixtyYears near(7099);
    EXPECT_TRUE(near.view.drewText(
        360, 460,
        direction(Conjunction, Sun, Moon) + "  " + dateText(s, dateAfter(start.day, start.month, start.year, 362))));
    SixtyYears far(7100);
    EXPECT_EQ(placeOf(far.view, direction(Conjunction, Sun, Moon)), -1);
    // Past the exact aspect (the directed Sun beyond the Moon) nothing is listed.
    SixtyYears past(6990);
    EXPECT_EQ(placeOf(past.view, direction(Conjunction, Sun, Moon)), -1);
}

// With the minor aspects chosen, the directed Sun (70.00°) half a degree short of
// its quintile to the Moon at 358.50° is listed as that quintile, 184 days after
// the start; without them nothing of the Sun and the Moon is listed.
TEST(TimingList, MinorAspectsAreListedWhenChosen) {
    const std::string quintile = direction(firstMinorKind + Quintile, Sun, Moon);
    SixtyYears minor(35850, DegreeForAYear, true);
    const ChartRecord& start = minor.start;
    EXPECT_TRUE(minor.view.drewText(
        360, 460, quintile + "  " + dateText(minor.view.state, dateAfter(start.day, start.month, start.year, 184))));
    SixtyYears plain(35850, DegreeForAYear, false);
    EXPECT_EQ(placeOf(plain.view, quintile), -1);
    EXPECT_EQ(placeOf(plain.view, glyph(aspectGlyph(firstMinorKind + Quintile))), -1);
}

// Each direction method dates its entries by its own arc of a year: the directed
// Sun 0.86° short of the Moon reaches it after 0.86° divided by that arc of years
// of 365 days, counted from the day after the start date.
TEST(TimingList, EachDirectionMethodDatesItsEntriesByItsArcOfAYear) {
    const ChartRecord start = dateAfter(1, 1, 1960, 21915);
    for (int method : {DayForAYear, DegreeForAYear, Naibod}) {
        const DirectionArc arc = directionArc(1, 1, 1960, start.day, start.month, start.year, method);
        const std::int32_t directedSun = std::int32_t(std::lround(1000 + arc.arc * 100));
        SixtyYears list(directedSun + 86, method);
        const long double days = 0.86L / arc.increase * 365.0L;
        const ChartRecord date = dateAfter(start.day, start.month, start.year, 1 + int(std::floor(days + 0.5L)));
        EXPECT_GE(placeOf(list.view, direction(Conjunction, Sun, Moon) + "  " + dateText(list.view.state, date)), 0)
            << directionMethodCaption(method) << ": " << double(days) << " days";
    }
}

TEST(TimingList, HypotheticalPointsTakePartOnlyWhenShown) {
    for (int shown : {0, 1}) {
        ViewRecorder view;
        ChartRecord chart = testing::natalChart("Anna", 1, 1, 1960, 720, -60);
        for (int j = 0; j < pointCount; ++j) chart.points[j] = 20000;
        chart.points[Sun] = 1000;
        chart.points[Persephone] = 7050;  // where the directed Sun is heading
        chart.points[Pars] = 7050;
        const ChartRecord start = dateAfter(1, 1, 1960, 21915);
        view.state.settings.solarArcMethod = 1;
        view.state.settings.showHypotheticals = static_cast<std::int16_t>(shown);
        view.state.timing.from.day = start.day, view.state.timing.from.month = start.month;
        view.state.timing.from.year = start.year;
        drawTimingList(drawContextOf(view.state), computeTimingList(chart, timingListOptionsOf(view.state)),
                       view.state.monthNames);
        EXPECT_EQ(placeOf(view, direction(Conjunction, Sun, Persephone)) >= 0, shown == 1) << shown;
        EXPECT_GE(placeOf(view, direction(Conjunction, Sun, Pars)), 0) << shown;
        EXPECT_EQ(timingPoints(shown == 1).count, shown ? 19 : 16);
    }
}

TEST(TimingList, SolarReturnOfTheFirstBirthdayOnOrAfterTheStart) {
    struct Case {
        int startDay;
        int returnYear;
    } cases[] = {{6, 2021}, {5, 2020}};
    for (const Case& c : cases) {
        for (int precessed : {0, 1}) {
            ViewRecorder view;
            view.state.timing.from.day = static_cast<std::int16_t>(c.startDay);
            view.state.timing.from.month = 3;
            view.state.timing.from.year = 2020;
            view.state.settings.precessedReturns = static_cast<std::int16_t>(precessed);
            view.state.timing.place.place = "Utrecht";
            view.state.timing.place.latitude = 3125, view.state.timing.place.longitude = -307,
            view.state.timing.place.zoneOffset = -60;
            const ChartRecord natal = testing::natalChart("Anna", 5, 3, 1970, 600, -60);
            view.state.windowTitle = "Velmaroon van Anna";
            drawTimingList(drawContextOf(view.state), computeTimingList(natal, timingListOptionsOf(view.state)),
                           view.state.monthNames);
            EXPECT_EQ(view.state.windowTitle.str(), "Velmaroon van Anna");  // a drawing changes nothing
            ChartRecord chart = natal;
            chart = timingListChart(chart, timingListOptionsOf(view.state));
            const std::string prefix = precessed ? "Precessed " : "";
            const std::string name = prefix + "Zon return in " + std::to_string(c.returnYear) + " voor Anna";
            // The chart for the other views is the return the list shows.
            EXPECT_GE(placeOf(view, prefix + "Zon return in " + std::to_string(c.returnYear) + " op : " +
                                        formatDate(chart.day, chart.month, chart.year, view.state.monthNames).str() +
                                        " " + formatClockTime(chart.localTime).str()),
                      0);
            // The record is now the computed solar-return chart for the dialog's place.
            EXPECT_EQ(chart.name.str(), name);
            EXPECT_EQ(chart.kind, ChartKind::SolarReturn) << "headed as a return, not as a natal chart";
            EXPECT_EQ(chart.place.str(), "Utrecht");
            EXPECT_EQ(chart.latitude, 3125);
            EXPECT_EQ(chart.status, validStatus);
            EXPECT_EQ(chart.year, c.returnYear);
            EXPECT_NE(chart.points[Moon], natal.points[Moon]);
            // The return's Sun stands on the natal Sun (precessed: ahead of it).
            const int drift = precessed ? 50 * 50 / 36 + 30 : 2;
            EXPECT_NEAR(chart.points[Sun], natal.points[Sun], drift) << c.startDay;
        }
    }
}

// With the zone of the list's place the returns are told in the legal time of
// their moments: an hour later in summer time, as they were in winter; the chart
// the list leaves is told the same way.
TEST(TimingList, ReturnsInTheLegalTimeOfTheirMoments) {
    const ChartRecord natal = testing::natalChart("Anna", 12, 5, 1950, 870, -60);
    TimingListOptions fixed;
    fixed.from = {25, 12, 2026};
    fixed.place = {"Utrecht", 3125, -307, -60, ""};
    TimingListOptions legal = fixed;
    legal.place.zone = "Europe/Amsterdam";
    const TimingList winterTime = computeTimingList(natal, fixed);
    const TimingList legalTime = computeTimingList(natal, legal);
    const auto minutes = [](const TimingMoment& m) {
        return (dayNumber(m.day, m.month, m.year) * 1440.0) + m.localTime;
    };
    EXPECT_EQ(minutes(legalTime.solarReturn) - minutes(winterTime.solarReturn), 60) << "12 May: summer time";
    int summer = 0;
    for (int i = 0; i < 12; ++i) {
        const TimingMoment& m = legalTime.lunarReturns[i];
        const bool inSummer = zoneOffsetAtGreenwich("Europe/Amsterdam", m.day, m.month, m.year, 0).summerTime;
        const double shift = minutes(m) - minutes(winterTime.lunarReturns[i]);
        EXPECT_TRUE(shift == 0 || shift == 60) << i;
        summer += shift == 60;
        if (m.day > 1 && m.day < 28) {
            EXPECT_EQ(shift == 60, inSummer) << i;
        }
    }
    EXPECT_GE(summer, 5);
    EXPECT_LE(summer, 8);
    const ChartRecord left = timingListChart(natal, legal);
    EXPECT_EQ(left.zoneOffset, -120);
    EXPECT_EQ(left.localTime, legalTime.solarReturn.localTime);
    EXPECT_EQ(left.points[Moon], timingListChart(natal, fixed).points[Moon]) << "the same moment";
}

TEST(TimingList, TwelveLunarReturnsInSixRowsAboutAMonthApart) {
    ViewRecorder view;
    view.state.timing.from.day = 1, view.state.timing.from.month = 3, view.state.timing.from.year = 2020;
    view.state.timing.place.place = "Amsterdam";
    view.state.timing.place.latitude = 3142, view.state.timing.place.longitude = -294,
    view.state.timing.place.zoneOffset = -60;
    ChartRecord chart = testing::natalChart("Anna", 5, 3, 1970, 600, -60);
    drawTimingList(drawContextOf(view.state), computeTimingList(chart, timingListOptionsOf(view.state)),
                   view.state.monthNames);

    const int header = placeOf(view, "Maan return vanaf 1 Maart 2020 op : ");
    ASSERT_GE(header, 0);
    ASSERT_EQ(header % 2, 0);  // at x = 10
    const std::vector<VirtualPoint> places = penPlaces();
    double previous = dayNumber(1, 3, 2020) - 1;
    double first = 0;
    for (int i = 0; i < 12; ++i) {
        const VirtualPoint at = places[header + 2 + i];  // the line after the header, two a line
        EXPECT_EQ(at.x, i % 2 == 0 ? 10 : 360);
        int found = -1;
        for (int d = 0; d < 40 && found < 0; ++d) {
            ChartRecord date;
            calendarDate(previous + d, date);
            if (view.drewText(at.x, at.y, dateText(view.state, date) + " ")) found = d;
        }
        ASSERT_GE(found, 0) << "return " << i;
        if (i > 0) {
            EXPECT_GE(found, 26) << "return " << i;
            EXPECT_LE(found, 29) << "return " << i;
        }
        previous += found;
        if (i == 0) first = previous;
    }
    // Eleven lunar months of 27.32 days (the Moon's return to a longitude): 300.5 days.
    EXPECT_NEAR(double(previous - first), 300.5, 1.5);
    // Nothing follows the twelfth return.
    const VirtualPoint after = places[header + 2 + 12];
    EXPECT_EQ(view.linesIn(0, after.y - 5, 720, after.y + 19), 0);
}

TEST(TimingList, RepeatedDrawingsOfTheNatalChartAreAlike) {
    ViewRecorder first, second;
    for (ViewRecorder* view : {&first, &second}) {
        view->state.timing.from.day = 1, view->state.timing.from.month = 3, view->state.timing.from.year = 2020;
        ChartRecord chart = testing::natalChart("Anna", 5, 3, 1970, 600, -60);
        drawTimingList(drawContextOf(view->state), computeTimingList(chart, timingListOptionsOf(view->state)),
                       view->state.monthNames);
    }
    ASSERT_EQ(first.target.ops.size(), second.target.ops.size());
    for (std::size_t i = 0; i < first.target.ops.size(); ++i) {
        const DrawOp &a = first.target.ops[i], &b = second.target.ops[i];
        ASSERT_TRUE(a.kind == b.kind && a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2) << i;
    }
}

}  // namespace
}  // namespace velmaroon
