#include "engine/return_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/sun_moon.h"

namespace velmaroon {
namespace {

double centuries(double julianDate) { return (julianDate - 2415020.0) / 36525.0; }

// How far the body is past the target, reduced into [-180, 180).
double past(double position, double target) {
    double d = std::fmod(position - target, 360.0);
    if (d >= 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

// The first moment at or after `from` at which the Moon reaches its natal
// longitude, found independently of the search: quarter-day steps (the Moon
// moves under 4° in one) and bisection to a second.
double firstLunarCrossing(double natalT, double from) {
    const double target = moonLongitude(natalT);
    double a = from;
    double da = past(moonLongitude(centuries(a)), target);
    if (da == 0) return a;
    for (int i = 0; i < 200; ++i) {
        const double b = a + 0.25;
        const double db = past(moonLongitude(centuries(b)), target);
        if (da < 0 && db >= 0) {
            double lo = a, hi = b;
            while (hi - lo > 1e-5) {
                const double mid = (lo + hi) / 2;
                (past(moonLongitude(centuries(mid)), target) < 0 ? lo : hi) = mid;
            }
            return (lo + hi) / 2;
        }
        a = b, da = db;
    }
    return std::numeric_limits<double>::quiet_NaN();
}

// The first moment after `near` at which the Moon stands at a longitude, to a
// hundredth of a second.
double momentOfMoonAt(double longitude, double near) {
    double hi = near;
    while (past(moonLongitude(centuries(hi)), longitude) < 0 ||
           past(moonLongitude(centuries(hi - 0.25)), longitude) >= 0)
        hi += 0.25;
    double lo = hi - 0.25;
    while (hi - lo > 1e-7) {
        const double mid = (lo + hi) / 2;
        (past(moonLongitude(centuries(mid)), longitude) < 0 ? lo : hi) = mid;
    }
    return lo;
}

// --- Solar search -------------------------------------------------------------

// The Sun, born at the JD given, searched from a day near the birthday `years` later.
struct SolarCase {
    const char* label;
    double birth;     // Julian date of the birth moment
    int years;        // age at the return
    int startOffset;  // days from the birthday's end to the search day
};

TEST(SolarReturnSearchTest, FindsTheCrossingOnTheRightDay) {
    const SolarCase cases[] = {
        {"1 January 2000 12h, 1 year", 2451545.0, 1, 0},
        {"natal Sun at 359.8, from 4 days before", 2451623.816 - 0.2 / 0.9856, 30, -4},
        {"natal Sun at 359.8, from 3 days after", 2451623.816 - 0.2 / 0.9856, 31, 3},
        {"natal Sun at 0.1, from 5 days before", 2451623.816 + 0.1 / 0.9856, 2, -5},
        {"born 1850, from the birthday", 2396850.3, 70, 0},
        {"born 1650, two days after", 2323889.9, 1, 2},
        {"far from the birthday: 150 days off", 2451545.0, 10, 150},
    };
    for (const SolarCase& c : cases) {
        const double natalT = centuries(c.birth);
        const double target = sunLongitude(natalT);
        double day = std::floor(c.birth - 0.5) + 0.5 + 1 + std::round(c.years * 365.2422) + c.startOffset;
        const double f = solarReturnSearch(natalT, day, false);
        ASSERT_GE(f, 0) << c.label;
        ASSERT_LE(f, 1) << c.label;
        EXPECT_LT(past(sunLongitude(centuries(day - 1)), target), 0) << c.label;
        EXPECT_GE(past(sunLongitude(centuries(day)), target), 0) << c.label;
        EXPECT_NEAR(past(sunLongitude(centuries(day - 1 + f)), target), 0, 0.0005) << c.label;
    }
    // The wrap at 0° Aries: the target at 359.8° is reached on 20 March 2030, some
    // five hours before the equinox of 13:51 UT.
    const double natalT = centuries(2451623.816 - 0.2 / 0.9856);
    EXPECT_NEAR(sunLongitude(natalT), 359.8, 0.01);
    double day = 2462580.5 - 4;  // 0h of 16 March 2030
    const double f = solarReturnSearch(natalT, day, false);
    EXPECT_EQ(day, 2462581.5);  // the day of the return ends at 0h of 21 March 2030
    EXPECT_NEAR(double(f) * 24, 8.9, 0.5);
}

TEST(SolarReturnSearchTest, PrecessedReturnComesLater) {
    // Born 15 May 1950 14h; at 50 the target has moved on by about 0.70°, which the
    // Sun covers in about 17 hours; at 100 the fraction goes past 2.
    const double birth = 2433416.5 + 14.0 / 24;
    const double natalT = centuries(birth);
    struct Case {
        int years;
        double hoursMin, hoursMax;
    };
    for (const Case& c : {Case{50, 16.5, 18.0}, Case{100, 33.5, 35.5}}) {
        double plainDay = 2433417.5 + std::round(c.years * 365.2422);
        double precessedDay = plainDay;
        const double plain = solarReturnSearch(natalT, plainDay, false);
        const double precessed = solarReturnSearch(natalT, precessedDay, true);
        EXPECT_EQ(plainDay, precessedDay);
        const double hours = double((precessedDay - 1 + precessed) - (plainDay - 1 + plain)) * 24;
        EXPECT_GT(hours, c.hoursMin) << c.years;
        EXPECT_LT(hours, c.hoursMax) << c.years;
        if (c.years == 100) {
            EXPECT_GT(precessed, 2.0);
        }
        // The moment is where the precessed target lies.
        const double shift = precessionOffset(centuries(precessedDay)) - precessionOffset(natalT);
        EXPECT_NEAR(past(sunLongitude(centuries(precessedDay - 1 + precessed)), sunLongitude(natalT) + shift), 0, 0.02);
    }
}

// --- Lunar search -------------------------------------------------------------

// Many births and start dates, before and after 1900, natal Moons all round the
// zodiac (near 0° Aries too): every search must give the first return at or after
// 0h of the start date, to within the error of interpolating over one day.
TEST(LunarReturnSearchTest, FirstReturnAtOrAfterTheStart) {
    int checked = 0;
    for (int i = 0; i < 160; ++i) {
        const double birth = 2378496.5 + i * 1097.37;      // 1800 to 2280
        const double startDay = 2341972.0 + i * 3319.113;  // 1700 to 3150
        const double natalT = centuries(birth);
        double day = startDay;
        const double f = lunarReturnSearch(natalT, day, false);
        const double moment = day - 1 + f;
        const double expected = firstLunarCrossing(natalT, startDay - 0.5);
        ASSERT_FALSE(std::isnan(expected));
        ASSERT_GE(f, 0) << i;
        ASSERT_LT(f, 1) << i;
        ASSERT_GE(moment, startDay - 0.5) << i;
        EXPECT_NEAR(double(moment), double(expected), 0.02)
            << "case " << i << " natal Moon " << double(moonLongitude(natalT));
        ++checked;
    }
    EXPECT_EQ(checked, 160);
}

TEST(LunarReturnSearchTest, StartsNearAReturn) {
    struct Case {
        const char* label;
        double birthNear;   // the birth is the moment near this date when the Moon
        double start;       // stands where it stands `startAfter` days before the
        double startAfter;  // start (0h Greenwich time)
        bool sameReturn;    // the return itself is the answer, else the next one
    };
    const Case cases[] = {
        {"start 2 hours after a return", 2451545.0, 2460000.5, 0.08, false},
        {"start 20 hours after a return", 2451545.0, 2460000.5, 0.83, false},
        {"start 6 hours before a return", 2451545.0, 2460000.5, -0.25, true},
        {"start 23 hours before a return, 1850", 2396850.3, 2397000.5, -0.96, true},
        {"start 1 hour after a return, 1850", 2396850.3, 2397000.5, 0.04, false},
        {"start 1 hour after a return, 1650", 2323889.9, 2324000.5, 0.04, false},
    };
    for (const Case& c : cases) {
        // A natal moment whose Moon returns exactly `startAfter` days before the start.
        const double wantedReturn = c.start - c.startAfter;
        const double natalT = centuries(momentOfMoonAt(moonLongitude(centuries(wantedReturn)), c.birthNear));
        const double expected = firstLunarCrossing(natalT, c.start);
        double day = c.start + 0.5;
        const double f = lunarReturnSearch(natalT, day, false);
        const double moment = day - 1 + f;
        EXPECT_GE(moment, c.start) << c.label;
        EXPECT_NEAR(double(moment), double(expected), 0.02) << c.label;
        if (c.sameReturn) EXPECT_NEAR(double(moment), double(wantedReturn), 0.02) << c.label;
        else EXPECT_NEAR(double(moment - wantedReturn), 27.3, 0.3) << c.label;
    }
}

// At 80 the precession carries the target on by about 1.1°, two hours of the
// Moon. With the plain return an hour before the start, the precessed return
// comes an hour after it: that one, not the next a month later.
TEST(LunarReturnSearchTest, FirstPrecessedReturnAfterTheStart) {
    for (double hoursBefore : {1.0, 0.2, 1.8}) {
        const double start = 2460000.5;
        const double plainReturn = start - hoursBefore / 24;
        const double birth = momentOfMoonAt(moonLongitude(centuries(plainReturn)), start - 80 * 365.25);
        const double natalT = centuries(birth);
        double day = start + 0.5;
        const double f = lunarReturnSearch(natalT, day, true);
        const double moment = day - 1 + f;
        EXPECT_GE(moment, start) << double(hoursBefore);
        EXPECT_NEAR(double(moment - plainReturn) * 24, 2.0, 0.3) << double(hoursBefore);
        const double shift = precessionOffset(centuries(moment)) - precessionOffset(natalT);
        // Within what interpolating over one day leaves, some minutes of the Moon.
        EXPECT_NEAR(past(moonLongitude(centuries(moment)), moonLongitude(natalT) + shift), 0, 0.05);
    }
}

// The coarse step follows the mean Moon, which may run some 6° ahead of the true
// one: it then takes a target that the Moon reaches within the day for one just
// passed, and steps a whole revolution on. A return less than a day after the
// start must still be the one found.
TEST(LunarReturnSearchTest, ReturnWithinADayOfTheStartIsNotSkipped) {
    for (int i = 0; i < 60; ++i) {
        const double start = 2460000.5 + i;  // 0h of consecutive days in 2023
        const double lag = 0.05 + 0.9 * ((i * 37) % 100) / 100.0;
        // A natal Moon that the Moon reaches `lag` days after the start: the
        // Moon's own position then, taken as the natal moment.
        const double natalT = centuries(start + lag);
        double day = start + 0.5;
        const double f = lunarReturnSearch(natalT, day, false);
        EXPECT_NEAR(double(day - 1 + f - start), double(lag), 0.02) << "start " << double(start);
    }
}

// The 30° wrap rule failed for a natal Moon just below 360°; the coarse step
// failed before 1900. Both are covered above; here the two meet.
TEST(LunarReturnSearchTest, NatalMoonNearAriesBefore1900) {
    for (int k = 0; k <= 20; ++k) {
        // Births in 1870 as the Moon passes 0° Aries: natal Moons from 358.6° to 1.9°.
        const double birth = 2404070.62 + k * 0.012;
        const double natalT = centuries(birth);
        ASSERT_LT(std::fabs(past(moonLongitude(natalT), 0)), 3.5);
        for (double start : {2404400.0 + k, 2404413.0 + k}) {
            double day = start;
            const double f = lunarReturnSearch(natalT, day, false);
            EXPECT_NEAR(double(day - 1 + f), double(firstLunarCrossing(natalT, start - 0.5)), 0.02)
                << "natal Moon " << double(moonLongitude(natalT));
        }
    }
}

// --- Bounds ----------------------------------------------------------------------

TEST(ReturnSearchBoundsTest, UnusableInputsGiveTheStartMoment) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* label;
        double natalT;
        double day;
    };
    const Case cases[] = {
        {"natal moment not a number", nan, 2451911.5},
        {"search day not a number", 1.0, nan},
        {"search day infinite", 1.0, inf},
        {"search day so large that a day is lost in rounding", 1.0, 1e30L},
        {"natal moment infinite", -inf, 2451911.5},
        {"natal moment on a search day where a day is lost", centuries(1e30L), 1e30L},
    };
    for (const Case& c : cases) {
        double solarDay = c.day;
        EXPECT_EQ(solarReturnSearch(c.natalT, solarDay, true), 0) << c.label;
        if (!std::isnan(c.day)) {
            EXPECT_EQ(solarDay, c.day) << c.label;
        }
        double lunarDay = c.day;
        EXPECT_EQ(lunarReturnSearch(c.natalT, lunarDay, true), 0) << c.label;
        if (!std::isnan(c.day)) {
            EXPECT_EQ(lunarDay, c.day + 0.5) << c.label;
        }
    }
}

// A daily position exactly on the target is a crossing at that midnight (taken as
// reached), not a reason to step back and forth for ever.
TEST(ReturnSearchBoundsTest, PositionExactlyOnTheTarget) {
    const double birth = 2451545.5;  // 0h of 2 January 2000
    double solarDay = birth;
    const double f = solarReturnSearch(centuries(birth), solarDay, false);
    EXPECT_EQ(solarDay - 1 + f, birth);
    double lunarDay = birth + 0.5;  // the day number of 2 January 2000
    const double g = lunarReturnSearch(centuries(birth), lunarDay, false);
    EXPECT_EQ(lunarDay - 1 + g, birth);
}

TEST(ReturnSearchBoundsTest, FarStartsStillFindAReturn) {
    // Half a year and a thousand years away from the target: the solar search
    // finds the nearest crossing, the lunar search the first after the start.
    const double natalT = 1.0;
    for (double day : {2451545.5 + 182, 2451545.5 + 365242.5, 2451545.5 - 365242.5}) {
        double solarDay = day;
        const double f = solarReturnSearch(natalT, solarDay, false);
        EXPECT_LT(std::fabs(solarDay - day), 190) << double(day);
        EXPECT_NEAR(past(sunLongitude(centuries(solarDay - 1 + f)), sunLongitude(natalT)), 0, 0.001);
        double lunarDay = day - 0.5;
        const double g = lunarReturnSearch(natalT, lunarDay, false);
        EXPECT_NEAR(double(lunarDay - 1 + g), double(firstLunarCrossing(natalT, day - 1)), 0.02);
    }
}

}  // namespace
}  // namespace velmaroon
