#include "timing/progressions.h"

#include "text/text_forms.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/calendar.h"
#include "timing/directions.h"
#include "timing/timing_fixture.h"
#include "base/strings.h"
#include "engine/chart_record.h"
#include "timing/timing_start.h"

namespace velmaroon {
namespace {

using testing::natalChart;
using testing::startOn;

const String (&months)[12] = dutchMonthNames();

TEST(ProgressChartTest, ThirtyYearsAreThirtyDays) {
    const ChartRecord natal = natalChart("Anna", 1, 1, 2000, 720, 0);
    const TimedChart timed = progressedChart(natal, startOn(1, 1, 2030), ProgressionOptions{}, months);
    EXPECT_TRUE(timed.fits);
    const ChartRecord& chart = timed.chart;
    EXPECT_EQ(chart.kind, ChartKind::Progressed);
    EXPECT_EQ(chart.day, 31);
    EXPECT_EQ(chart.month, 1);
    EXPECT_EQ(chart.year, 2000);
    EXPECT_EQ(chart.localTime, 720);
    EXPECT_EQ(chart.name, String("Progressed op 1 Januari 2030 voor Anna"));
    EXPECT_EQ(chart.status, validStatus);

    // Computed for the birth place, as the natal chart of that moment would be:
    // its planets always, its angles and cusps when the literal moment is chosen.
    ChartRecord expected = natalChart("", 31, 1, 2000, 720, 0);
    EXPECT_EQ(chart.place, String("Amsterdam"));
    EXPECT_EQ(chart.latitude, expected.latitude);
    EXPECT_EQ(chart.longitude, expected.longitude);
    for (int j = Sun; j < Ascendant; ++j) EXPECT_EQ(chart.points[j], expected.points[j]) << j;
    EXPECT_EQ(chart.points[MeanNode], expected.points[MeanNode]);

    const TimedChart literalTimed = progressedChart(natal, startOn(1, 1, 2030), ProgressionOptions{0, 1}, months);
    EXPECT_TRUE(literalTimed.fits);
    const ChartRecord& literal = literalTimed.chart;
    for (int j = 0; j < pointCount; ++j) EXPECT_EQ(literal.points[j], expected.points[j]) << j;
    for (int k = 1; k <= 12; ++k) EXPECT_EQ(literal.cusps[k], expected.cusps[k]) << k;
}

// Hundredths of a degree from a to b, forward, -18000..18000.
int ahead(std::int32_t a, std::int32_t b) {
    int d = (b - a) % 36000;
    if (d > 18000) d -= 36000;
    if (d <= -18000) d += 36000;
    return d;
}

// The progressed MC is the natal MC moved on by the arc of the chosen direction
// method, not the MC of the progressed moment (which turns once round the zodiac
// in a year of life).
TEST(ProgressChartTest, TheMidheavenMovesOnByTheDirectionArc) {
    const ChartRecord natal = natalChart("Anna", 1, 1, 2000, 720, 0);
    for (int method : {0, 1, 2}) {
        int previous = 0;
        for (int month : {1, 4, 7}) {
            const TimedChart timed =
                progressedChart(natal, startOn(1, month, 2030), ProgressionOptions{method, 0}, months);
            ASSERT_TRUE(timed.fits);
            const ChartRecord& chart = timed.chart;
            const long double years =
                (dayNumber(1, month, 2030) - dayNumber(1, 1, 2000) - 0.5L) / 365.25L;  // from 12:00 Greenwich
            const long double expected = method == 1   ? years * 100
                                         : method == 2 ? years * 98.564722L
                                                       : ahead(natal.points[Sun], chart.points[Sun]);
            const int moved = ahead(natal.points[Midheaven], chart.points[Midheaven]);
            EXPECT_NEAR(moved, expected, 2) << "method " << method << ", month " << month;
            EXPECT_EQ(chart.cusps[10], chart.points[Midheaven]) << method;
            EXPECT_EQ(chart.cusps[1], chart.points[Ascendant]) << method;
            // Half a year of life moves the MC by about half a degree.
            if (month != 1) {
                EXPECT_NEAR(moved - previous, 25, 3) << "method " << method << ", month " << month;
            }
            previous = moved;
        }
    }
}

// The angles and cusps are those of the birth place at the moment the directed
// MC culminated there: found here by casting the natal chart minute by minute.
TEST(ProgressChartTest, AnglesAndCuspsAreCastFromTheDirectedMidheaven) {
    for (std::int32_t houseSystem : {std::int32_t{Placidus}, std::int32_t{Regiomontanus}, std::int32_t{0x100 | Koch}}) {
        ChartRecord natal = natalChart("Anna", 1, 1, 2000, 720, 0);
        natal.houseSystem = houseSystem;
        computeChart(natal);
        const TimedChart timed =
            progressedChart(natal, startOn(1, 7, 2030), ProgressionOptions{DegreeForAYear, 0}, months);
        ASSERT_TRUE(timed.fits);
        const ChartRecord& chart = timed.chart;

        ChartRecord best = natal;
        int bestMiss = 36000;
        for (int minute = 0; minute < 1440; ++minute) {
            ChartRecord probe = natal;
            probe.localTime = static_cast<std::int16_t>(minute);
            computeChart(probe);
            const int miss = std::abs(ahead(probe.points[Midheaven], chart.points[Midheaven]));
            if (miss < bestMiss) bestMiss = miss, best = probe;
        }
        ASSERT_LT(bestMiss, 30) << houseSystem;
        for (int j : {Ascendant, EastPoint, Vertex})
            EXPECT_LT(std::abs(ahead(best.points[j], chart.points[j])), 60) << houseSystem << " point " << j;
        for (int k = 1; k <= 12; ++k)
            EXPECT_LT(std::abs(ahead(best.cusps[k], chart.cusps[k])), 60) << houseSystem << " cusp " << k;
    }
}

// The local clock time always ends in 0..1439, whole days going into the date,
// and the local date and time still name the progressed Greenwich moment.
TEST(ProgressChartTest, LocalTimeCarriesIntoTheDate) {
    struct Case {
        const char* label;
        int birthDay, birthMonth, birthYear, localTime, zoneOffset;
        int startDay, startMonth, startYear;
        int day, month, year, time;  // expected; day 0: only check the moment
    };
    const Case cases[] = {
        // Greenwich 23:00 with the zone an hour east: local 24:00 is 00:00 of the next date.
        {"local 1440 becomes 0", 10, 6, 1990, 0, -60, 10, 6, 2006, 26, 6, 1990, 0},
        {"west of Greenwich", 10, 6, 1990, 60, 300, 10, 6, 2006, 0, 0, 0, 0},
        {"zone offset beyond a day", 10, 6, 1990, 600, -3000, 10, 6, 2006, 0, 0, 0, 0},
        {"start before birth", 10, 6, 1990, 600, -60, 1, 1, 1950, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const ChartRecord natal = natalChart("B", c.birthDay, c.birthMonth, c.birthYear, c.localTime, c.zoneOffset);
        const double birth = dayNumber(c.birthDay, c.birthMonth, c.birthYear) + (c.localTime + c.zoneOffset) / 1440.0;
        const double start = dayNumber(c.startDay, c.startMonth, c.startYear);
        const double progressed = birth + (start - birth) / 365.25;  // on the day-number scale
        const TimedChart timed =
            progressedChart(natal, startOn(c.startDay, c.startMonth, c.startYear), ProgressionOptions{}, months);
        EXPECT_TRUE(timed.fits) << c.label;
        const ChartRecord& chart = timed.chart;
        EXPECT_GE(chart.localTime, 0) << c.label;
        EXPECT_LT(chart.localTime, 1440) << c.label;
        const double local =
            dayNumber(chart.day, chart.month, chart.year) + (chart.localTime + chart.zoneOffset) / 1440.0;
        EXPECT_LE(local, progressed) << c.label;
        EXPECT_GT(local, progressed - 1.0 / 1440) << c.label;
        if (c.day != 0) {
            EXPECT_EQ(chart.day, c.day) << c.label;
            EXPECT_EQ(chart.month, c.month) << c.label;
            EXPECT_EQ(chart.year, c.year) << c.label;
            EXPECT_EQ(chart.localTime, c.time) << c.label;
        }
    }
}

// The date form of the progression caption.
TEST(DateTextTest, DayMonthNameYear) {
    EXPECT_EQ(formatDate(5, 5, 1950, months), String("5 Mei 1950"));
    EXPECT_EQ(formatDate(31, 12, -44, months), String("31 December -44"));
    EXPECT_EQ(formatDate(-1, 5, 1950, months), String(""));
    EXPECT_EQ(formatDate(5, 13, 1950, months), String("5 December 1950"));
    EXPECT_EQ(formatDate(5, 0, 1950, months), String("5 Januari 1950"));
}

}  // namespace
}  // namespace velmaroon
