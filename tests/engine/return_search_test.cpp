#include "engine/return_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/sun_moon.h"

namespace velmaroon {
namespace {

long double centuries(long double julianDate) { return (julianDate - 2415020.0L) / 36525.0L; }

// How far the body is past the target, reduced into [-180, 180).
long double past(long double position, long double target) {
    long double d = std::fmod(position - target, 360.0L);
    if (d >= 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

// The first moment at or after `from` at which the Moon reaches its natal
// longitude, found independently of the search: quarter-day steps (the Moon
// moves under 4° in one) and bisection to a second.
long double firstLunarCrossing(long double natalT, long double from) {
    const long double target = moonLongitude(natalT);
    long double a = from;
    long double da = past(moonLongitude(centuries(a)), target);
    if (da == 0) return a;
    for (int i = 0; i < 200; ++i) {
        const long double b = a + 0.25L;
        const long double db = past(moonLongitude(centuries(b)), target);
        if (da < 0 && db >= 0) {
            long double lo = a, hi = b;
            while (hi - lo > 1e-5L) {
                const long double mid = (lo + hi) / 2;
                (past(moonLongitude(centuries(mid)), target) < 0 ? lo : hi) = mid;
            }
            return (lo + hi) / 2;
        }
        a = b, da = db;
    }
    return std::numeric_limits<long double>::quiet_NaN();
}

// The first moment after `near` at which the Moon stands at a longitude, to a
// hundredth of a second.
long double momentOfMoonAt(long double longitude, long double near) {
    long double hi = near;
    while (past(moonLongitude(centuries(hi)), longitude) < 0 ||
           past(moonLongitude(centuries(hi - 0.25L)), longitude) >= 0)
        hi += 0.25L;
    long double lo = hi - 0.25L;
    while (hi - lo > 1e-7L) {
        const long double mid = (lo + hi) / 2;
        (past(moonLongitude(centuries(mid)), longitude) < 0 ? lo : hi) = mid;
    }
    return lo;
}

// --- Solar search -------------------------------------------------------------

// The Sun, born at the JD given, searched from a day near the birthday `years` later.
struct SolarCase {
    const char* label;
    long double birth;   // Julian date of the birth moment
    int years;           // age at the return
    int startOffset;     // days from the birthday's end to the search day
};

TEST(SolarReturnSearchTest, FindsTheCrossingOnTheRightDay) {
    const SolarCase cases[] = {
        {"1 January 2000 12h, 1 year", 2451545.0L, 1, 0},
        {"natal Sun at 359.8, from 4 days before", 2451623.816L - 0.2L / 0.9856L, 30, -4},
        {"natal Sun at 359.8, from 3 days after", 2451623.816L - 0.2L / 0.9856L, 31, 3},
        {"natal Sun at 0.1, from 5 days before", 2451623.816L + 0.1L / 0.9856L, 2, -5},
        {"born 1850, from the birthday", 2396850.3L, 70, 0},
        {"born 1650, two days after", 2323889.9L, 1, 2},
        {"far from the birthday: 150 days off", 2451545.0L, 10, 150},
    };
    for (const SolarCase& c : cases) {
        const long double natalT = centuries(c.birth);
        const long double target = sunLongitude(natalT);
        long double day = std::floor(c.birth - 0.5L) + 0.5L + 1 + std::round(c.years * 365.2422L) + c.startOffset;
        const long double f = solarReturnSearch(natalT, day, false);
        ASSERT_GE(f, 0) << c.label;
        ASSERT_LE(f, 1) << c.label;
        EXPECT_LT(past(sunLongitude(centuries(day - 1)), target), 0) << c.label;
        EXPECT_GE(past(sunLongitude(centuries(day)), target), 0) << c.label;
        EXPECT_NEAR(past(sunLongitude(centuries(day - 1 + f)), target), 0, 0.0005L) << c.label;
    }
    // The wrap at 0° Aries: the target at 359.8° is reached on 20 March 2030, some
    // five hours before the equinox of 13:51 UT.
    const long double natalT = centuries(2451623.816L - 0.2L / 0.9856L);
    EXPECT_NEAR(sunLongitude(natalT), 359.8L, 0.01L);
    long double day = 2462580.5L - 4;  // 0h of 16 March 2030
    const long double f = solarReturnSearch(natalT, day, false);
    EXPECT_EQ(day, 2462581.5L);  // the day of the return ends at 0h of 21 March 2030
    EXPECT_NEAR(double(f) * 24, 8.9, 0.5);
}

TEST(SolarReturnSearchTest, PrecessedReturnComesLater) {
    // Born 15 May 1950 14h; at 50 the target has moved on by about 0.70°, which the
    // Sun covers in about 17 hours; at 100 the fraction goes past 2.
    const long double birth = 2433416.5L + 14.0L / 24;
    const long double natalT = centuries(birth);
    struct Case {
        int years;
        double hoursMin, hoursMax;
    };
    for (const Case& c : {Case{50, 16.5, 18.0}, Case{100, 33.5, 35.5}}) {
        long double plainDay = 2433417.5L + std::round(c.years * 365.2422L);
        long double precessedDay = plainDay;
        const long double plain = solarReturnSearch(natalT, plainDay, false);
        const long double precessed = solarReturnSearch(natalT, precessedDay, true);
        EXPECT_EQ(plainDay, precessedDay);
        const double hours = double((precessedDay - 1 + precessed) - (plainDay - 1 + plain)) * 24;
        EXPECT_GT(hours, c.hoursMin) << c.years;
        EXPECT_LT(hours, c.hoursMax) << c.years;
        if (c.years == 100) EXPECT_GT(precessed, 2.0L);
        // The moment is where the precessed target lies.
        const long double shift = precessionOffset(centuries(precessedDay)) - precessionOffset(natalT);
        EXPECT_NEAR(past(sunLongitude(centuries(precessedDay - 1 + precessed)), sunLongitude(natalT) + shift), 0,
                    0.02L);
    }
}

// --- Lunar search -------------------------------------------------------------

// Many births and start dates, before and after 1900, natal Moons all round the
// zodiac (near 0° Aries too): every search must give the first return at or after
// 0h of the start date, to within the error of interpolating over one day.
TEST(LunarReturnSearchTest, FirstReturnAtOrAfterTheStart) {
    int checked = 0;
    for (int i = 0; i < 160; ++i) {
        const long double birth = 2378496.5L + i * 1097.37L;          // 1800 to 2280
        const long double startDay = 2341972.0L + i * 3319.113L;      // 1700 to 3150
        const long double natalT = centuries(birth);
        long double day = startDay;
        const long double f = lunarReturnSearch(natalT, day, false);
        const long double moment = day - 1 + f;
        const long double expected = firstLunarCrossing(natalT, startDay - 0.5L);
        ASSERT_FALSE(std::isnan(expected));
        ASSERT_GE(f, 0) << i;
        ASSERT_LT(f, 1) << i;
        ASSERT_GE(moment, startDay - 0.5L) << i;
        EXPECT_NEAR(double(moment), double(expected), 0.02) << "case " << i << " natal Moon "
                                                            << double(moonLongitude(natalT));
        ++checked;
    }
    EXPECT_EQ(checked, 160);
}

TEST(LunarReturnSearchTest, StartsNearAReturn) {
    struct Case {
        const char* label;
        long double birthNear;   // the birth is the moment near this date when the Moon
        long double start;       // stands where it stands `startAfter` days before the
        long double startAfter;  // start (0h Greenwich time)
        bool sameReturn;         // the return itself is the answer, else the next one
    };
    const Case cases[] = {
        {"start 2 hours after a return", 2451545.0L, 2460000.5L, 0.08L, false},
        {"start 20 hours after a return", 2451545.0L, 2460000.5L, 0.83L, false},
        {"start 6 hours before a return", 2451545.0L, 2460000.5L, -0.25L, true},
        {"start 23 hours before a return, 1850", 2396850.3L, 2397000.5L, -0.96L, true},
        {"start 1 hour after a return, 1850", 2396850.3L, 2397000.5L, 0.04L, false},
        {"start 1 hour after a return, 1650", 2323889.9L, 2324000.5L, 0.04L, false},
    };
    for (const Case& c : cases) {
        // A natal moment whose Moon returns exactly `startAfter` days before the start.
        const long double wantedReturn = c.start - c.startAfter;
        const long double natalT = centuries(momentOfMoonAt(moonLongitude(centuries(wantedReturn)), c.birthNear));
        const long double expected = firstLunarCrossing(natalT, c.start);
        long double day = c.start + 0.5L;
        const long double f = lunarReturnSearch(natalT, day, false);
        const long double moment = day - 1 + f;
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
    for (long double hoursBefore : {1.0L, 0.2L, 1.8L}) {
        const long double start = 2460000.5L;
        const long double plainReturn = start - hoursBefore / 24;
        const long double birth = momentOfMoonAt(moonLongitude(centuries(plainReturn)), start - 80 * 365.25L);
        const long double natalT = centuries(birth);
        long double day = start + 0.5L;
        const long double f = lunarReturnSearch(natalT, day, true);
        const long double moment = day - 1 + f;
        EXPECT_GE(moment, start) << double(hoursBefore);
        EXPECT_NEAR(double(moment - plainReturn) * 24, 2.0, 0.3) << double(hoursBefore);
        const long double shift = precessionOffset(centuries(moment)) - precessionOffset(natalT);
        // Within what interpolating over one day leaves, some minutes of the Moon.
        EXPECT_NEAR(past(moonLongitude(centuries(moment)), moonLongitude(natalT) + shift), 0, 0.05L);
    }
}

// The coarse step follows the mean Moon, which may run some 6° ahead of the true
// one: it then takes a target that the Moon reaches within the day for one just
// passed, and steps a whole revolution on. A return less than a day after the
// start must still be the one found.
TEST(LunarReturnSearchTest, ReturnWithinADayOfTheStartIsNotSkipped) {
    for (int i = 0; i < 60; ++i) {
        const long double start = 2460000.5L + i;  // 0h of consecutive days in 2023
        const long double lag = 0.05L + 0.9L * ((i * 37) % 100) / 100.0L;
        // A natal Moon that the Moon reaches `lag` days after the start: the
        // Moon's own position then, taken as the natal moment.
        const long double natalT = centuries(start + lag);
        long double day = start + 0.5L;
        const long double f = lunarReturnSearch(natalT, day, false);
        EXPECT_NEAR(double(day - 1 + f - start), double(lag), 0.02) << "start " << double(start);
    }
}

// The 30° wrap rule failed for a natal Moon just below 360°; the coarse step
// failed before 1900. Both are covered above; here the two meet.
TEST(LunarReturnSearchTest, NatalMoonNearAriesBefore1900) {
    for (int k = 0; k <= 20; ++k) {
        // Births in 1870 as the Moon passes 0° Aries: natal Moons from 358.6° to 1.9°.
        const long double birth = 2404070.62L + k * 0.012L;
        const long double natalT = centuries(birth);
        ASSERT_LT(std::fabs(past(moonLongitude(natalT), 0)), 3.5L);
        for (long double start : {2404400.0L + k, 2404413.0L + k}) {
            long double day = start;
            const long double f = lunarReturnSearch(natalT, day, false);
            EXPECT_NEAR(double(day - 1 + f), double(firstLunarCrossing(natalT, start - 0.5L)), 0.02)
                << "natal Moon " << double(moonLongitude(natalT));
        }
    }
}

// --- Bounds ----------------------------------------------------------------------

TEST(ReturnSearchBoundsTest, UnusableInputsGiveTheStartMoment) {
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    const long double inf = std::numeric_limits<long double>::infinity();
    struct Case {
        const char* label;
        long double natalT;
        long double day;
    };
    const Case cases[] = {
        {"natal moment not a number", nan, 2451911.5L},
        {"search day not a number", 1.0L, nan},
        {"search day infinite", 1.0L, inf},
        {"search day so large that a day is lost in rounding", 1.0L, 1e30L},
        {"natal moment infinite", -inf, 2451911.5L},
        {"natal moment on a search day where a day is lost", centuries(1e30L), 1e30L},
    };
    for (const Case& c : cases) {
        long double solarDay = c.day;
        EXPECT_EQ(solarReturnSearch(c.natalT, solarDay, true), 0) << c.label;
        if (!std::isnan(c.day)) EXPECT_EQ(solarDay, c.day) << c.label;
        long double lunarDay = c.day;
        EXPECT_EQ(lunarReturnSearch(c.natalT, lunarDay, true), 0) << c.label;
        if (!std::isnan(c.day)) EXPECT_EQ(lunarDay, c.day + 0.5L) << c.label;
    }
}

// A daily position exactly on the target is a crossing at that midnight (taken as
// reached), not a reason to step back and forth for ever.
TEST(ReturnSearchBoundsTest, PositionExactlyOnTheTarget) {
    const long double birth = 2451545.5L;  // 0h of 2 January 2000
    long double solarDay = birth;
    const long double f = solarReturnSearch(centuries(birth), solarDay, false);
    EXPECT_EQ(solarDay - 1 + f, birth);
    long double lunarDay = birth + 0.5L;  // the day number of 2 January 2000
    const long double g = lunarReturnSearch(centuries(birth), lunarDay, false);
    EXPECT_EQ(lunarDay - 1 + g, birth);
}

TEST(ReturnSearchBoundsTest, FarStartsStillFindAReturn) {
    // Half a year and a thousand years away from the target: the solar search
    // finds the nearest crossing, the lunar search the first after the start.
    const long double natalT = 1.0L;
    for (long double day : {2451545.5L + 182, 2451545.5L + 365242.5L, 2451545.5L - 365242.5L}) {
        long double solarDay = day;
        const long double f = solarReturnSearch(natalT, solarDay, false);
        EXPECT_LT(std::fabs(solarDay - day), 190) << double(day);
        EXPECT_NEAR(past(sunLongitude(centuries(solarDay - 1 + f)), sunLongitude(natalT)), 0, 0.001L);
        long double lunarDay = day - 0.5L;
        const long double g = lunarReturnSearch(natalT, lunarDay, false);
        EXPECT_NEAR(double(lunarDay - 1 + g), double(firstLunarCrossing(natalT, day - 1)), 0.02);
    }
}

}  // namespace
}  // namespace velmaroon
