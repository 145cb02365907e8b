// The ephemeris a chart was computed with reaches every chart cast from it: the
// returns (and the searches that find them), the progressions, the solar arcs,
// the timing list and the relationship charts.
#include <gtest/gtest.h>

#include <swephexp.h>

#include <cmath>
#include <string>

#include "analysis/relationship.h"
#include "engine/angles.h"
#include "engine/calendar.h"
#include "engine/chart_record.h"
#include "engine/return_search.h"
#include "ephemeris/chart_ephemeris.h"
#include "ephemeris/swiss_ephemeris.h"
#include "text/text_forms.h"
#include "timing/directions.h"
#include "timing/progressions.h"
#include "timing/returns.h"
#include "timing/timing_list.h"
#include "timing/timing_start.h"

namespace velmaroon {
namespace {

// Born in 1850, when the own theories put Pluto about a degree off.
ChartRecord swissNatal(int day, int month, int year, int localTime) {
    ChartRecord c;
    c.name = "Anna";
    c.day = std::int16_t(day), c.month = std::int16_t(month), c.year = std::int16_t(year);
    c.localTime = std::int16_t(localTime);
    c.latitude = 3125, c.longitude = -307, c.zoneOffset = -20;
    c.choices.ephemeris = Ephemeris::Swiss;
    castChart(c);
    c.status = validStatus;
    return c;
}

double julianDayOf(const ChartRecord& c) {
    return dayNumber(c.day, c.month, c.year) - 0.5 + (c.localTime + c.zoneOffset) / 1440.0;
}

double libraryLongitude(int body, double julianDay) {
    double x[6] = {};
    char error[AS_MAXCH] = {};
    swe_calc_ut(julianDay, body, SEFLG_SWIEPH | SEFLG_SPEED, x, error);
    return x[0];
}

// How far a longitude lies past another, degrees, in [-180, 180).
double past(double a, double b) {
    double d = std::fmod(a - b + 540.0, 360.0) - 180.0;
    return d;
}

// The chart was computed with Swiss Ephemeris at its own moment: its Pluto is the
// library's (a chart of the own theories is a degree off in these years).
void expectSwissAtItsMoment(const ChartRecord& chart) {
    EXPECT_EQ(chart.source, EphemerisSource::SwissFiles);
    EXPECT_NEAR(chart.points[Pluto] / 100.0, libraryLongitude(SE_PLUTO, julianDayOf(chart)), 0.0051);
}

class ChoiceReach : public ::testing::Test {
protected:
    void SetUp() override { setSwissDataFolder(nullptr); }
};

TEST_F(ChoiceReach, TheSolarReturnIsFoundOnTheChosenSun) {
    for (const auto& [natal, year] :
         {std::pair{swissNatal(12, 5, 1850, 870), 1871}, std::pair{swissNatal(3, 11, 2061, 200), 2093}}) {
        SCOPED_TRACE(natal.year);
        const TimedChart r = solarReturnChart(natal, TimingStart{1, 1, std::int16_t(year)}, false);
        expectSwissAtItsMoment(r.chart);
        // The moment is truncated to the minute: the Sun then stands up to a
        // minute's motion (0.0007°) short of its natal place, never beyond it.
        const double d =
            past(libraryLongitude(SE_SUN, julianDayOf(r.chart)), libraryLongitude(SE_SUN, julianDayOf(natal)));
        EXPECT_LE(d, 0.00005);
        EXPECT_GE(d, -0.0008);
    }
}

TEST_F(ChoiceReach, ReturnsProgressionsTimingAndRelationshipChartsKeepTheChoice) {
    const ChartRecord natal = swissNatal(12, 5, 1850, 870);
    const TimingStart start{1, 1, 1880};
    expectSwissAtItsMoment(lunarReturnChart(natal, start, false).chart);
    expectSwissAtItsMoment(
        returnChartForPlace(natal, start, TimingPlace{"Parijs", 2931, -140, -9, ""}, true, true).chart);
    expectSwissAtItsMoment(progressedChart(natal, start, ProgressionOptions{}, dutchMonthNames()).chart);

    // A century and a half later, where the own Sun's error has changed by some
    // four arc seconds: its return falls two minutes off.
    const TimingStart late{1, 1, 2000};
    TimingListOptions options;
    options.from = late;
    options.place = TimingPlace{natal.place, natal.latitude, natal.longitude, natal.zoneOffset, ""};
    expectSwissAtItsMoment(timingListChart(natal, options));
    // The list's own search finds the same solar return as the return command.
    const TimingList list = computeTimingList(natal, options);
    const ChartRecord solar = solarReturnChart(natal, late, false).chart;
    EXPECT_EQ(list.solarReturn.localTime, solar.localTime);
    EXPECT_EQ(list.solarReturn.day, solar.day);

    const ChartRecord partner = swissNatal(1, 8, 1853, 300);
    ChartRecord relationship;  // a fresh record: the choice comes from the first person
    computeRelationshipChart(natal, partner, natal.houseSystem, relationship);
    expectSwissAtItsMoment(relationship);
    ChartRecord person2 = partner, composite;
    computeComposite(natal, person2, composite);
    EXPECT_EQ(composite.choices.ephemeris, Ephemeris::Swiss);
    EXPECT_EQ(composite.source, EphemerisSource::SwissFiles);
}

TEST_F(ChoiceReach, TheSearchesOnTheOwnTheoriesAreTheSearchesOfTheEngine) {
    for (const double natal : {-0.5, 0.5, 1.2}) {
        for (const bool precessed : {false, true}) {
            double plain = 2451911.5 + natal * 1000, chosen = plain;
            EXPECT_EQ(solarReturnSearch(returnTheory(Ephemeris::Own), natal, chosen, precessed),
                      solarReturnSearch(natal, plain, precessed));
            EXPECT_EQ(chosen, plain);
            EXPECT_EQ(lunarReturnSearch(returnTheory(Ephemeris::Own), natal, chosen, precessed),
                      lunarReturnSearch(natal, plain, precessed));
            EXPECT_EQ(chosen, plain);
        }
    }
}

TEST_F(ChoiceReach, TheTrueSolarArcIsThatOfTheChosenSun) {
    const DirectionArc arc = directionArc(12, 5, 1850, 1, 1, 1880, DayForAYear, Ephemeris::Swiss);
    const double birth = dayNumber(12, 5, 1850) + 0.5, startDay = dayNumber(1, 1, 1880) + 0.5;
    const double years = (startDay - birth) / 365.25;
    const double expected = normaliseDegrees(libraryLongitude(SE_SUN, birth + years) - libraryLongitude(SE_SUN, birth));
    EXPECT_NEAR(arc.arc, expected, 1e-9);
    EXPECT_NEAR(
        progressedArc(DayForAYear, julianCenturiesAt(birth), julianCenturiesAt(birth + years), years, Ephemeris::Swiss),
        expected, 1e-9);
    // The own Sun, by default, is another arc.
    EXPECT_GT(std::fabs(directionArc(12, 5, 1850, 1, 1, 1880, DayForAYear).arc - expected), 1e-6);
}

}  // namespace
}  // namespace velmaroon
