/*
 * Tests the charts cast for the moment the Sun or Moon returns to its natal longitude. The small
 * steps come first: turning a moment into local date and time, retelling it in legal time, and
 * choosing the birthday year. Whole solar and lunar returns follow, checked by computing the
 * longitude again at the moment read back from the finished chart. The last tests cast the same
 * return for another place or zone, where the clock time and houses may change but the moment may
 * not. Chart positions are hundredths of a degree, while the longitude functions give degrees.
 */
#include "timing/returns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/calendar.h"
#include "engine/sun_moon.h"
#include "timing/calendar_date.h"
#include "timing/timing_fixture.h"
#include "base/strings.h"
#include "engine/chart_record.h"
#include "timing/timing_start.h"

namespace velmaroon {
namespace {

using testing::momentOf;
using testing::natalChart;
using testing::startOn;

// Gives the time argument that sunLongitude and moonLongitude take, counted from noon on 31
// December 1899. Noon on 1 January 2000 is 2451545, which gives 36525 / 36525 = 1.
double centuries(double julianDate) { return (julianDate - 2415020.0) / 36525.0; }

// Signed distance in degrees from target to position, in -180 up to but not including 180. Going
// the short way round matters near 0° Aries: 1 against 359 gives -358, which becomes 2. Without it
// a good return there would seem almost a full circle off.
double past(double position, double target) {
    double d = std::fmod(position - target, 360.0);
    if (d >= 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

TEST(ReturnMomentTest, CarriesWholeDays) {
    struct Case {
        const char* label;
        double f, p;
        int zoneOffset;
        int day, month, year, localTime;
    };
    // In these rows the days count from 0h Greenwich on 1 January 2000, as the midnight row shows:
    // 1.0 gives 2 January at 0:00. Local time is Greenwich time minus the offset, with whole days
    // carried into the date. So 1.1 days is 1584 minutes, less 300 is 1284, still on 1 January;
    // 0.5 day with -3000 is 720 + 3000 = 3720, two days and 840 minutes.
    const Case cases[] = {
        {"23:30 Greenwich an hour east", 23.5 / 24, 2451545.5, -60, 2, 1, 2000, 30},
        // Half a minute past 07:12: 2.3 days alone is no binary fraction and lands
        // a hair below or above the minute depending on the rounding of 2.3.
        {"fraction above 2", 2.3 + 0.5 / 1440, 2451545.5, 0, 3, 1, 2000, 432},
        {"fraction above 1, zone west", 1.1, 2451545.5, 300, 1, 1, 2000, 1284},
        {"before Greenwich midnight in the west", 0.1, 2451545.5, 300, 31, 12, 1999, 1284},
        {"zone offset beyond two days", 0.5, 2451545.5, -3000, 3, 1, 2000, 840},
        {"exactly midnight", 1.0, 2451545.5, 0, 2, 1, 2000, 0},
    };
    for (const Case& c : cases) {
        ChartRecord chart;
        // The offset has to be in the record before the call, because returnMoment takes it from
        // there.
        chart.zoneOffset = static_cast<std::int16_t>(c.zoneOffset);
        EXPECT_TRUE(returnMoment(chart, c.f, c.p)) << c.label;
        EXPECT_EQ(chart.day, c.day) << c.label;
        EXPECT_EQ(chart.month, c.month) << c.label;
        EXPECT_EQ(chart.year, c.year) << c.label;
        EXPECT_EQ(chart.localTime, c.localTime) << c.label;
    }
    ChartRecord chart;
    chart.zoneOffset = 0;
    chart.day = 9;
    // A moment that is no number is refused before the date is touched, so the day set above
    // survives.
    EXPECT_FALSE(returnMoment(chart, std::numeric_limits<double>::quiet_NaN(), 2451545.5));
    EXPECT_EQ(chart.day, 9);
}

TEST(LegalClockTimeTest, TheSameMomentInTheLegalTimeOfTheZone) {
    struct Case {
        int day, month, year, localTime, zoneOffset;
        const char* zone;
        // The moment, local time plus offset, stays the same while both parts change: 261 - 60 =
        // 201 in Greenwich, and 201 + 120 = 321 in Amsterdam summer time. For New York, 30 - 60
        // falls at 23:30 on 29 February, and 1410 - 300 = 1110 stays on that date.
        int shownDay, shownMonth, shownYear, shownTime, shownOffset;
    } cases[] = {
        {12, 5, 2027, 261, -60, "Europe/Amsterdam", 12, 5, 2027, 321, -120},   // summer time
        {25, 12, 2026, 600, -60, "Europe/Amsterdam", 25, 12, 2026, 600, -60},  // winter: as it was
        {31, 12, 2026, 1410, 0, "Europe/Amsterdam", 1, 1, 2027, 30, -60},      // into the next day
        {1, 7, 2027, 30, -180, "Europe/Amsterdam", 30, 6, 2027, 1410, -120},   // into the day before
        {1, 3, 2024, 30, -60, "America/New_York", 29, 2, 2024, 1110, 300},     // back over a leap day
        {12, 5, 2027, 261, -60, "", 12, 5, 2027, 261, -60},                    // no zone: as it was
        {12, 5, 2027, 261, -60, "Europe/Atlantis", 12, 5, 2027, 261, -60},     // unknown zone: as it was
    };
    for (const Case& c : cases) {
        ChartRecord chart;
        chart.day = std::int16_t(c.day), chart.month = std::int16_t(c.month), chart.year = std::int16_t(c.year);
        chart.localTime = std::int16_t(c.localTime), chart.zoneOffset = std::int16_t(c.zoneOffset);
        takeLegalClockTime(chart, c.zone);
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.day) + "-" + std::to_string(c.month));
        EXPECT_EQ(chart.day, c.shownDay);
        EXPECT_EQ(chart.month, c.shownMonth);
        EXPECT_EQ(chart.year, c.shownYear);
        EXPECT_EQ(chart.localTime, c.shownTime);
        EXPECT_EQ(chart.zoneOffset, c.shownOffset);
    }
}

TEST(SolarReturnYearTest, FirstBirthdayOnOrAfterTheStart) {
    struct Case {
        int day, month, year;
        int expected;
    };
    // All rows have a birthday on 5 March. A start on the birthday itself keeps its own year; one
    // day later moves on to the next.
    const Case cases[] = {{10, 3, 2020, 2021}, {6, 3, 2020, 2021},   {5, 3, 2020, 2020},
                          {28, 2, 2020, 2020}, {31, 12, 2020, 2021}, {1, 1, 2020, 2020}};
    for (const Case& c : cases)
        EXPECT_EQ(solarReturnYear(c.day, c.month, c.year, 5, 3), c.expected) << c.day << "-" << c.month;
    // In a year without 29 February the birthday is still compared as that date: 28 February comes
    // before it and 1 March after it.
    EXPECT_EQ(solarReturnYear(1, 3, 2021, 29, 2), 2022);
    EXPECT_EQ(solarReturnYear(28, 2, 2021, 29, 2), 2021);
}

TEST(SolarReturnTest, ReturnChartAtTheBirthPlace) {
    struct Case {
        const char* label;
        int day, month, year, time, zone;
        int startDay, startMonth, startYear;
        int returnYear;
    };
    // The rows cover the awkward births: a leap day, a Sun next to the point where longitudes jump
    // from 360 to 0, a year before the time scale's zero point, and a local evening that is
    // already the next day in Greenwich.
    const Case cases[] = {
        {"birthday 5 March", 5, 3, 1970, 600, -60, 6, 3, 2020, 2021},
        {"born on 29 February", 29, 2, 1996, 1380, -60, 1, 1, 2021, 2021},
        {"natal Sun near 0 Aries", 20, 3, 2000, 420, 0, 1, 1, 2030, 2030},
        {"born before 1900", 12, 8, 1850, 1200, -20, 1, 9, 1900, 1901},
        {"born late in the evening west of Greenwich", 31, 12, 1980, 1430, 300, 31, 12, 2020, 2020},
    };
    for (const Case& c : cases) {
        const ChartRecord natal = natalChart("Anna", c.day, c.month, c.year, c.time, c.zone);
        const TimedChart timed = solarReturnChart(natal, startOn(c.startDay, c.startMonth, c.startYear), false);
        EXPECT_TRUE(timed.fits) << c.label;
        const ChartRecord& chart = timed.chart;
        // The Sun of the longer theory is back where it was, to within a minute.
        EXPECT_NEAR(past(sunLongitude(centuries(momentOf(chart))), sunLongitude(natal.julianCenturies)), 0, 0.0015)
            << c.label;
        // The return drifts around the birthday because a calendar year is not a whole solar year,
        // and the day number stands for noon. The margin therefore allows a few days, yet rules
        // out a return in the wrong year.
        EXPECT_LE(std::fabs(momentOf(chart) - (dayNumber(c.day, c.month, c.returnYear))), 2.5) << c.label;
        EXPECT_GE(chart.localTime, 0) << c.label;
        EXPECT_LT(chart.localTime, 1440) << c.label;
        EXPECT_EQ(chart.name, String("Zon return in ") + String(std::to_string(c.returnYear)) + " voor Anna")
            << c.label;
        // Zone, latitude and place are taken over from the natal chart, so the return is told in
        // birth time.
        EXPECT_EQ(chart.zoneOffset, natal.zoneOffset);
        EXPECT_EQ(chart.latitude, natal.latitude);
        EXPECT_EQ(chart.place, natal.place);
        EXPECT_EQ(chart.status, validStatus);
        // Computed for the return moment: the chart's own Sun agrees as well.
        EXPECT_NEAR(chart.points[Sun], natal.points[Sun], 2) << c.label;
        // A plain copy of the natal chart would pass the Sun check above; the changed time shows
        // that the positions were computed anew.
        EXPECT_NE(chart.julianCenturies, natal.julianCenturies);
    }
}

TEST(SolarReturnTest, CaptionsAreExact) {
    const ChartRecord anna = natalChart("Anna de Vries", 5, 3, 1970, 600, -60);
    ChartRecord chart = solarReturnChart(anna, startOn(6, 3, 2020), false).chart;
    EXPECT_EQ(chart.name, String("Zon return in 2021 voor Anna de Vries"));
    EXPECT_EQ(chart.kind, ChartKind::SolarReturn);
    chart = solarReturnChart(anna, startOn(6, 3, 2020), true).chart;
    EXPECT_EQ(chart.name, String("Precessed Zon return in 2021 voor Anna de Vries"));

    const ChartRecord natal = natalChart("Anna", 5, 3, 1970, 600, -60);
    // The lunar captions here carry the year of the start date, 2020, whereas the solar ones above
    // carry the year of the birthday found, 2021.
    chart = lunarReturnChart(natal, startOn(28, 12, 2020), true).chart;
    EXPECT_EQ(chart.name, String("Precessed Maan return in 2020 voor Anna"));
    EXPECT_EQ(chart.kind, ChartKind::LunarReturn);
    chart = lunarReturnChart(natal, startOn(28, 12, 2020), false).chart;
    EXPECT_EQ(chart.name, String("Maan return in 2020 voor Anna"));
}

TEST(SolarReturnTest, PrecessedReturnsComeLater) {
    // Born 15 May 1950 at 15:00 local time, an hour east of Greenwich.
    struct Case {
        int age;
        double hoursMin, hoursMax;
    };
    // Precession moves the zodiac about 50 arc seconds a year, so after 50 years the Sun has some
    // 0.7° further to go. At a little under a degree a day that takes about 17 hours, and twice as
    // long after 100 years.
    for (const Case& c : {Case{50, 16.5, 18.0}, Case{100, 33.5, 35.5}}) {
        const ChartRecord natal = natalChart("P", 15, 5, 1950, 900, -60);
        const ChartRecord plain = solarReturnChart(natal, startOn(1, 5, 1950 + c.age), false).chart;
        const ChartRecord precessed = solarReturnChart(natal, startOn(1, 5, 1950 + c.age), true).chart;
        const double hours = double(momentOf(precessed) - momentOf(plain)) * 24;
        EXPECT_GT(hours, c.hoursMin) << c.age;
        EXPECT_LT(hours, c.hoursMax) << c.age;
        EXPECT_GE(precessed.localTime, 0);
        EXPECT_LT(precessed.localTime, 1440);
    }
}

TEST(SolarReturnTest, ReturnYearBeyondSixteenBits) {
    // The start lies after the birthday in the last year that fits, so the next return would fall
    // in 32768. The result reports that it does not fit, and both caption and date stay at 32767.
    const TimedChart timed = solarReturnChart(natalChart("Z", 5, 3, 1970, 600, -60), startOn(31, 12, 32767), false);
    EXPECT_FALSE(timed.fits);
    const ChartRecord& chart = timed.chart;
    EXPECT_EQ(chart.name, String("Zon return in 32767 voor Z"));
    EXPECT_EQ(chart.year, 32767);
}

TEST(LunarReturnTest, FirstReturnAfterTheStart) {
    const ChartRecord natal = natalChart("Anna", 5, 3, 1970, 600, -60);
    const double natalMoon = moonLongitude(natal.julianCenturies);
    const TimedChart firstTimed = lunarReturnChart(natal, startOn(28, 12, 2020), false);
    EXPECT_TRUE(firstTimed.fits);
    const ChartRecord& first = firstTimed.chart;
    const double firstMoment = momentOf(first);
    // Day numbers stand for noon, so half a day less is 0h Greenwich on the start date.
    const double start = dayNumber(28, 12, 2020) - 0.5;
    // One minute of slack, because the chart stores its time in whole minutes and may fall just
    // short of the exact moment.
    EXPECT_GE(firstMoment, start - 1.0 / 1440);
    // The Moon goes round in about 27.3 days, so the first return has to come within 28.
    EXPECT_LT(firstMoment, start + 28);
    // The Moon moves roughly 13° a day, so 0.3° is about half an hour.
    EXPECT_NEAR(past(moonLongitude(centuries(firstMoment)), natalMoon), 0, 0.3);
    EXPECT_NEAR(first.points[Moon], natal.points[Moon], 30);  // the chart's own Moon, to 0.3°

    // Started on the day after the Greenwich date of that return, the next one
    // comes about 27.3 days later.
    ChartRecord startDate;
    // Adding a half and rounding down turns the moment into the day number of its Greenwich date;
    // one more gives the day after. Starting there leaves the return just found behind, so the
    // search has to reach the following one.
    ASSERT_TRUE(calendarDate(std::floor(firstMoment + 0.5) + 1, startDate));
    const TimedChart next = lunarReturnChart(natal, startOn(startDate.day, startDate.month, startDate.year), false);
    EXPECT_TRUE(next.fits);
    EXPECT_NEAR(double(momentOf(next.chart) - firstMoment), 27.3, 0.4);
}

}  // namespace
}  // namespace velmaroon

