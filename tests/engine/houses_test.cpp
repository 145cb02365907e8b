#include "engine/houses.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/chart.h"
#include "engine/chart_fixture.h"
#include "engine/chart_record.h"

namespace velmaroon {
namespace {

using testing::circularDistance;
using testing::computedChart;
using testing::referenceChart;

TEST(Houses, ReferenceCuspsOfEverySystem) {
    const double expected[houseSystemCount][12] = {
        {16.67, 47.82, 76.52, 104.15, 132.90, 164.11, 196.67, 227.82, 256.52, 284.15, 312.90, 344.11},  // Meridian
        {35.69, 74.46, 91.54, 104.15, 119.34, 150.18, 215.69, 254.46, 271.54, 284.15, 299.34, 330.18},  // Regiomontanus
        {35.69, 58.51, 81.33, 104.15, 141.33, 178.51, 215.69, 238.51, 261.33, 284.15, 321.33, 358.51},  // Porphyry
        {35.69, 65.69, 95.69, 125.69, 155.69, 185.69, 215.69, 245.69, 275.69, 305.69, 335.69, 5.69},    // Equal
        {14.15, 42.90, 74.11, 106.67, 137.82, 166.52, 194.15, 222.90, 254.11, 286.67, 317.82, 346.52},  // Morinus
        {35.69, 66.91, 87.85, 104.15, 130.49, 170.84, 215.69, 246.91, 267.85, 284.15, 310.49, 350.84},  // Koch
        {35.69, 67.09, 86.46, 104.15, 124.39, 155.07, 215.69, 247.09, 266.46, 284.15, 304.39, 335.07},  // Topocentric
        {35.69, 83.26, 96.10, 104.15, 113.19, 132.78, 215.69, 263.26, 276.10, 284.15, 293.19, 312.78},  // Campanus
        {35.69, 67.74, 87.01, 104.15, 124.07, 155.01, 215.69, 247.74, 267.01, 284.15, 304.07, 335.01},  // Placidus
        {30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330, 0},                                        // whole signs
    };
    for (int system = 0; system < houseSystemCount; ++system) {
        const ChartRecord chart = referenceChart(system);
        EXPECT_EQ(chart.points[Midheaven], 28415) << system;
        EXPECT_EQ(chart.points[Ascendant], 3569) << system;
        for (int k = 1; k <= 12; ++k)
            EXPECT_LE(
                circularDistance(chart.cusps[k], static_cast<std::int32_t>(std::lround(expected[system][k - 1] * 100))),
                1)
                << "system " << system << " cusp " << k << " is " << chart.cusps[k];
        // The part of fortune from cusp 1 of the system: East Point in Meridian, not the Ascendant in Morinus;
        // from the Ascendant itself in whole signs, whose cusp 1 is the beginning of its sign.
        const std::int32_t from = system == WholeSign ? chart.points[Ascendant] : chart.cusps[1];
        EXPECT_EQ(chart.points[Pars], ((from + chart.points[Moon] - chart.points[Sun]) % 36000 + 36000) % 36000)
            << system;
    }
    EXPECT_EQ(referenceChart(Meridian).cusps[1], referenceChart(Meridian).points[EastPoint]);
}

TEST(Houses, SystemAboveNineKeepsTheCuspsAndStillSetsTheAngles) {
    for (int word : {10, 12, 15}) {
        ChartRecord chart;
        chart.day = 1;
        chart.month = 1;
        chart.year = 2000;
        chart.localTime = 720;
        chart.zoneOffset = 0;
        chart.latitude = 3142;
        chart.longitude = -294;
        chart.houseSystem = word;
        for (int k = 1; k <= 12; ++k) chart.cusps[k] = 1000 * k;
        computeChart(chart);
        for (int k = 1; k <= 12; ++k) EXPECT_EQ(chart.cusps[k], 1000 * k) << word;
        EXPECT_EQ(chart.points[Midheaven], 28415);
        EXPECT_EQ(chart.points[Ascendant], 3569);
        // Cusp 1 at 10°, Moon at 223.32°, Sun at 280.38°: 10 + 223.32 - 280.38 wraps to 312.94°.
        EXPECT_EQ(chart.points[Pars], 31294) << word;
    }
}

// 70° N with a sidereal time near 90°: Koch and Placidus have no solution for
// some cusps. The Porphyry cusp of the same chart stands in for those.
TEST(Houses, BeyondThePolarCircle) {
    // 1 January 2000, 23:18 Greenwich time at Greenwich: a sidereal time near 90°.
    const ChartRecord porphyry = computedChart(1, 1, 2000, 1398, 4200, 0, 0, Porphyry);
    ASSERT_NEAR(porphyry.ramc * degreesPerRadian, 90, 1);

    const ChartRecord koch = computedChart(1, 1, 2000, 1398, 4200, 0, 0, Koch);
    for (int k = 1; k <= 12; ++k) EXPECT_EQ(koch.cusps[k], porphyry.cusps[k]) << "Koch cusp " << k;
    EXPECT_EQ(koch.cusps[1], koch.points[Ascendant]);
    EXPECT_EQ(koch.cusps[10], koch.points[Midheaven]);
    EXPECT_EQ(koch.cusps[4], (koch.points[Midheaven] + 18000) % 36000);
    EXPECT_EQ(koch.cusps[7], (koch.points[Ascendant] + 18000) % 36000);
    EXPECT_EQ(koch.points[Pars], ((koch.cusps[1] + koch.points[Moon] - koch.points[Sun]) % 36000 + 36000) % 36000);

    const ChartRecord placidus = computedChart(1, 1, 2000, 1398, 4200, 0, 0, Placidus);
    EXPECT_EQ(placidus.cusps[1], placidus.points[Ascendant]);
    EXPECT_EQ(placidus.cusps[10], placidus.points[Midheaven]);
    int replaced = 0;
    for (int k = 1; k <= 12; ++k) {
        EXPECT_GE(placidus.cusps[k], 0);
        EXPECT_LE(placidus.cusps[k], 36000);
        if (placidus.cusps[k] == porphyry.cusps[k]) ++replaced;
    }
    EXPECT_GT(replaced, 4) << "some intermediate cusps have no solution here";

    // The other systems are computed as everywhere else, not replaced.
    for (int system : {Meridian, Regiomontanus, Morinus, Topocentric, Campanus}) {
        const ChartRecord other = computedChart(1, 1, 2000, 1398, 4200, 0, 0, system);
        EXPECT_NE(other.cusps[2], porphyry.cusps[2]) << system;
        EXPECT_NE(other.cusps[11], porphyry.cusps[11]) << system;
    }
}

TEST(Houses, PlacidusCuspWithoutSolutionIsNotANumber) {
    const double r = 90 * radiansPerDegree;
    const double latitude = 70 * radiansPerDegree;
    const double obliquity = 23.44 * radiansPerDegree;
    EXPECT_TRUE(std::isnan(semiArcLongitude(r + 30 * radiansPerDegree, 3, r, latitude, obliquity, -1)));
    EXPECT_FALSE(std::isnan(semiArcLongitude(r + 30 * radiansPerDegree, 3, r, 52 * radiansPerDegree, obliquity, -1)));
}

TEST(Houses, AtThePolesTheHousesOfTheNearestLatitude) {
    for (int minutes = 0; minutes < 1440; minutes += 120)
        for (int system = 0; system < houseSystemCount; ++system)
            for (int sign : {1, -1}) {
                const ChartRecord pole = computedChart(1, 1, 2000, minutes, sign * 5400, -294, 0, system);
                const ChartRecord near = computedChart(1, 1, 2000, minutes, sign * 5399, -294, 0, system);
                for (int k = 1; k <= 12; ++k) EXPECT_EQ(pole.cusps[k], near.cusps[k]) << minutes << " " << system;
                EXPECT_EQ(pole.points[Ascendant], near.points[Ascendant]);
                EXPECT_EQ(pole.points[Midheaven], near.points[Midheaven]);
            }
}

TEST(Houses, PolesAndEquatorGiveDefinedCusps) {
    for (int latitude : {5400, -5400, 0})
        for (int minutes = 0; minutes < 1440; minutes += 90)
            for (int system = 0; system < houseSystemCount; ++system) {
                const ChartRecord c = computedChart(1, 1, 2000, minutes, latitude, -294, 0, system);
                for (int k = 1; k <= 12; ++k) {
                    EXPECT_GE(c.cusps[k], 0) << latitude << " " << minutes << " " << system << " " << k;
                    EXPECT_LE(c.cusps[k], 36000) << latitude << " " << minutes << " " << system << " " << k;
                }
                for (int k = 1; k <= 6; ++k) EXPECT_EQ(std::abs(c.cusps[k + 6] - c.cusps[k]), 18000);
                EXPECT_GE(c.points[Pars], 0);
                EXPECT_LT(c.points[Pars], 36000);
            }
}

TEST(Houses, MidheavenFollowsTheSiderealTime) {
    struct Case {
        double ramcDegrees, expected;
    };
    const Case cases[] = {{0, 0}, {90, 90}, {180, 180}, {270, 270}, {45, 47.47}, {200, 201.6}, {315, 312.53}};
    const double obliquity = 23.44 * radiansPerDegree;
    for (const Case& c : cases)
        EXPECT_NEAR(midheavenLongitude(c.ramcDegrees * radiansPerDegree, obliquity), c.expected, 0.05) << c.ramcDegrees;
}

}  // namespace
}  // namespace velmaroon
