#include "engine/sun_moon.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velmaroon {
namespace {

double centuries(double julianDate) { return (julianDate - 2415020.0) / 36525.0; }

// Signed difference a - b reduced into [-180, 180).
double angleBetween(double a, double b) {
    double d = std::fmod(a - b, 360.0);
    if (d >= 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

TEST(SunMoonTest, ReferenceLongitudes) {
    struct Case {
        const char* label;
        double (*theory)(double);
        double T;
        double degrees;
    };
    const Case cases[] = {
        {"Sun, 1 January 2000 12h", sunLongitude, 1.0, 280.3687},
        {"Moon, 1 January 2000 12h", moonLongitude, 1.0, 223.3160},
        {"Sun, 13 October 1992 0h", sunLongitude, 0.9278165640, 199.9082},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.theory(c.T), c.degrees, 0.00006) << c.label;
}

// Moments taken from the almanac, not from this program: the theories must put
// the Sun on 0° Aries at the equinox and the Moon on the Sun at new moon.
TEST(SunMoonTest, AgreesWithObservedEvents) {
    // March equinox 2000: 20 March, 07:35 UT.
    EXPECT_NEAR(angleBetween(sunLongitude(centuries(2451623.5 + 455.0 / 1440.0)), 0.0), 0.0, 0.01);
    // New moons: 6 January 2000 18:14 UT, 11 August 1999 11:08 UT, 1 January 1900 13:52 UT.
    const double newMoons[] = {2451549.5 + 1094.0 / 1440.0, 2451401.5 + 668.0 / 1440.0, 2415020.5 + 832.0 / 1440.0};
    for (double jd : newMoons) {
        const double T = centuries(jd);
        EXPECT_NEAR(angleBetween(moonLongitude(T), sunLongitude(T)), 0.0, 0.05) << "JD " << (double)jd;
    }
}

// Before 1900 T is negative and the mean arguments are negative remainders: the
// results must still lie in [0, 360), the Sun must advance about 1° a day and the
// Moon between 11.7° and 15.4° (the lunar search counts on those bounds).
TEST(SunMoonTest, RangeAndDailyMotionFarFromNineteenHundred) {
    for (double T : {-300.0, -30.0, -4.0, -0.5, 0.0, 1.0, 3.0, 30.0, 300.0}) {
        const double base = 2415020.0 + 36525.0 * T;
        double sunMin = 999, sunMax = -999, moonMin = 999, moonMax = -999;
        for (int day = 0; day < 800; ++day) {
            const double s0 = sunLongitude(centuries(base + day));
            const double m0 = moonLongitude(centuries(base + day));
            ASSERT_TRUE(s0 >= 0 && s0 < 360) << "T " << (double)T;
            ASSERT_TRUE(m0 >= 0 && m0 < 360) << "T " << (double)T;
            double sunStep = sunLongitude(centuries(base + day + 1)) - s0;
            double moonStep = moonLongitude(centuries(base + day + 1)) - m0;
            if (sunStep < 0) sunStep += 360;
            if (moonStep < 0) moonStep += 360;
            sunMin = std::min(sunMin, sunStep), sunMax = std::max(sunMax, sunStep);
            moonMin = std::min(moonMin, moonStep), moonMax = std::max(moonMax, moonStep);
        }
        EXPECT_GT(sunMin, 0.95) << "T " << (double)T;
        EXPECT_LT(sunMax, 1.03) << "T " << (double)T;
        EXPECT_GT(moonMin, 11.7) << "T " << (double)T;
        EXPECT_LT(moonMax, 15.4) << "T " << (double)T;
    }
}

TEST(SunMoonTest, PrecessionOffset) {
    // 1950.0: 24.042° less nutation; it grows by about 50.3" a year.
    EXPECT_NEAR(precessionOffset(0.5), 24.042, 0.005);
    EXPECT_NEAR(precessionOffset(0.0), 23.344, 0.005);
    EXPECT_NEAR(precessionOffset(1.5) - precessionOffset(0.5), 5025.64 / 3600.0, 0.01);
}

}  // namespace
}  // namespace velmaroon
