#include "transits/transit_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/chart.h"
#include "engine/chart_record.h"
#include "ephemeris/chart_ephemeris.h"

namespace velmaroon {
namespace {

ChartRecord natalChart(int day, int month, int year, int localTime, int zoneOffset, int latitude, int longitude,
                       std::int32_t houseSystem = Placidus) {
    ChartRecord chart;
    chart.name = "Proef";
    chart.day = static_cast<std::int16_t>(day);
    chart.month = static_cast<std::int16_t>(month);
    chart.year = static_cast<std::int16_t>(year);
    chart.localTime = static_cast<std::int16_t>(localTime);
    chart.zoneOffset = static_cast<std::int16_t>(zoneOffset);
    chart.latitude = static_cast<std::int16_t>(latitude);
    chart.longitude = static_cast<std::int16_t>(longitude);
    chart.houseSystem = houseSystem;
    computeChart(chart);
    chart.status = validStatus;
    return chart;
}

double centred(double degrees) {
    double r = std::fmod(degrees + 180, 360);
    if (r < 0) r += 360;
    return r - 180;
}

// The body's motion at a moment, degrees a day.
double motion(const TransitQuery& query, int body, double t) {
    return centred(transitLongitude(query, body, t + 0.01) - transitLongitude(query, body, t - 0.01)) / 0.02;
}

std::string describe(const Transit& t) {
    return "body " + std::to_string(t.body) + " aspect " + std::to_string(t.aspect) + " point " +
           std::to_string(t.natalPoint) + " at JD " + std::to_string(t.exact.julianDay);
}

// A chart whose points are set by hand: the search takes them as they stand.
TransitQuery queryWithPoint(double longitude, int bodyOfInterest, TransitDate from, TransitDate to) {
    TransitQuery q;
    q.natal = natalChart(1, 1, 1980, 720, 0, 3142, -294);
    q.natal.points[Sun] = static_cast<std::int32_t>(std::lround(longitude * 100));
    q.bodies = {bodyOfInterest};
    q.natalPoints = {Sun};
    q.aspects = {0};
    q.from = from;
    q.to = to;
    return q;
}

// At the birth moment the moving bodies stand on their natal places, in either
// zodiac: the search reads the natal points as computed and the sky in the
// chart's own zodiac.
TEST(TransitSearchTest, TheSkyOfTheBirthMomentIsTheNatalChart) {
    for (std::int32_t zodiac : {0, 0x100}) {
        TransitQuery q;
        q.natal = natalChart(30, 11, 1999, 15, -660, -2032, -9072, Placidus | zodiac);
        const double birth = 2415020.0 + q.natal.julianCenturies * 36525;
        for (int body : {Sun, Moon, Mercury, Venus, Mars, Jupiter, Saturn, Uranus, Neptune, Pluto, Node}) {
            SCOPED_TRACE("body " + std::to_string(body) + (zodiac ? ", sidereal" : ", tropical"));
            EXPECT_LT(std::fabs(centred(transitLongitude(q, body, birth) - transitNatalLongitude(q, body))), 1e-6);
            EXPECT_NEAR(transitNatalLongitude(q, body), q.natal.points[body] / 100.0, 0.005);
        }
    }
}

// A natal chart of Swiss Ephemeris is transited by the library's sky in its own
// zodiac: at the birth moment every moving body stands on its natal place (the
// library's, to the millionth of a degree), and at each transit of a year the
// library's longitude is the target; the own theories' sky would stand a
// hundredth of a degree and more away.
TEST(TransitSearchTest, ANatalChartOfSwissEphemerisIsTransitedByTheLibrarysSky) {
    for (std::int32_t zodiac : {0, 0x100, withZodiac(0, Zodiac::Lahiri)}) {
        SCOPED_TRACE(zodiac);
        TransitQuery q;
        q.natal = natalChart(30, 11, 1999, 15, -660, -2032, -9072, Placidus | zodiac);
        q.natal.choices.ephemeris = Ephemeris::Swiss;
        castChart(q.natal);
        const double birth = 2415020.0 + q.natal.julianCenturies * 36525;
        for (int body : {Sun, Moon, Mercury, Jupiter, Pluto, Node}) {
            SCOPED_TRACE("body " + std::to_string(body));
            EXPECT_LT(std::fabs(centred(transitLongitude(q, body, birth) - transitNatalLongitude(q, body))), 1e-6);
        }
        q.from = {1, 1, 2025};
        q.to = {31, 12, 2025};
        const TransitResult result = searchTransits(q);
        ASSERT_TRUE(result.error.empty()) << result.error;
        ASSERT_FALSE(result.transits.empty());
        for (const Transit& t : result.transits) {
            const double sidereal = swissSiderealCorrection(q.natal.houseSystem, t.exact.julianDay);
            const double sky = swissTropicalLongitude(t.body, t.exact.julianDay) + sidereal;
            const double distance = std::fabs(centred(sky - t.target));
            EXPECT_LT(distance, 0.0005) << describe(t);
        }
    }
}

// Over several years and several natal charts the search finds exactly the
// crossings an hourly scan finds, each to the minute, in the same direction, and
// at each the longitude stands within 0.0005° of its target.
TEST(TransitSearchTest, FindsWhatAnHourlyScanFindsAndNothingElse) {
    const std::vector<int> planetsAndNode = {Sun, Mercury, Venus, Mars, Jupiter, Saturn, Uranus, Neptune, Pluto, Node};
    struct Case {
        const char* label;
        ChartRecord natal;
        TransitDate from, to;
        std::vector<int> bodies;
    };
    const Case cases[] = {
        {"Amsterdam 1975, 2019-2024",
         natalChart(14, 3, 1975, 510, -60, 3142, -294),
         {1, 1, 2019},
         {31, 12, 2024},
         planetsAndNode},
        {"New York 1950, 1988-1992",
         natalChart(2, 8, 1950, 1250, 240, 2443, 4440),
         {1, 1, 1988},
         {31, 12, 1992},
         planetsAndNode},
        {"Sidereal Sydney 1999, 2030-2033",
         natalChart(30, 11, 1999, 15, -660, -2032, -9072, Placidus | 0x100),
         {1, 6, 2030},
         {31, 5, 2033},
         planetsAndNode},
        {"The Moon, spring 2026", natalChart(14, 3, 1975, 510, -60, 3142, -294), {1, 3, 2026}, {31, 5, 2026}, {Moon}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TransitQuery q;
        q.natal = c.natal;
        q.from = c.from;
        q.to = c.to;
        q.bodies = c.bodies;
        const TransitResult found = searchTransits(q);
        ASSERT_EQ(found.error, "");
        const std::vector<Transit> scanned = scanTransits(q, 1.0 / 24);
        ASSERT_GT(scanned.size(), 300u);
        std::vector<bool> matched(found.transits.size(), false);
        for (const Transit& s : scanned) {
            bool hit = false;
            for (std::size_t k = 0; k < found.transits.size() && !hit; ++k) {
                const Transit& f = found.transits[k];
                if (matched[k] || f.body != s.body || f.natalPoint != s.natalPoint || f.aspect != s.aspect ||
                    f.target != s.target || std::fabs(f.exact.julianDay - s.exact.julianDay) > 1.0 / 1440)
                    continue;
                EXPECT_EQ(f.retrograde, s.retrograde) << describe(f);
                matched[k] = hit = true;
            }
            EXPECT_TRUE(hit) << "the search missed " << describe(s);
        }
        for (std::size_t k = 0; k < found.transits.size(); ++k) {
            const Transit& f = found.transits[k];
            EXPECT_TRUE(matched[k]) << "the scan does not know " << describe(f);
            EXPECT_LT(std::fabs(centred(transitLongitude(q, f.body, f.exact.julianDay) - f.target)), 0.0005)
                << describe(f);
            EXPECT_EQ(f.retrograde, motion(q, f.body, f.exact.julianDay) < 0) << describe(f);
            // The orb stretch: at its ends the body stands one orb from the target,
            // within it inside the orb, a minute beyond its ends outside.
            const auto distance = [&](double t) {
                return std::fabs(centred(transitLongitude(q, f.body, t) - f.target));
            };
            EXPECT_NEAR(distance(f.orbFrom), q.orb, 0.0005) << describe(f);
            EXPECT_NEAR(distance(f.orbTo), q.orb, 0.0005) << describe(f);
            EXPECT_GT(distance(f.orbFrom - 1.0 / 1440), q.orb - 0.0005) << describe(f);
            EXPECT_GT(distance(f.orbTo + 1.0 / 1440), q.orb - 0.0005) << describe(f);
            for (int j = 1; j < 16; ++j)
                EXPECT_LT(distance(f.orbFrom + (f.orbTo - f.orbFrom) * j / 16), q.orb) << describe(f);
        }
    }
}

// A retrograde loop across a point gives three passes, numbered 1 to 3 in time,
// direct, retrograde, direct, each within the orb stretch around it; a point the
// body passes once is "1 van 1".
TEST(TransitSearchTest, NumbersThePassesOfALoopWithTheirDirections) {
    // Jupiter's loop of 2025-2026: it turns retrograde near 25° Cancer in November
    // 2025 and direct near 15° Cancer in March 2026.
    TransitQuery probe = queryWithPoint(0, Jupiter, {1, 1, 2025}, {31, 12, 2026});
    const TransitResult loop = searchTransits(probe);
    ASSERT_EQ(loop.error, "");
    // The first station of 2025 ends the loop of 2024-2025.
    ASSERT_GE(loop.stations.size(), 3u);
    const TransitStation& turnsBack = loop.stations[1];
    const TransitStation& turnsOn = loop.stations[2];
    ASSERT_TRUE(turnsBack.retrograde);
    ASSERT_FALSE(turnsOn.retrograde);
    const double middle = 0.5 * (turnsBack.longitude + turnsOn.longitude);

    TransitQuery q = queryWithPoint(middle, Jupiter, {1, 1, 2025}, {31, 12, 2026});
    q.orb = 0.5;
    const TransitResult r = searchTransits(q);
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.transits.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        const Transit& t = r.transits[static_cast<std::size_t>(k)];
        SCOPED_TRACE(k);
        EXPECT_EQ(t.pass, k + 1);
        EXPECT_EQ(t.passes, 3);
        EXPECT_EQ(t.retrograde, k == 1);
        EXPECT_LT(t.orbFrom, t.exact.julianDay);
        EXPECT_GT(t.orbTo, t.exact.julianDay);
        EXPECT_NEAR(std::fabs(centred(transitLongitude(q, Jupiter, t.orbFrom) - t.target)), 0.5, 0.0005);
        EXPECT_NEAR(std::fabs(centred(transitLongitude(q, Jupiter, t.orbTo) - t.target)), 0.5, 0.0005);
    }
    EXPECT_LT(r.transits[0].exact.julianDay, turnsBack.moment.julianDay);
    EXPECT_GT(r.transits[2].exact.julianDay, turnsOn.moment.julianDay);

    // A period that holds only some passes of the loop still counts them all.
    const TransitMoment second = r.transits[1].exact;
    TransitQuery cut = queryWithPoint(middle, Jupiter, {1, 1, 2025}, {second.day, second.month, second.year});
    const TransitResult firstTwo = searchTransits(cut);
    ASSERT_EQ(firstTwo.transits.size(), 2u);
    cut.from = {second.day, second.month, second.year};
    cut.to = {31, 12, 2026};
    const TransitResult lastTwo = searchTransits(cut);
    ASSERT_EQ(lastTwo.transits.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(firstTwo.transits[static_cast<std::size_t>(k)].pass, k + 1);
        EXPECT_EQ(firstTwo.transits[static_cast<std::size_t>(k)].passes, 3);
        EXPECT_EQ(lastTwo.transits[static_cast<std::size_t>(k)].pass, k + 2);
        EXPECT_EQ(lastTwo.transits[static_cast<std::size_t>(k)].passes, 3);
    }

    // Beyond the loop's reach Jupiter passes the point once.
    TransitQuery once = queryWithPoint(turnsBack.longitude + 5, Jupiter, {1, 1, 2025}, {31, 12, 2026});
    const TransitResult single = searchTransits(once);
    ASSERT_EQ(single.transits.size(), 1u);
    EXPECT_EQ(single.transits[0].pass, 1);
    EXPECT_EQ(single.transits[0].passes, 1);
    EXPECT_FALSE(single.transits[0].retrograde);
}

// Near a station: a point the body turns a hair before reaching is no crossing;
// one it turns a hair beyond is crossed twice, around the station, and once more
// after the loop.
TEST(TransitSearchTest, AGrazingStationIsNoCrossingAndOneJustBeyondIsTwo) {
    struct Case {
        const char* label;
        int body;
        TransitDate from, to;
    };
    const Case cases[] = {
        {"Mercury, spring 2024", Mercury, {1, 3, 2024}, {31, 5, 2024}},
        {"Saturn, 2025", Saturn, {1, 1, 2025}, {31, 12, 2025}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TransitQuery probe = queryWithPoint(0, c.body, c.from, c.to);
        const TransitResult stations = searchTransits(probe);
        ASSERT_FALSE(stations.stations.empty());
        const TransitStation& s = stations.stations[0];
        ASSERT_TRUE(s.retrograde);
        struct Offset {
            double degrees;    // beyond the station (+) or short of it (-)
            std::size_t near;  // crossings within five days of the station
        };
        for (const Offset o : {Offset{0.01, 0}, Offset{-0.01, 2}}) {
            // Stored points are hundredths: set the target through an aspect instead.
            TransitQuery q = queryWithPoint(0, c.body, c.from, c.to);
            const double target = s.longitude + o.degrees;
            q.natal.points[Sun] = 0;
            q.aspects = {};
            const double a = std::fmod(target + 360, 360);
            q.aspects = {a <= 180 ? a : 360 - a};
            const TransitResult r = searchTransits(q);
            ASSERT_EQ(r.error, "");
            std::size_t near = 0;
            for (const Transit& t : r.transits) {
                if (std::fabs(centred(t.target - target)) > 1e-9) continue;
                if (std::fabs(t.exact.julianDay - s.moment.julianDay) < 5) ++near;
            }
            EXPECT_EQ(near, o.near) << "offset " << o.degrees;
        }
    }
}

// A body that stands still and turns back for a few hours, in less time than the
// search's step (the true node does so now and then): a point inside such a short
// loop is crossed three times. The body here moves a degree a day with a wave of
// ten days that brings it just below standing still once a wave, for 3.4 hours.
constexpr double waveStart = 2460676.5;  // 1 January 2025
constexpr double waveRate = 2 * 3.14159265358979323846 / 10;
constexpr double waveAmplitude = 1.001 / waveRate;

double wavyBody(const void*, int, double jd) {
    const double x = jd - waveStart;
    return std::fmod(100 + x + waveAmplitude * std::sin(waveRate * x) + 3600, 360);
}

TEST(TransitSearchTest, FindsTheCrossingsOfALoopShorterThanItsStep) {
    for (int wave = 0; wave < 30; ++wave) {
        // The middle of the loop, where the body moves backwards fastest.
        const double middle = waveStart + 5 + 10 * wave;
        SCOPED_TRACE("loop " + std::to_string(wave));
        TransitQuery q = queryWithPoint(0, Node, {1, 1, 2025}, {31, 12, 2025});
        q.ephemeris.longitude = wavyBody;
        q.natal.points[Sun] = 0;
        const double target = wavyBody(nullptr, Node, middle);
        q.aspects = {target <= 180 ? target : 360 - target};
        const TransitResult r = searchTransits(q);
        std::vector<Transit> near;
        for (const Transit& t : r.transits)
            if (std::fabs(t.exact.julianDay - middle) < 1 && std::fabs(centred(t.target - target)) < 1e-9)
                near.push_back(t);
        ASSERT_EQ(near.size(), 3u);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(near[static_cast<std::size_t>(k)].pass, k + 1);
            EXPECT_EQ(near[static_cast<std::size_t>(k)].passes, 3);
            EXPECT_EQ(near[static_cast<std::size_t>(k)].retrograde, k == 1);
        }
        EXPECT_NEAR(near[1].exact.julianDay, middle, 1e-4);
        // A point a little beyond the loop's reach is passed once.
        const double beyond = target + 0.01;
        q.aspects = {beyond <= 180 ? beyond : 360 - beyond};
        int once = 0;
        for (const Transit& t : searchTransits(q).transits)
            if (std::fabs(t.exact.julianDay - middle) < 1 && std::fabs(centred(t.target - beyond)) < 1e-9) ++once;
        EXPECT_EQ(once, 1);
    }
}

// Every moment is told in the legal time of the clock: summer time in summer,
// winter time in winter, the fixed offset when no zone is named.
TEST(TransitSearchTest, TellsEachMomentInTheLegalTimeOfItsDate) {
    struct Case {
        const char* label;
        TransitClock clock;
        double julianDay;  // 2025-07-15 10:00 UT, 2025-01-15 10:00 UT
        int day, month, localTime, zoneOffset;
    };
    const Case cases[] = {
        {"Amsterdam in summer", {"Europe/Amsterdam", -60}, 2460871.9166667, 15, 7, 720, -120},
        {"Amsterdam in winter", {"Europe/Amsterdam", -60}, 2460690.9166667, 15, 1, 660, -60},
        {"New York in summer", {"America/New_York", 300}, 2460871.9166667, 15, 7, 360, 240},
        {"A fixed offset", {"", -330}, 2460871.9166667, 15, 7, 930, -330},
        {"Across midnight", {"Pacific/Auckland", 0}, 2460871.9166667, 15, 7, 1320, -720},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const TransitMoment m = transitMoment(c.clock, c.julianDay);
        EXPECT_EQ(m.day, c.day);
        EXPECT_EQ(m.month, c.month);
        EXPECT_EQ(m.year, 2025);
        EXPECT_EQ(m.localTime, c.localTime);
        EXPECT_EQ(m.zoneOffset, c.zoneOffset);
    }
    // The dates are those the program enters: Julian before 15 October 1582, and
    // local midnight comes back as the same date at 00:00.
    const TransitDate dates[] = {{4, 10, 1582}, {15, 10, 1582}, {1, 3, 1500},
                                 {29, 2, 2000}, {31, 12, -100}, {1, 1, 2100}};
    for (const TransitDate& d : dates) {
        SCOPED_TRACE(std::to_string(d.day) + "-" + std::to_string(d.month) + "-" + std::to_string(d.year));
        const TransitClock clock{"", -60};
        const TransitMoment m = transitMoment(clock, transitDayStart(clock, d));
        EXPECT_EQ(m.day, d.day);
        EXPECT_EQ(m.month, d.month);
        EXPECT_EQ(m.year, d.year);
        EXPECT_EQ(m.localTime, 0);
    }
    EXPECT_EQ(transitMoment({"", 0}, 2299160.5 + 0.25).day, 15);  // the day after 4 October 1582

    // The period runs from local midnight of its first day to that of the day after its last.
    const TransitClock amsterdam{"Europe/Amsterdam", -60};
    EXPECT_DOUBLE_EQ(transitDayStart(amsterdam, {15, 7, 2025}), 2460871.5 - 2.0 / 24);
    TransitQuery q = queryWithPoint(100, Sun, {15, 7, 2025}, {15, 7, 2025});
    q.clock = amsterdam;
    const TransitResult r = searchTransits(q);
    EXPECT_DOUBLE_EQ(r.begin, 2460871.5 - 2.0 / 24);
    EXPECT_DOUBLE_EQ(r.end, 2460872.5 - 2.0 / 24);
}

// The ingresses of a year: the Sun enters each of the twelve signs once and each
// natal house once, in order; the stations of Mercury alternate.
TEST(TransitSearchTest, ListsIngressesAndStationsInOrder) {
    TransitQuery q;
    q.natal = natalChart(14, 3, 1975, 510, -60, 3142, -294);
    q.from = {1, 1, 2025};
    q.to = {31, 12, 2025};
    q.bodies = {Sun, Mercury};
    const TransitResult r = searchTransits(q);
    ASSERT_EQ(r.error, "");
    int signs = 0, houses = 0;
    for (const TransitIngress& in : r.ingresses) {
        if (in.body != Sun) continue;
        if (in.kind == TransitIngress::Kind::Sign) {
            ++signs;
            EXPECT_NEAR(std::fabs(centred(transitLongitude(q, Sun, in.moment.julianDay) - 30.0 * in.entered)), 0,
                        0.0005);
        } else {
            ++houses;
            EXPECT_NEAR(
                std::fabs(centred(transitLongitude(q, Sun, in.moment.julianDay) - q.natal.cusps[in.entered] / 100.0)),
                0, 0.0005);
        }
        EXPECT_FALSE(in.retrograde);
    }
    EXPECT_EQ(signs, 12);
    EXPECT_EQ(houses, 12);
    ASSERT_GE(r.stations.size(), 6u);
    for (std::size_t k = 0; k < r.stations.size(); ++k) {
        EXPECT_EQ(r.stations[k].body, Mercury);
        if (k > 0) {
            EXPECT_NE(r.stations[k].retrograde, r.stations[k - 1].retrograde);
        }
        EXPECT_LT(std::fabs(motion(q, Mercury, r.stations[k].moment.julianDay)), 0.01);
    }
}

TEST(TransitSearchTest, RefusesWhatItCannotSearchWithAReason) {
    struct Case {
        const char* label;
        void (*change)(TransitQuery&);
        const char* words;
    };
    const Case cases[] = {
        {"a body", [](TransitQuery& q) { q.bodies = {Ascendant}; }, "Lichaam 14"},
        {"a natal point", [](TransitQuery& q) { q.natalPoints = {40}; }, "Radixpunt 40"},
        {"an aspect", [](TransitQuery& q) { q.aspects = {200}; }, "aspect"},
        {"an orb", [](TransitQuery& q) { q.orb = 0; }, "orb"},
        {"a date",
         [](TransitQuery& q) {
             q.from = {30, 2, 2025};
         },
         "datum"},
        {"the order",
         [](TransitQuery& q) {
             q.to = {1, 1, 2024};
         },
         "eindigt voor"},
        {"the length",
         [](TransitQuery& q) {
             q.to = {1, 1, 2226};
         },
         "200 jaar"},
        {"the zone",
         [](TransitQuery& q) {
             q.clock = {"Nergens/Atlantis", -60};
         },
         "Nergens/Atlantis"},
        {"too many moments: the Moon to every point for a century",
         [](TransitQuery& q) {
             q.bodies = {Moon};
             q.to = {31, 12, 2125};
         },
         "meer dan 100000 transits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TransitQuery q;
        q.natal = natalChart(14, 3, 1975, 510, -60, 3142, -294);
        q.from = {1, 1, 2025};
        q.to = {31, 12, 2025};
        c.change(q);
        const TransitResult r = searchTransits(q);
        EXPECT_NE(r.error.find(c.words), std::string::npos) << r.error;
        EXPECT_TRUE(r.transits.empty());
    }
}

}  // namespace
}  // namespace velmaroon
