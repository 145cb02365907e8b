#include "engine/sun_moon.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velmaroon {
namespace {

long double centuries(long double julianDate) { return (julianDate - 2415020.0L) / 36525.0L; }

// Signed difference a - b reduced into [-180, 180).
long double angleBetween(long double a, long double b) {
    long double d = std::fmod(a - b, 360.0L);
    if (d >= 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

TEST(SunMoonTest, ReferenceLongitudes) {
    struct Case {
        const char* label;
        long double (*theory)(long double);
        long double T;
        long double degrees;
    };
    const Case cases[] = {
        {"Sun, 1 January 2000 12h", sunLongitude, 1.0L, 280.3687L},
        {"Moon, 1 January 2000 12h", moonLongitude, 1.0L, 223.3160L},
        {"Sun, 13 October 1992 0h", sunLongitude, 0.9278165640L, 199.9082L},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.theory(c.T), c.degrees, 0.00006L) << c.label;
}

// Moments taken from the almanac, not from this program: the theories must put
// the Sun on 0° Aries at the equinox and the Moon on the Sun at new moon.
TEST(SunMoonTest, AgreesWithObservedEvents) {
    // March equinox 2000: 20 March, 07:35 UT.
    EXPECT_NEAR(angleBetween(sunLongitude(centuries(2451623.5L + 455.0L / 1440.0L)), 0.0L), 0.0L, 0.01L);
    // New moons: 6 January 2000 18:14 UT, 11 August 1999 11:08 UT, 1 January 1900 13:52 UT.
    const long double newMoons[] = {2451549.5L + 1094.0L / 1440.0L, 2451401.5L + 668.0L / 1440.0L,
                                    2415020.5L + 832.0L / 1440.0L};
    for (long double jd : newMoons) {
        const long double T = centuries(jd);
        EXPECT_NEAR(angleBetween(moonLongitude(T), sunLongitude(T)), 0.0L, 0.05L) << "JD " << (double)jd;
    }
}

// Before 1900 T is negative and the mean arguments are negative remainders: the
// results must still lie in [0, 360), the Sun must advance about 1° a day and the
// Moon between 11.7° and 15.4° (the lunar search counts on those bounds).
TEST(SunMoonTest, RangeAndDailyMotionFarFromNineteenHundred) {
    for (long double T : {-300.0L, -30.0L, -4.0L, -0.5L, 0.0L, 1.0L, 3.0L, 30.0L, 300.0L}) {
        const long double base = 2415020.0L + 36525.0L * T;
        long double sunMin = 999, sunMax = -999, moonMin = 999, moonMax = -999;
        for (int day = 0; day < 800; ++day) {
            const long double s0 = sunLongitude(centuries(base + day));
            const long double m0 = moonLongitude(centuries(base + day));
            ASSERT_TRUE(s0 >= 0 && s0 < 360) << "T " << (double)T;
            ASSERT_TRUE(m0 >= 0 && m0 < 360) << "T " << (double)T;
            long double sunStep = sunLongitude(centuries(base + day + 1)) - s0;
            long double moonStep = moonLongitude(centuries(base + day + 1)) - m0;
            if (sunStep < 0) sunStep += 360;
            if (moonStep < 0) moonStep += 360;
            sunMin = std::min(sunMin, sunStep), sunMax = std::max(sunMax, sunStep);
            moonMin = std::min(moonMin, moonStep), moonMax = std::max(moonMax, moonStep);
        }
        EXPECT_GT(sunMin, 0.95L) << "T " << (double)T;
        EXPECT_LT(sunMax, 1.03L) << "T " << (double)T;
        EXPECT_GT(moonMin, 11.7L) << "T " << (double)T;
        EXPECT_LT(moonMax, 15.4L) << "T " << (double)T;
    }
}

TEST(SunMoonTest, PrecessionOffset) {
    // 1950.0: 24.042° less nutation; it grows by about 50.3" a year.
    EXPECT_NEAR(precessionOffset(0.5L), 24.042L, 0.005L);
    EXPECT_NEAR(precessionOffset(0.0L), 23.344L, 0.005L);
    EXPECT_NEAR(precessionOffset(1.5L) - precessionOffset(0.5L), 5025.64L / 3600.0L, 0.01L);
}

}  // namespace
}  // namespace velmaroon
