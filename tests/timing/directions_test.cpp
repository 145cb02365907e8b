#include "timing/directions.h"

#include <gtest/gtest.h>

#include "engine/calendar.h"
#include "engine/sun_moon.h"

namespace velmaroon {
namespace {

TEST(DirectionArcTest, FixedRateMethodsAtForty) {
    // 1 January 1960 to 1 January 2000: 14610 days, 40.0 years of 365.25 days.
    struct Case {
        int method;
        double arc, increase;
        int window;
    };
    const Case cases[] = {
        {DegreeForAYear, 40.0, 1.0, 100},
        {Naibod, 39.4258888, 0.98564722, 99},
    };
    for (const Case& c : cases) {
        const DirectionArc a = directionArc(1, 1, 1960, 1, 1, 2000, c.method);
        EXPECT_NEAR(a.arc, c.arc, 1e-6) << c.method;
        EXPECT_NEAR(a.increase, c.increase, 1e-9) << c.method;
        EXPECT_EQ(a.window, c.window) << c.method;
    }
    // Before birth the arcs are negative.
    EXPECT_NEAR(directionArc(1, 1, 2000, 1, 1, 1960, DegreeForAYear).arc, -40.0, 1e-9);
}

TEST(DirectionArcTest, TrueSolarArc) {
    // At 40 the progressed Sun stands 40 days after birth: about 39 to 41 degrees
    // depending on the season, and moves on by about a degree in the next year.
    for (int month = 1; month <= 12; ++month) {
        const DirectionArc a = directionArc(15, month, 1960, 15, month, 2000, DayForAYear);
        EXPECT_GT(a.arc, 38.0) << month;
        EXPECT_LT(a.arc, 41.0) << month;
        EXPECT_GT(a.increase, 0.95) << month;
        EXPECT_LT(a.increase, 1.02) << month;
        EXPECT_EQ(a.window, static_cast<int>(a.increase * 100 + 0.5)) << month;
    }
    // Across 0° Aries: a natal Sun near 359°, progressed two years to about 1°.
    const DirectionArc across = directionArc(19, 3, 1999, 19, 3, 2001, DayForAYear);
    const double natal = sunLongitude((dayNumber(19, 3, 1999) + 0.5 - 2415020) / 36525);
    ASSERT_GT(natal, 358.0);
    EXPECT_NEAR(across.arc, 2.0, 0.1);
    // Unknown method values are read as the true solar arc.
    EXPECT_EQ(directionArc(19, 3, 1999, 19, 3, 2001, 7).arc, across.arc);
}

}  // namespace
}  // namespace velmaroon
