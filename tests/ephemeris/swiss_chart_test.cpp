// Charts computed with Swiss Ephemeris against the library itself: every
// position the library gives must be the library's value rounded to the stored
// hundredths (0.0001° either way, for a value on the edge of two hundredths).
#include <gtest/gtest.h>

#include <swephexp.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "engine/angles.h"
#include "engine/chart.h"
#include "engine/chart_record.h"
#include "engine/sun_moon.h"
#include "ephemeris/chart_ephemeris.h"
#include "ephemeris/swiss_ephemeris.h"

namespace velmaroon {
namespace {

struct Birth {
    const char* label;
    int day, month, year, localTime, latitude, longitude, zoneOffset;  // the units of the chart record
    std::int32_t houseSystem;
};

// clang-format off
const Birth births[] = {
    {"1800, the first day of the files",      2, 1, 1800,  30, 3125,  -307,  -20, Placidus},
    {"1850 sidereal Koch",                   15, 6, 1850, 600, 3125,  -307,  -20, 256 + Koch},
    {"1899, the last hour of the century",   31,12, 1899,1439, 3083,  -261,  -20, Regiomontanus},
    {"1950 Utrecht",                         12, 5, 1950, 870, 3125,  -307,  -60, Placidus},
    {"2000 sidereal Equal",                   1, 1, 2000, 720, 3142,  -294,    0, 256 + Equal},
    {"2024 Sydney, Campanus",                29, 2, 2024, 300,-2032, -9072, -660, Campanus},
    {"2100 Buenos Aires, Topocentric",        1, 7, 2100,1200,-2076,  2087,  180, Topocentric},
    {"2250 Reykjavik, Porphyry",             21, 3, 2250,  45, 3848,  1317,    0, Porphyry},
    {"2300 sidereal Morinus",                 9, 9, 2300, 999, 2400,  4500,  300, 256 + Morinus},
    {"2399, the end of the files, Meridian", 30,12, 2399, 100, 3125,  -307,  -60, Meridian},
    {"1977 Tromso, beyond the polar circle", 20,12, 1977, 480, 4179, -1137,  -60, Placidus},
};
// clang-format on

ChartRecord chartOf(const Birth& b, bool extraPoints = false) {
    ChartRecord c;
    c.day = std::int16_t(b.day), c.month = std::int16_t(b.month), c.year = std::int16_t(b.year);
    c.localTime = std::int16_t(b.localTime);
    c.latitude = std::int16_t(b.latitude), c.longitude = std::int16_t(b.longitude);
    c.zoneOffset = std::int16_t(b.zoneOffset);
    c.houseSystem = b.houseSystem;
    c.choices.ephemeris = Ephemeris::Swiss;
    c.choices.extraPoints = extraPoints;
    return c;
}

double julianDayOf(const Birth& b) {
    return swe_julday(b.year, b.month, b.day, (b.localTime + b.zoneOffset) / 60.0, SE_GREG_CAL);
}

int libraryFlags(const Birth& b) {
    swe_set_sid_mode(SE_SIDM_FAGAN_BRADLEY, 0, 0);
    return SEFLG_SWIEPH | SEFLG_SPEED | (isSidereal(b.houseSystem) ? SEFLG_SIDEREAL : 0);
}

// Whether a stored longitude is the library's longitude rounded to hundredths.
bool agrees(std::int32_t stored, double degrees) {
    for (double d : {-1e-4, 0.0, 1e-4})
        if (toCentidegrees(normaliseDegrees(degrees + d)) % 36000 == stored % 36000) return true;
    return false;
}

std::string shown(std::int32_t stored, double degrees) {
    return "stored " + std::to_string(stored / 100.0) + ", library " + std::to_string(degrees);
}

class SwissChart : public ::testing::Test {
protected:
    void SetUp() override { setSwissDataFolder(nullptr); }
    void TearDown() override { setSwissDataFolder(nullptr); }
};

TEST_F(SwissChart, EveryPlanetAndNodeIsTheLibrarysPositionFrom1800To2400) {
    const struct {
        int point, body;
    } bodies[] = {{Sun, SE_SUN},         {Moon, SE_MOON},       {Mercury, SE_MERCURY}, {Venus, SE_VENUS},
                  {Mars, SE_MARS},       {Jupiter, SE_JUPITER}, {Saturn, SE_SATURN},   {Uranus, SE_URANUS},
                  {Neptune, SE_NEPTUNE}, {Pluto, SE_PLUTO},     {Node, SE_TRUE_NODE},  {MeanNode, SE_MEAN_NODE}};
    for (const Birth& b : births) {
        SCOPED_TRACE(b.label);
        ChartRecord chart = chartOf(b);
        castChart(chart);
        EXPECT_EQ(chart.source, EphemerisSource::SwissFiles);
        for (const auto& [point, body] : bodies) {
            double x[6] = {};
            char error[AS_MAXCH] = {};
            ASSERT_GE(swe_calc_ut(julianDayOf(b), body, libraryFlags(b), x, error), 0) << error;
            EXPECT_TRUE(agrees(chart.points[point], x[0]))
                << "point " << point << ": " << shown(chart.points[point], x[0]);
            if (point >= Mercury && point <= Pluto) {
                EXPECT_EQ((chart.retrogradeMask >> point) & 1, x[3] < 0 ? 1 : 0) << "point " << point;
            }
        }
        EXPECT_EQ(chart.retrogradeMask & ~0x3FC, 0);
    }
}

TEST_F(SwissChart, TheHousesAnglesVertexAndEastPointAreThoseOfTheLibrarysHouses) {
    // The program's house systems by the library's letters.
    const char letters[houseSystemCount] = {'X', 'R', 'O', 'A', 'M', 'K', 'T', 'C', 'P'};
    for (const Birth& b : births) {
        if (std::abs(b.latitude) > 66 * 60) continue;  // beyond the polar circles each fills in its own way
        SCOPED_TRACE(b.label);
        ChartRecord chart = chartOf(b);
        castChart(chart);
        double cusps[13] = {}, ascmc[10] = {};
        swe_set_sid_mode(SE_SIDM_FAGAN_BRADLEY, 0, 0);
        ASSERT_GE(swe_houses_ex(julianDayOf(b), isSidereal(b.houseSystem) ? SEFLG_SIDEREAL : 0, b.latitude / 60.0,
                                -b.longitude / 60.0, letters[houseSystemOf(b.houseSystem)], cusps, ascmc),
                  0);
        for (int h = 1; h <= 12; ++h)
            EXPECT_TRUE(agrees(chart.cusps[h], cusps[h])) << "cusp " << h << ": " << shown(chart.cusps[h], cusps[h]);
        EXPECT_TRUE(agrees(chart.points[Ascendant], ascmc[SE_ASC])) << shown(chart.points[Ascendant], ascmc[SE_ASC]);
        EXPECT_TRUE(agrees(chart.points[Midheaven], ascmc[SE_MC])) << shown(chart.points[Midheaven], ascmc[SE_MC]);
        EXPECT_TRUE(agrees(chart.points[Vertex], ascmc[SE_VERTEX])) << shown(chart.points[Vertex], ascmc[SE_VERTEX]);
        EXPECT_TRUE(agrees(chart.points[EastPoint], ascmc[SE_EQUASC]))
            << shown(chart.points[EastPoint], ascmc[SE_EQUASC]);
        EXPECT_NEAR(chart.ramc * degreesPerRadian, ascmc[SE_ARMC], 1e-9);
    }
}

TEST_F(SwissChart, ChironAndLilithAreTheLibrarysWhenAskedForAndLeftOutOtherwise) {
    for (const Birth& b : births) {
        SCOPED_TRACE(b.label);
        ChartRecord without = chartOf(b);
        castChart(without);
        EXPECT_EQ(without.extraKnown, 0);
        EXPECT_EQ(without.extraPoints[Chiron], 0);

        ChartRecord chart = chartOf(b, true);
        castChart(chart);
        ASSERT_EQ(chart.extraKnown, (1 << Chiron) | (1 << Lilith));
        for (const auto& [index, body] : {std::pair{Chiron, SE_CHIRON}, std::pair{Lilith, SE_MEAN_APOG}}) {
            double x[6] = {};
            char error[AS_MAXCH] = {};
            ASSERT_GE(swe_calc_ut(julianDayOf(b), body, libraryFlags(b), x, error), 0) << error;
            EXPECT_TRUE(agrees(chart.extraPoints[index], x[0])) << shown(chart.extraPoints[index], x[0]);
            EXPECT_EQ((chart.extraRetrograde >> index) & 1, x[3] < 0 ? 1 : 0);
        }
        // The twenty points do not depend on the extra ones.
        for (int j = 0; j < pointCount; ++j) EXPECT_EQ(chart.points[j], without.points[j]) << j;
    }
}

TEST_F(SwissChart, TheOwnTheoriesGiveLilithButNoChiron) {
    double worst = 0;
    for (const Birth& b : births) {
        SCOPED_TRACE(b.label);
        ChartRecord chart = chartOf(b, true);
        chart.choices.ephemeris = Ephemeris::Own;
        chart.houseSystem = houseSystemOf(b.houseSystem);  // tropical: the library's mean apogee of date
        castChart(chart);
        EXPECT_EQ(chart.source, EphemerisSource::Own);
        ASSERT_EQ(chart.extraKnown, 1 << Lilith);
        EXPECT_EQ(chart.extraRetrograde, 0);
        double x[6] = {};
        char error[AS_MAXCH] = {};
        swe_calc_ut(julianDayOf(b), SE_MEAN_APOG, SEFLG_SWIEPH, x, error);
        // The library's apogee is apparent: nutation (at most 0.005°) comes on top.
        double d = std::fabs(chart.extraPoints[Lilith] / 100.0 - x[0]);
        if (d > 180) d = 360 - d;
        worst = std::max(worst, d);
        EXPECT_LT(d, 0.015) << shown(chart.extraPoints[Lilith], x[0]);
        EXPECT_NEAR(meanLunarApogee(chart.julianCenturies), x[0], 0.01);
    }
    RecordProperty("worstLilithDegrees", std::to_string(worst));
}

TEST_F(SwissChart, WithoutItsDataFilesTheLibraryComputesByMoshierAndSaysSo) {
    char folder[] = "/tmp/velmaroon-no-ephemeris-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    setSwissDataFolder(folder);
    for (const Birth& b : births) {
        SCOPED_TRACE(b.label);
        ChartRecord chart = chartOf(b, true);
        castChart(chart);
        EXPECT_EQ(chart.source, EphemerisSource::SwissMoshier);
        // Chiron needs its file; the mean apogee is a formula.
        EXPECT_EQ(chart.extraKnown, 1 << Lilith);
        double x[6] = {};
        char error[AS_MAXCH] = {};
        swe_calc_ut(julianDayOf(b), SE_PLUTO, SEFLG_MOSEPH | (libraryFlags(b) & SEFLG_SIDEREAL), x, error);
        EXPECT_TRUE(agrees(chart.points[Pluto], x[0])) << shown(chart.points[Pluto], x[0]);
    }
    setSwissDataFolder(nullptr);
    rmdir(folder);
    ChartRecord again = chartOf(births[3]);
    castChart(again);
    EXPECT_EQ(again.source, EphemerisSource::SwissFiles);
}

TEST_F(SwissChart, BeyondTheFilesMoshierAndBeyondTheLibraryTheOwnTheories) {
    ChartRecord later = chartOf(births[3]);
    later.year = 2600;
    castChart(later);
    EXPECT_EQ(later.source, EphemerisSource::SwissMoshier);

    ChartRecord far = chartOf(births[3]);
    far.year = 3500;
    castChart(far);
    EXPECT_EQ(far.source, EphemerisSource::SwissUnavailable);
    ChartRecord own = far;
    own.choices.ephemeris = Ephemeris::Own;
    computeChart(own);
    for (int j = 0; j < pointCount; ++j) EXPECT_EQ(far.points[j], own.points[j]) << j;
}

TEST_F(SwissChart, TheOwnTheoriesAreComputeChartExactly) {
    for (const Birth& b : births) {
        SCOPED_TRACE(b.label);
        ChartRecord chosen = chartOf(b);
        chosen.choices.ephemeris = Ephemeris::Own;
        ChartRecord engine = chosen;
        EXPECT_EQ(castChart(chosen), computeChart(engine));
        EXPECT_EQ(chosen, engine);
        EXPECT_EQ(chosen.extraKnown, 0);
    }
}

TEST_F(SwissChart, EachAyanamsaIsTheLibrarysSiderealMode) {
    const double julianDay = 2433414.0625;
    EXPECT_NEAR(swissAyanamsa(SwissAyanamsa::FaganBradley, julianDay), 24.0462, 1e-4);
    for (const auto& [mode, library] :
         {std::pair{SwissAyanamsa::FaganBradley, SE_SIDM_FAGAN_BRADLEY},
          std::pair{SwissAyanamsa::Lahiri, SE_SIDM_LAHIRI}, std::pair{SwissAyanamsa::Raman, SE_SIDM_RAMAN},
          std::pair{SwissAyanamsa::Krishnamurti, SE_SIDM_KRISHNAMURTI},
          std::pair{SwissAyanamsa::GalacticCentre, SE_SIDM_GALCENT_0SAG}}) {
        double tropical[6] = {}, sidereal[6] = {};
        char error[AS_MAXCH] = {};
        const double ayanamsa = swissAyanamsa(mode, julianDay);  // sets the library's mode
        swe_calc_ut(julianDay, SE_MARS, SEFLG_SWIEPH, tropical, error);
        swe_set_sid_mode(library, 0, 0);
        swe_calc_ut(julianDay, SE_MARS, SEFLG_SWIEPH | SEFLG_SIDEREAL, sidereal, error);
        EXPECT_NEAR(normaliseDegrees(tropical[0] - ayanamsa), sidereal[0], 1e-9) << library;
    }
}

// A chart in each sidereal zodiac of the options (the ayanamsa bits of its
// houseSystem word) holds the library's sidereal positions in that mode.
TEST_F(SwissChart, AChartInEachSiderealZodiacHoldsTheLibrarysPositionsOfThatMode) {
    const Birth& b = births[3];  // 1950 Utrecht
    for (const auto& [zodiac, library] :
         {std::pair{Zodiac::FaganBradley, SE_SIDM_FAGAN_BRADLEY}, std::pair{Zodiac::Lahiri, SE_SIDM_LAHIRI},
          std::pair{Zodiac::Raman, SE_SIDM_RAMAN}, std::pair{Zodiac::Krishnamurti, SE_SIDM_KRISHNAMURTI},
          std::pair{Zodiac::GalacticCentre, SE_SIDM_GALCENT_0SAG}}) {
        SCOPED_TRACE(library);
        ChartRecord chart = chartOf(b);
        chart.houseSystem = withZodiac(Placidus, zodiac);
        castChart(chart);
        swe_set_sid_mode(library, 0, 0);
        for (const auto& [point, body] :
             {std::pair{Sun, SE_SUN}, std::pair{Moon, SE_MOON}, std::pair{Pluto, SE_PLUTO}}) {
            double x[6] = {};
            char error[AS_MAXCH] = {};
            ASSERT_GE(swe_calc_ut(julianDayOf(b), body, SEFLG_SWIEPH | SEFLG_SIDEREAL, x, error), 0) << error;
            EXPECT_TRUE(agrees(chart.points[point], x[0]))
                << "point " << point << ": " << shown(chart.points[point], x[0]);
        }
    }
}

TEST_F(SwissChart, OneBodyAtAJulianDayGivesItsLongitudeAndSpeed) {
    const BodyPosition sun = swissPosition(SwissBody::Sun, 2433414.0625);
    ASSERT_TRUE(sun.known);
    EXPECT_TRUE(sun.fromFiles);
    EXPECT_NEAR(sun.longitude, 51.2473, 1e-4);
    EXPECT_NEAR(sun.speed, 0.9655, 1e-4);
    // Mercury was retrograde then, as the reference chart of 1950 shows.
    EXPECT_LT(swissPosition(SwissBody::Mercury, 2433414.0625).speed, 0);
    EXPECT_FALSE(swissPosition(SwissBody::Chiron, 2625000.5).known);  // 2475: beyond its file
}

}  // namespace
}  // namespace velmaroon
