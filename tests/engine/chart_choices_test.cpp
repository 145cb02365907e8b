// The chart choices beside the house systems of old: whole-sign houses, the
// ayanamsa of the sidereal zodiac and the part of fortune by day and night.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/angles.h"
#include "engine/chart.h"
#include "engine/chart_fixture.h"
#include "engine/chart_record.h"
#include "engine/houses.h"
#include "engine/sun_moon.h"

namespace velmaroon {
namespace {

using testing::referenceChart;

// A chart of the reference date at a latitude (arc minutes) whose sidereal time
// puts the stored Ascendant exactly at target (hundredths of a degree): the
// sidereal time is found by bisection between two steps of 0.1° around the
// crossing, so the unrounded Ascendant lies within a rounding of the target's
// lower edge.
ChartRecord chartWithAscendant(std::int32_t target, int latitude, std::int32_t word) {
    ChartRecord chart = referenceChart(word);
    chart.latitude = static_cast<std::int16_t>(latitude);
    chart.latitudeRadians = latitude / 60.0 * 0.017453292519943295;
    const double ayanamsa = siderealCorrection(chart.julianCenturies, word);
    // How far the stored Ascendant at a sidereal time lies past the target, as a
    // signed angle in hundredths (-18000..17999).
    const auto past = [&](double ramc) {
        chart.ramc = ramc;
        computeHouses(chart, ayanamsa);
        return ((chart.points[Ascendant] - target) % 36000 + 36000 + 18000) % 36000 - 18000;
    };
    constexpr double step = 0.1 * 0.017453292519943295;
    double low = 0;
    for (int i = 0; i < 3600; ++i, low += step)
        if (past(low) < 0 && past(low + step) >= 0) break;
    double high = low + step;
    for (int i = 0; i < 80; ++i) {
        const double middle = (low + high) / 2;
        (past(middle) >= 0 ? high : low) = middle;
    }
    past(high);
    return chart;
}

TEST(ChartChoices, WholeSignCuspsBeginAtTheSignOfTheStoredAscendant) {
    struct Case {
        const char* label;
        std::int32_t ascendant;  // stored, hundredths of a degree
        int latitude;            // arc minutes
        std::int32_t word;
        int firstSign;  // of cusp 1, 0 = the sign of 0°..30° of the chart's zodiac
    };
    const std::int32_t wholeSign = WholeSign;
    const Case cases[] = {
        {"29 59 Aries", 2999, 3142, wholeSign, 0},
        {"0 00 Taurus, the unrounded one at 29 59'59\" Aries", 3000, 3142, wholeSign, 1},
        {"29 59 Pisces: cusp 2 wraps to Aries", 35999, 3142, wholeSign, 11},
        {"0 00 Aries, stored as 36000", 0, 3142, wholeSign, 0},
        {"beyond the polar circle, 70 N", 17999, 4200, wholeSign, 5},
        {"80 N, 0 00 Libra", 18000, 4800, wholeSign, 6},
        {"south, 60 S", 21050, -3600, wholeSign, 7},
        {"in the Lahiri zodiac: signs of that zodiac", 6000, 3142, withZodiac(wholeSign, Zodiac::Lahiri), 2},
    };
    for (const Case& c : cases) {
        const ChartRecord chart = chartWithAscendant(c.ascendant, c.latitude, c.word);
        // The engine stores a longitude just below 360° as 36000, which is 0° Aries.
        ASSERT_EQ(chart.points[Ascendant] % 36000, c.ascendant) << c.label;
        for (int k = 1; k <= 12; ++k) EXPECT_EQ(chart.cusps[k], (c.firstSign + k - 1) % 12 * 3000) << c.label << k;
        // The part of fortune is reckoned from the Ascendant, not from cusp 1.
        EXPECT_EQ(chart.points[Pars],
                  ((chart.points[Ascendant] + chart.points[Moon] - chart.points[Sun]) % 36000 + 36000) % 36000)
            << c.label;
    }
}

TEST(ChartChoices, AyanamsaOfEachZodiacAtKnownEpochs) {
    // The ayanamsa (degrees) as the program subtracts it from a tropical
    // longitude at a Julian date, nutation included, against published values.
    const auto ayanamsa = [](double julianDate, Zodiac zodiac) {
        const double t = (julianDate - 2415020) / 36525;
        return 360 - siderealCorrection(t, withZodiac(Placidus, zodiac));
    };
    constexpr double arcSecond = 1 / 3600.0;
    struct Case {
        const char* label;
        Zodiac zodiac;
        double julianDate;
        double published;  // degrees
        double tolerance;  // degrees
    };
    const Case cases[] = {
        {"Fagan-Bradley 1950.0: 24 02'31\"", Zodiac::FaganBradley, 2433282.5, 24 + 2 / 60.0 + 31 * arcSecond,
         6 * arcSecond},
        {"Lahiri 21 March 1956 0h: its definition, 23 15'00.658\"", Zodiac::Lahiri, 2435553.5,
         23.25 + 0.658 * arcSecond, 0.001 * arcSecond},
        {"Lahiri 1 January 2000: 23 51'11\" (mean 23 51'25\")", Zodiac::Lahiri, 2451544.5,
         23 + 51 / 60.0 + 11 * arcSecond, 6 * arcSecond},
        {"Raman 2000: (2000 - 397) x 50 1/3\" = 22 24'44\" mean", Zodiac::Raman, 2451544.5,
         1603 * (50 + 1 / 3.0) * arcSecond, 30 * arcSecond},
        {"Krishnamurti 15 April 1900: 22 22'30\" mean", Zodiac::Krishnamurti, 2415124.5,
         22 + 22 / 60.0 + 30 * arcSecond, 20 * arcSecond},
        {"galactic centre 2000: 26 50'22\" mean", Zodiac::GalacticCentre, 2451545.0, 26.83952, 20 * arcSecond},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ayanamsa(c.julianDate, c.zodiac), c.published, c.tolerance)
            << c.label << ": " << (ayanamsa(c.julianDate, c.zodiac) - c.published) * 3600 << "\"";

    // Each moves with the precession of Fagan and Bradley: the differences stay.
    for (Zodiac zodiac : {Zodiac::Lahiri, Zodiac::Raman, Zodiac::Krishnamurti, Zodiac::GalacticCentre})
        EXPECT_NEAR(ayanamsa(2378496.5, zodiac) - ayanamsa(2378496.5, Zodiac::FaganBradley),
                    ayanamsa(2488069.5, zodiac) - ayanamsa(2488069.5, Zodiac::FaganBradley), 1e-9)
            << static_cast<int>(zodiac);
}

TEST(ChartChoices, TheGalacticCentreLiesAtItsEclipticLongitude) {
    // The centre of the galactic coordinates at right ascension 266.40499°,
    // declination -28.93617° (J2000), on the ecliptic of J2000 (obliquity
    // 23.4392911°), is 0° Sagittarius plus the mean ayanamsa of JD 2451545.0: the
    // difference to Fagan-Bradley plus its mean offset, 84038.27" + 5025.64" +
    // 1.11" at T = 1.
    constexpr double degree = 0.017453292519943295;
    const double ra = 266.40499 * degree, dec = -28.93617 * degree, obliquity = 23.4392911 * degree;
    double longitude =
        std::atan2(std::sin(ra) * std::cos(obliquity) + std::tan(dec) * std::sin(obliquity), std::cos(ra)) / degree;
    if (longitude < 0) longitude += 360;
    const double difference = siderealCorrection(1.0, withZodiac(0, Zodiac::FaganBradley)) -
                              siderealCorrection(1.0, withZodiac(0, Zodiac::GalacticCentre));
    EXPECT_NEAR(longitude - 240, difference + (84038.27 + 5025.64 + 1.11) / 3600, 1e-4);
}

TEST(ChartChoices, FaganBradleyAndEveryOldWordComputeAsBefore) {
    // Any zodiac bit without an ayanamsa in bits 17-19 is Fagan-Bradley, exactly.
    for (double t : {-1.0, 0.5, 1.0, 2.3})
        for (std::int32_t word : {0x108, 0x208, 0x7F08, 0x0105, 0x100 | 0xA0000 | Placidus}) {
            double expected = -precessionOffset(t);
            if (expected < 0) expected += 360;
            EXPECT_EQ(siderealCorrection(t, word), expected) << t << " " << word;
            EXPECT_EQ(zodiacOf(word), Zodiac::FaganBradley) << word;
        }
    EXPECT_EQ(siderealCorrection(0.5, WholeSign), 0);
    EXPECT_EQ(siderealCorrection(0.5, Placidus | 0x20000), 0);  // an ayanamsa without the sidereal bit
    EXPECT_EQ(withZodiac(Placidus, Zodiac::Lahiri), 0x20108);
    EXPECT_EQ(withZodiac(0x20108 | dayNightParsBit, Zodiac::Tropical), Placidus | dayNightParsBit);
    EXPECT_EQ(withZodiac(Koch, Zodiac::FaganBradley), 0x105);
}

TEST(ChartChoices, PartOfFortuneByDayAndNightTurnsWhereTheSunCrossesTheHorizon) {
    // The reference chart with the Sun moved around its Ascendant (stored values).
    struct Case {
        const char* label;
        std::int32_t sunPastAscendant;  // hundredths of a degree
        bool night;
    };
    const Case cases[] = {
        {"just below the eastern horizon", 1, true},
        {"just risen", -1, false},
        {"on the Ascendant: risen", 0, false},
        {"just above the western horizon", 17999, true},
        {"on the Descendant: day", 18000, false},
        {"just set", 18001, false},
        {"at the IC", 9000, true},
        {"at the MC side", 27000, false},
    };
    for (std::int32_t system : {std::int32_t(Placidus), std::int32_t(WholeSign), withZodiac(Koch, Zodiac::Lahiri)})
        for (const Case& c : cases)
            for (bool byDayAndNight : {false, true}) {
                ChartRecord chart = referenceChart(system | (byDayAndNight ? dayNightParsBit : 0));
                const double ayanamsa = siderealCorrection(chart.julianCenturies, chart.houseSystem);
                chart.points[Sun] = ((chart.points[Ascendant] + c.sunPastAscendant) % 36000 + 36000) % 36000;
                computeHouses(chart, ayanamsa);
                const std::int32_t from = system == WholeSign ? chart.points[Ascendant] : chart.cusps[1];
                const std::int32_t day = ((from + chart.points[Moon] - chart.points[Sun]) % 36000 + 36000) % 36000;
                const std::int32_t night = ((from + chart.points[Sun] - chart.points[Moon]) % 36000 + 36000) % 36000;
                EXPECT_EQ(chart.points[Pars], byDayAndNight && c.night ? night : day)
                    << c.label << ", system word " << system << (byDayAndNight ? ", by day and night" : "");
            }
}

}  // namespace
}  // namespace velmaroon
