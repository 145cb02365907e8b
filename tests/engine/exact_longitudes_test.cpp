#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/angles.h"
#include "engine/chart.h"
#include "engine/chart_record.h"
#include "engine/planets.h"

namespace velmaroon {
namespace {

// Charts of many dates and places, both zodiacs, every house system: each
// longitude before rounding rounds to the stored point, and one body's
// longitude alone (bodyLongitude, plus the chart's correction) is the chart's.
TEST(ExactLongitudesTest, RoundToTheStoredPointsAndAgreeWithOneBodyAlone) {
    int charts = 0;
    for (int year = 1620; year <= 2380; year += 37)
        for (int zodiac : {0, 0x100})
            for (int system = 0; system < houseSystemCount; ++system) {
                ChartRecord chart;
                chart.day = static_cast<std::int16_t>(1 + (year * 7) % 28);
                chart.month = static_cast<std::int16_t>(1 + year % 12);
                chart.year = static_cast<std::int16_t>(year);
                chart.localTime = static_cast<std::int16_t>((year * 53) % 1440);
                chart.zoneOffset = -60;
                chart.latitude = static_cast<std::int16_t>((year * 31) % 7000 - 3500);
                chart.longitude = static_cast<std::int16_t>((year * 97) % 20000 - 10000);
                chart.houseSystem = system | zodiac;
                ChartRecord plain = chart;
                ExactLongitudes exact;
                const double ayanamsa = computeChart(chart, exact);
                computeChart(plain);
                ASSERT_EQ(chart, plain) << "the chart is the same with and without its exact longitudes";
                for (int j = 0; j < pointCount; ++j) {
                    SCOPED_TRACE("point " + std::to_string(j) + ", " + std::to_string(year));
                    EXPECT_EQ(toCentidegrees(exact.points[j]), chart.points[j]);
                    EXPECT_GE(exact.points[j], 0);
                    EXPECT_LE(exact.points[j], 360);
                }
                for (PointIndex body :
                     {Sun, Moon, Mercury, Venus, Mars, Jupiter, Saturn, Uranus, Neptune, Pluto, Node, MeanNode}) {
                    const double alone = normaliseDegrees(bodyLongitude(body, chart.julianCenturies) + ayanamsa);
                    double d = std::fabs(alone - exact.points[body]);
                    if (d > 180) d = 360 - d;
                    EXPECT_LT(d, 1e-9) << "body " << body << ", " << year;
                }
                ++charts;
            }
    EXPECT_EQ(charts, 21 * 2 * houseSystemCount);
}

}  // namespace
}  // namespace velmaroon
