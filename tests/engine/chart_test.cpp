#include "engine/chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/houses.h"
#include "engine/planets.h"
#include "engine/chart_fixture.h"
#include "base/strings.h"
#include "engine/chart_record.h"

// Counts the allocations of this test program while a test asks for it.
namespace {
int allocationsSeen = 0;
bool countingAllocations = false;
}  // namespace

void* operator new(std::size_t size) {
    if (countingAllocations) ++allocationsSeen;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace velmaroon {
namespace {

using testing::circularDistance;
using testing::computedChart;
using testing::referenceChart;

TEST(Chart, ReferenceChartTimeScaleAndPoints) {
    ChartRecord chart;
    chart.name = "Anna";
    chart.place = "Amsterdam";
    chart.sex = 'V';
    chart.status = 0;
    chart.day = 1;
    chart.month = 1;
    chart.year = 2000;
    chart.localTime = 780;  // 13:00 Central European time
    chart.zoneOffset = -60;
    chart.latitude = 3142;
    chart.longitude = -294;
    chart.houseSystem = Placidus;
    const double ayanamsa = computeChart(chart);

    EXPECT_EQ(chart.julianCenturies, 1.0);
    EXPECT_EQ(chart.gmtHours, 12.0);
    EXPECT_NEAR(chart.obliquity * degreesPerRadian, 23.4392815, 1e-12);
    EXPECT_NEAR(chart.latitudeRadians * degreesPerRadian, 52 + 22 / 60.0, 1e-12);
    EXPECT_EQ(ayanamsa, 0);

    struct Expected {
        PointIndex point;
        double degrees;
    };
    const Expected expected[] = {
        {Sun, 280.38},       {Moon, 223.32},     {Mercury, 271.89},  {Venus, 241.57},
        {Mars, 327.97},      {Jupiter, 25.26},   {Saturn, 40.39},    {Uranus, 314.81},
        {Neptune, 303.20},   {Pluto, 251.47},    {Node, 123.92},     {MeanNode, 125.04},
        {Midheaven, 284.15}, {Ascendant, 35.69}, {EastPoint, 16.67}, {Vertex, 192.54},
    };
    for (const Expected& e : expected)
        EXPECT_LE(circularDistance(chart.points[e.point], static_cast<std::int32_t>(std::lround(e.degrees * 100))), 1)
            << "point " << e.point << " is " << chart.points[e.point];
    EXPECT_EQ(chart.retrogradeMask, 1 << Saturn);

    EXPECT_EQ(chart.name, String("Anna"));
    EXPECT_EQ(chart.place, String("Amsterdam"));
    EXPECT_EQ(chart.sex, 'V');
    EXPECT_EQ(chart.status, 0);
}

TEST(Chart, TimeScale) {
    const ChartRecord newYear1900 = computedChart(1, 1, 1900, 0, 3142, -294, 0, Placidus);
    EXPECT_NEAR(newYear1900.julianCenturies, 0.5 / 36525, 1e-18);

    // Greenwich time outside 0..24 hours carries into the neighbouring day.
    const ChartRecord late = computedChart(1, 1, 1990, 1380, 3142, -294, 0, Placidus);   // 23:00
    const ChartRecord early = computedChart(2, 1, 1990, 30, 3142, -294, -90, Placidus);  // 00:30 - 1:30
    EXPECT_EQ(early.gmtHours, -1.0);
    EXPECT_NEAR(early.julianCenturies, late.julianCenturies, 1e-15);
    for (int j = 0; j < pointCount; ++j)
        if (j < Persephone || j > Demeter) {  // those count days
            EXPECT_EQ(early.points[j], late.points[j]) << j;
        }
}

TEST(Chart, BeforeNineteenHundred) {
    const ChartRecord chart = computedChart(14, 7, 1789, 600, 2912, -140, -9, Placidus);
    EXPECT_LT(chart.julianCenturies, 0);
    EXPECT_GE(chart.ramc, 0);
    EXPECT_LT(chart.ramc, 2 * halfTurn);
    // The MC lies in the same half of the zodiac as the sidereal time.
    EXPECT_LT(circularDistance(chart.points[Midheaven], toCentidegrees(chart.ramc * degreesPerRadian)), 9000);
    EXPECT_GE(chart.points[Moon], 0);
    EXPECT_LE(chart.points[Moon], 36000);
}

// Every stored value of many charts, from the eleventh century to the twenty-second,
// in every house system and both zodiacs, lies in one turn; opposite cusps are
// exactly half a turn apart; only Mercury to Pluto can be retrograde.
TEST(Chart, InvariantsOverManyCharts) {
    const int latitudes[] = {-5400, -4200, -2000, -30, 0, 30, 1400, 3142, 4000, 4500, 5400};
    int charts = 0;
    for (int year = 1020; year <= 2180; year += 37) {
        for (int hs = 0; hs < 2 * houseSystemCount; ++hs) {
            const int word = (hs % houseSystemCount) | (hs >= houseSystemCount ? 0x100 : 0);
            for (int latitude : latitudes) {
                const int month = 1 + (year + hs) % 12;
                const int minutes = (year * 7 + latitude + hs * 97) % 1440;
                const ChartRecord c = computedChart(1 + year % 28, month, year, (minutes + 1440) % 1440, latitude,
                                                    (year % 360) * 10 - 1800, 0, word);
                ++charts;
                for (int j = 0; j < pointCount; ++j) {
                    EXPECT_GE(c.points[j], 0) << year << " " << word << " " << latitude << " point " << j;
                    EXPECT_LE(c.points[j], 36000) << year << " " << word << " " << latitude << " point " << j;
                }
                for (int k = 1; k <= 12; ++k) {
                    EXPECT_GE(c.cusps[k], 0) << year << " " << word << " " << latitude << " cusp " << k;
                    EXPECT_LE(c.cusps[k], 36000) << year << " " << word << " " << latitude << " cusp " << k;
                }
                for (int k = 1; k <= 6; ++k)
                    EXPECT_EQ(std::abs(c.cusps[k + 6] - c.cusps[k]), 18000)
                        << year << " " << word << " " << latitude << " cusps " << k << ", " << k + 6;
                EXPECT_EQ(c.retrogradeMask & ~0x3FC, 0);
            }
        }
    }
    EXPECT_GT(charts, 5000);
}

TEST(Chart, SiderealZodiacShiftsEveryLongitudeAlike) {
    // 1 January 1950, 0:00 Greenwich time: T = 0.5, an offset of 24.042° plus a
    // nutation of at most about 0.005°.
    for (int system = 0; system < houseSystemCount; ++system) {
        const ChartRecord tropical = computedChart(1, 1, 1950, 0, 3142, -294, 0, system);
        ChartRecord sidereal = computedChart(1, 1, 1950, 0, 3142, -294, 0, system | 0x100);
        const double ayanamsa = computeChart(sidereal);
        ASSERT_EQ(tropical.julianCenturies, 0.5);
        EXPECT_NEAR(360 - ayanamsa, 24.042, 0.006);
        for (int j = 0; j < pointCount; ++j) {
            const int shift = ((tropical.points[j] - sidereal.points[j]) % 36000 + 36000) % 36000;
            EXPECT_GE(shift, 2403) << "system " << system << " point " << j;
            EXPECT_LE(shift, 2405) << "system " << system << " point " << j;
        }
        // Whole-sign cusps stay at the beginnings of the signs of their zodiac.
        for (int k = 1; k <= 12 && system != WholeSign; ++k) {
            const int shift = ((tropical.cusps[k] - sidereal.cusps[k]) % 36000 + 36000) % 36000;
            EXPECT_GE(shift, 2403) << "system " << system << " cusp " << k;
            EXPECT_LE(shift, 2405) << "system " << system << " cusp " << k;
        }
    }
}

TEST(Chart, SiderealCorrection) {
    struct Case {
        double t;
        std::int32_t houseSystem;
        double offset;  // degrees subtracted from every tropical longitude
    };
    const Case cases[] = {
        {0, 0x100, 23.344}, {0.5, 0x100, 24.042}, {0.5, 0x4008, 24.042},  // any of bits 8-14
        {0.5, 0x8008, 0},   {0.5, 8, 0},  // bit 15 alone and a clear second byte are tropical
    };
    for (const Case& c : cases) {
        const double correction = siderealCorrection(c.t, c.houseSystem);
        if (c.offset == 0) {
            EXPECT_EQ(correction, 0) << std::hex << c.houseSystem;
        } else {
            EXPECT_NEAR(360 - correction, c.offset, 0.006) << c.t;
        }
    }
}

// Whether the ecliptic longitude lies on the western half of the prime vertical
// of the chart: the check of a Vertex from its definition.
void expectOnWesternPrimeVertical(const ChartRecord& c, const char* what) {
    const double lambda = c.points[Vertex] / 100.0 * radiansPerDegree;
    const double e = c.obliquity, phi = c.latitudeRadians;
    const double rightAscension = std::atan2(std::sin(lambda) * std::cos(e), std::cos(lambda));
    const double declination = std::asin(std::sin(e) * std::sin(lambda));
    const double hourAngle = c.ramc - rightAscension;
    const double north =
        std::cos(phi) * std::sin(declination) - std::sin(phi) * std::cos(declination) * std::cos(hourAngle);
    EXPECT_NEAR(north, 0, 2e-4) << what << ": not on the prime vertical, Vertex " << c.points[Vertex];
    if (std::fabs(std::sin(hourAngle)) > 1e-3) {
        EXPECT_GT(std::sin(hourAngle), 0) << what << ": east of the meridian, Vertex " << c.points[Vertex];
    }
}

TEST(Chart, VertexLiesWestOfTheMeridianAtEveryLatitude) {
    // Below a latitude equal to the obliquity the bare formula gives the eastern
    // intersection for part of the day; at 70° N the Ascendant itself lies west
    // of the meridian for part of the day.
    const int latitudes[] = {30, 300, 600, 1200, 1380, 1800, 3142, 4200, -30, -600, -1200, -4200};
    for (int latitude : latitudes)
        for (int minutes = 0; minutes < 1440; minutes += 15) {
            const ChartRecord c = computedChart(21, 6, 1987, minutes, latitude, -294, 0, Placidus);
            expectOnWesternPrimeVertical(c, (std::to_string(latitude) + "' at " + std::to_string(minutes)).c_str());
        }
}

TEST(Chart, VertexAtTheEquator) {
    // The prime vertical is the equator: the Vertex is 0° or 180°, the one in the west.
    for (int minutes = 0; minutes < 1440; minutes += 60) {
        const ChartRecord c = computedChart(1, 1, 2000, minutes, 0, -294, 0, Placidus);
        EXPECT_TRUE(c.points[Vertex] == 0 || c.points[Vertex] == 18000 || c.points[Vertex] == 36000)
            << minutes << ": " << c.points[Vertex];
        expectOnWesternPrimeVertical(c, std::to_string(minutes).c_str());
    }
}

TEST(Chart, HypotheticalBodies) {
    struct Case {
        int day, month, year;
        PointIndex body;
        std::int32_t expected;
    };
    const Case cases[] = {
        // Exactly half a hundredth of a degree goes up: Persephone whenever the
        // day is 3 more than a multiple of 6.
        // Each of these halves is sent down by plain floating-point arithmetic.
        {3, 1, 2000, Persephone, 35506},
        {3, 1, 1600, Persephone, 11506},
        {9, 1, 1600, Persephone, 11507},
        {21, 1, 1600, Persephone, 11509},
        {24, 1, 1630, Hermes, 8},
        {6, 4, 1630, Hermes, 18},
        {1, 1, 2000, Persephone, 35505},
        {1, 1, 2000, Hermes, 18504},
        {1, 1, 2000, Demeter, 28003},
        // Negative before reduction: Hermes before 1630, Demeter before 1300.
        {1, 1, 1600, Hermes, 34504},
        {1, 1, 1200, Demeter, 32003},
    };
    for (const Case& c : cases) {
        const ChartRecord morning = computedChart(c.day, c.month, c.year, 360, 3142, -294, 0, Placidus);
        const ChartRecord evening = computedChart(c.day, c.month, c.year, 1320, 3142, -294, 0, Placidus);
        EXPECT_EQ(morning.points[c.body], c.expected) << c.day << "-" << c.month << "-" << c.year << " " << c.body;
        EXPECT_EQ(evening.points[c.body], c.expected) << "the time of day does not count";
    }
}

// The program computes in double; its long double build is the reference. Over
// charts from 1600 to 2400 at every latitude, in every house system and both
// zodiacs, both store the same values, and the record's times and angles are the
// reference's, correctly rounded. (bench_precision_bench does this for 1.8
// million charts and the return searches.)
TEST(Chart, TheDoubleBuildStoresWhatTheLongDoubleReferenceStores) {
    int charts = 0;
    for (int k = 0; k < 400; ++k) {
        const int year = 1600 + (k * 797) % 801;
        const int latitude = (k * 2311) % 10799 - 5399;
        for (int hs = 0; hs < 2 * houseSystemCount; ++hs) {
            ChartRecord fast;
            fast.day = static_cast<std::int16_t>(1 + (k * 13) % 28);
            fast.month = static_cast<std::int16_t>(1 + (k * 7) % 12);
            fast.year = static_cast<std::int16_t>(year);
            fast.localTime = static_cast<std::int16_t>((k * 677) % 1440);
            fast.latitude = static_cast<std::int16_t>(latitude);
            fast.longitude = static_cast<std::int16_t>((k * 4099) % 21601 - 10800);
            fast.zoneOffset = static_cast<std::int16_t>(15 * ((k * 37) % 105 - 56));
            fast.houseSystem = (hs % houseSystemCount) | (hs >= houseSystemCount ? 0x100 : 0);
            ChartRecord reference = fast;
            generic::computeChart<double>(fast);
            const generic::ChartAngles<long double> angles = generic::computeChart<long double>(reference);
            const std::string label = std::to_string(year) + " latitude " + std::to_string(latitude) + " system " +
                                      std::to_string(fast.houseSystem);
            for (int j = 0; j < pointCount; ++j)
                ASSERT_EQ(fast.points[j], reference.points[j]) << label << " point " << j;
            for (int c = 1; c <= 12; ++c) ASSERT_EQ(fast.cusps[c], reference.cusps[c]) << label << " cusp " << c;
            ASSERT_EQ(fast.retrogradeMask, reference.retrogradeMask) << label;
            EXPECT_EQ(fast.julianCenturies, static_cast<double>(angles.julianCenturies)) << label;
            EXPECT_EQ(fast.obliquity, static_cast<double>(angles.obliquity)) << label;
            EXPECT_EQ(fast.ramc, static_cast<double>(angles.ramc)) << label;
            EXPECT_EQ(fast.latitudeRadians, static_cast<double>(angles.latitudeRadians)) << label;
            ++charts;
        }
    }
    EXPECT_EQ(charts, 800 * houseSystemCount);
}

TEST(Chart, ComputesWithoutAllocating) {
    ChartRecord chart;
    chart.day = 1;
    chart.month = 1;
    chart.year = 2000;
    chart.localTime = 720;
    chart.zoneOffset = 0;
    chart.latitude = 4200;
    chart.longitude = -294;
    allocationsSeen = 0;
    countingAllocations = true;
    for (int system = 0; system < 2 * houseSystemCount; ++system) {
        chart.houseSystem = (system % houseSystemCount) | (system >= houseSystemCount ? 0x100 : 0);
        computeChart(chart);
    }
    countingAllocations = false;
    EXPECT_EQ(allocationsSeen, 0);
}

}  // namespace
}  // namespace velmaroon