namespace velmaroon {
namespace {

// The return dialogs cast the return for the place entered: the same moment,
// the houses of that place, and a caption that says where.
TEST(ReturnForPlaceTest, TheReturnIsCastForThePlaceEnteredAndNamesIt) {
    for (bool solar : {true, false}) {
        const char* kind = solar ? "solar" : "lunar";
        const ChartRecord natal = natalChart("Anna", 5, 3, 1970, 600, -60);
        // The birth place itself, with an empty zone name, so the fixed offset holds and the
        // caption gets no place added.
        const TimingPlace home{natal.place, natal.latitude, natal.longitude, natal.zoneOffset, {}};
        const TimedChart homeTimed = returnChartForPlace(natal, startOn(6, 3, 2020), home, false, solar);
        ASSERT_TRUE(homeTimed.fits);
        const ChartRecord& atBirthPlace = homeTimed.chart;
        EXPECT_EQ(atBirthPlace.name, String(solar ? "Zon return in 2021 voor Anna" : "Maan return in 2020 voor Anna"))
            << kind;

        // Minutes of arc with west positive: 40 * 60 + 43 = 2443 north and 74 * 60 = 4440 west,
        // with a clock 300 minutes behind Greenwich.
        const TimingPlace away{"New York", 2443, 4440, 300, {}};
        const TimedChart awayTimed = returnChartForPlace(natal, startOn(6, 3, 2020), away, false, solar);
        ASSERT_TRUE(awayTimed.fits);
        const ChartRecord& relocated = awayTimed.chart;
        const String name = atBirthPlace.name + " te New York";
        EXPECT_EQ(relocated.name, name) << kind;
        EXPECT_EQ(relocated.place, String("New York"));
        EXPECT_EQ(relocated.latitude, 2443);
        EXPECT_EQ(relocated.longitude, 4440);
        EXPECT_EQ(relocated.zoneOffset, 300);

        // One moment, told in the clock time of each place.
        EXPECT_NEAR(static_cast<double>(momentOf(relocated)), static_cast<double>(momentOf(atBirthPlace)), 1.5 / 1440)
            << kind;
        // The houses are those of New York at that moment.
        ChartRecord expected = relocated;
        // Computing the copy again from its own date, time and place must give the same cusps, so
        // the stored houses cannot be left over from the birth place.
        computeChart(expected);
        for (int k = 1; k <= 12; ++k) EXPECT_EQ(relocated.cusps[k], expected.cusps[k]) << kind << " cusp " << k;
        // At one moment the Midheaven depends on the longitude of the place, so it has to shift by
        // more than 10°, while the Sun on the next line hardly may.
        EXPECT_GT(std::abs(relocated.points[Midheaven] - atBirthPlace.points[Midheaven]), 1000) << kind;
        EXPECT_NEAR(relocated.points[Sun], atBirthPlace.points[Sun], 2) << kind;
    }
}

// A place whose zone is known: the return is told in the legal time of its
// moment (summer time in May), the chart itself is the same.
TEST(ReturnForPlaceTest, InTheLegalTimeOfThePlacesZone) {
    const ChartRecord natal = natalChart("Anna", 12, 5, 1950, 870, -60);
    const TimingPlace fixed{natal.place, natal.latitude, natal.longitude, -60, {}};
    TimingPlace legal = fixed;
    legal.zone = "Europe/Amsterdam";
    // The start on 25 December 2026 leads to the birthday in May 2027, when Amsterdam keeps summer
    // time. Only the zone name differs between the two places.
    const ChartRecord winterTime = returnChartForPlace(natal, startOn(25, 12, 2026), fixed, false, true).chart;
    const ChartRecord summerTime = returnChartForPlace(natal, startOn(25, 12, 2026), legal, false, true).chart;
    EXPECT_EQ(winterTime.zoneOffset, -60);
    EXPECT_EQ(summerTime.zoneOffset, -120);
    // Another 60 minutes east puts the clock an hour later; the remainder covers a return in the
    // last hour before midnight.
    EXPECT_EQ(summerTime.localTime, (winterTime.localTime + 60) % 1440);
    EXPECT_EQ(summerTime.name, winterTime.name);
    for (int k = 0; k < pointCount; ++k) EXPECT_EQ(summerTime.points[k], winterTime.points[k]) << k;
    for (int k = 1; k <= 12; ++k) EXPECT_EQ(summerTime.cusps[k], winterTime.cusps[k]) << k;
    // Had only the clock or only the offset been changed, the record would name a moment an hour
    // away, and the Moon, which moves about half a degree in that time, would show it.
    ChartRecord again = summerTime;
    computeChart(again);
    EXPECT_EQ(again.points[Moon], summerTime.points[Moon]) << "computed again from its own fields";
}

}  // namespace
}  // namespace velmaroon
