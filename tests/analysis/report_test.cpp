// The text report: position texts, the shorter-arc midpoint, and what drawReport
// draws where: header, birth data, cusps, the points list with its two skips and
// the aspect and midpoint grid.
#include "analysis/report.h"
#include "view_inputs/view_inputs.h"

#include <gtest/gtest.h>

#include "aspects/symbols.h"
#include "analysis/midpoints.h"
#include "support/reference_chart.h"
#include "view_recorder.h"
#include "engine/chart_record.h"
#include "state/app_state.h"

namespace velmaroon {
namespace {

const std::string aries = glyph(signGlyph(0));

TEST(ReportTexts, PadBlank2AndPositionText) {
    EXPECT_EQ(padBlank2(7).str(), " 7");
    EXPECT_EQ(padBlank2(0).str(), " 0");
    EXPECT_EQ(padBlank2(12).str(), "12");
    struct Case {
        std::int32_t longitude;
        std::string text;
    } cases[] = {
        {0, " 0 " + aries + " 00"},                     // 0° Aries
        {2999, "29 " + aries + " 59"},                  // minutes never reach 60
        {3000, " 0 " + glyph(signGlyph(1)) + " 00"},    // Taurus begins
        {12345, " 3 " + glyph(signGlyph(4)) + " 27"},   // 123.45° = 3°27' Leo
        {35999, "29 " + glyph(signGlyph(11)) + " 59"},  // the last hundredth of Pisces
        {1508, "15 " + aries + " 05"},                  // 0.08° = 4.8' rounds to 5
        {36000, " 0 " + aries + " 00"},                 // 359.996° rounded up: 0° Aries, not a missing sign
    };
    for (const Case& c : cases) EXPECT_EQ(positionText(c.longitude).str(), c.text) << c.longitude;
}

TEST(ReportTexts, MidpointLiesOnTheShorterArc) {
    struct Case {
        std::int32_t p, q, midpoint;
    } cases[] = {
        {35000, 1000, 0},  // 350° and 10°: 17500 + 500 - 18000
        {1000, 35000, 0},  // either order
        {1000, 2000, 1500},
        {0, 18000, 9000},       // exactly opposite: the plain mean
        {17000, 35500, 8250},   // 170° and 355° meet at 82.5°
        {14533, 14533, 14533},  // two Moons at 25°20' Leo: 25°20', not a hundredth less
        {1, 3, 2},
        {35971, 35991, 35981},  // both odd: exact, no half lost
        {1, 2, 2},
        {2, 1, 2},  // a half rounds up, in either order
        {35999, 2, 1},
        {2, 35999, 1},  // across 0° Aries: 0.005° rounds up to 0.01°
        {35998, 1, 0},  // 359.995° rounds up to 360°, which is 0° Aries
        {35001, 999, 0},
        {34999, 1003, 1},   // across 0° Aries with odd longitudes
        {36000, 36000, 0},  // a longitude rounded up to 36000 is 0° Aries
        {36000, 1000, 500},
    };
    for (const Case& c : cases) EXPECT_EQ(midpointOf(c.p, c.q), c.midpoint) << c.p << " " << c.q;
}

TEST(Report, HeaderBirthDataAndCuspsStandAtTheirPlaces) {
    ViewRecorder view;
    const ChartRecord chart = referenceChart();
    drawReport(drawContextOf(view.state), chart, reportOptionsOf(view.state, chart));
    EXPECT_TRUE(view.drewText(1, 500, "Dierenriem: Tropisch"));
    EXPECT_TRUE(view.drewText(1, 480, "Huis is Placidus"));
    // The heading: who, the kind of chart, and the date, time and place it is cast for.
    EXPECT_TRUE(view.drewText(1, headingTitleY, "Referentie - Geboortehoroscoop"));
    EXPECT_TRUE(view.drewText(1, headingDetailsY, "12 Mei 1950  14:30  Amsterdam  04'53 OL  52'02 NB"));
    EXPECT_TRUE(view.drewText(330, 480, "Planeten en div. punten"));
    // House 1 at (1, 5), its number at (10, 5); house 10 at (12, 2), number (15, 3).
    EXPECT_TRUE(view.drewText(9, 380, positionText(chart.cusps[1]).view()));
    EXPECT_TRUE(view.drewText(90, 380, "1"));
    EXPECT_TRUE(view.drewText(108, 440, positionText(chart.cusps[10]).view()));
    EXPECT_TRUE(view.drewText(135, 420, "10"));
    EXPECT_TRUE(view.drewText(207, 380, positionText(chart.cusps[7]).view()));
    EXPECT_TRUE(view.drewText(550, 293, "Aspecten"));
    EXPECT_TRUE(view.drewText(20, 10, "Midpunten"));
}

// Every way of casting a chart names its kind in the heading; a return's caption
// names it already, and a chart of two persons names both.
TEST(Report, TheHeadingNamesTheKindOfChart) {
    AppState state;
    initialiseState(state);
    struct Case {
        ChartKind kind;
        const char* name;
        const char* title;
    };
    const Case cases[] = {
        {ChartKind::Natal, "Dani\x89lle", "Danielle - Geboortehoroscoop"},
        {ChartKind::Progressed, "Progressed op 1 Januari 2030 voor Anna", "Progressed op 1 Januari 2030 voor Anna"},
        {ChartKind::Progressed, "", "Progressiehoroscoop"},
        {ChartKind::SolarReturn, "Zon return in 2030 voor Anna", "Zon return in 2030 voor Anna"},
        {ChartKind::LunarReturn, "Maan return in 2030 voor Anna", "Maan return in 2030 voor Anna"},
        {ChartKind::Composite, "Jan", "Anna en Jan - Composiet"},
        {ChartKind::Relationship, "Jan", "Anna en Jan - Relatiehoroscoop"},
    };
    for (const Case& c : cases) {
        ChartRecord chart = referenceChart();
        chart.kind = c.kind;
        chart.name = c.name;
        chart.pairNames = "Anna en Jan";
        EXPECT_EQ(chartHeading(chart, state.monthNames).title, c.title) << int(c.kind);
    }
    ChartRecord composite = referenceChart();
    composite.kind = ChartKind::Composite;
    EXPECT_EQ(chartHeading(composite, state.monthNames).details, "middelpunten van beide horoscopen");
    // A relationship chart is cast for the mean moment and the mean place of two births.
    ChartRecord relationship = referenceChart();
    relationship.kind = ChartKind::Relationship;
    EXPECT_EQ(chartHeading(relationship, state.monthNames).details,
              "12 Mei 1950  14:30 gemiddelde tijd  gemiddelde plaats  04'53 OL  52'02 NB");
}

// Under the heading the report says which Greenwich time it was cast for and the
// zone that gave it; a relationship chart says that both are the means of two births.
TEST(Report, SaysTheGreenwichTimeAndTheZone) {
    struct Case {
        int localTime, zoneOffset;
        ChartKind kind;
        const char* line;
    } cases[] = {
        {870, -60, ChartKind::Natal, "UT 13:30, zone -01:00 = UTC+1"},
        {870, -120, ChartKind::Natal, "UT 12:30, zone -02:00 = UTC+2"},
        {600, 210, ChartKind::Natal, "UT 13:30, zone 03:30 = UTC-3:30"},
        {600, 0, ChartKind::Natal, "UT 10:00, zone 00:00 = UTC"},
        {30, -60, ChartKind::Natal, "UT 23:30 (vorige dag), zone -01:00 = UTC+1"},
        {1410, 60, ChartKind::Natal, "UT 00:30 (volgende dag), zone 01:00 = UTC-1"},
        {120, -60, ChartKind::Relationship, "Gemiddelde van beide geboortes: UT 01:00, zone -01:00 = UTC+1"},
        {notSet, -60, ChartKind::Natal, ""},
        {870, notSet, ChartKind::Natal, ""},
    };
    for (const Case& c : cases) {
        ChartRecord chart = referenceChart();
        chart.localTime = std::int16_t(c.localTime), chart.zoneOffset = std::int16_t(c.zoneOffset);
        chart.kind = c.kind;
        EXPECT_EQ(universalTimeLine(chart), c.line) << c.localTime << " " << c.zoneOffset;
    }
    ViewRecorder view;
    const ChartRecord chart = referenceChart();
    drawReport(drawContextOf(view.state), chart, reportOptionsOf(view.state, chart));
    EXPECT_TRUE(view.drewText(1, headingTimeY, "UT 13:30, zone -01:00 = UTC+1"));
    // A composite chart is cast for no moment: no line.
    ViewRecorder composite;
    ChartRecord mean = chart;
    mean.kind = ChartKind::Composite, mean.localTime = notSet, mean.zoneOffset = notSet;
    drawReport(drawContextOf(composite.state), mean, reportOptionsOf(composite.state, mean));
    EXPECT_EQ(composite.linesIn(0, headingTimeY, 720, headingTimeY + 19), 0);
}

TEST(Report, UnsetCoordinatesAndNoPersonLeaveTheirTextsOut) {
    ViewRecorder view;
    ChartRecord chart = referenceChart();
    chart.latitude = notSet;
    chart.longitude = notSet;
    drawReport(drawContextOf(view.state), chart, reportOptionsOf(view.state, chart));
    const std::string shown = "12 Mei 1950  14:30  Amsterdam";
    EXPECT_TRUE(view.drewText(1, headingDetailsY, shown));
    const int end = 1 + strokeTextWidth(shown);
    EXPECT_EQ(view.linesIn(end + 1, headingDetailsY, 720, headingDetailsY + 20), 0)
        << "no hemisphere letter after an unset coordinate";

    ViewRecorder noDay;
    chart.day = -1;
    drawReport(drawContextOf(noDay.state), chart, reportOptionsOf(noDay.state, chart));
    EXPECT_TRUE(noDay.drewText(1, headingDetailsY, "14:30  Amsterdam"));
}

TEST(Report, ZodiacAndHouseSystemNames) {
    struct Case {
        std::int32_t word;
        const char* zodiac;
        const char* house;
    } cases[] = {
        {8, "Tropisch", "Placidus"},
        {256 + 5, "Siderisch", "Koch"},
        {512 + 0, "Siderisch", "Meridian"},  // any zodiac bit: the positions are sidereal
        {12, "Tropisch", ""},                // no such system: no name
    };
    for (const Case& c : cases) {
        ViewRecorder view;
        ChartRecord chart = referenceChart();
        chart.houseSystem = c.word;
        drawReport(drawContextOf(view.state), chart, reportOptionsOf(view.state, chart));
        EXPECT_TRUE(view.drewText(1, 500, std::string("Dierenriem: ") + c.zodiac)) << c.word;
        const std::string house = std::string("Huis is ") + c.house;
        EXPECT_TRUE(view.drewText(1, 480, house)) << c.word;
        EXPECT_EQ(view.linesIn(1 + strokeTextWidth(house) + 1, 480, 300, 499), 0) << c.word;
    }
}

// The text of the points list line of point j.
std::string pointLine(const ChartRecord& chart, int j, bool retrograde) {
    return glyph(pointGlyph(j)) + " " + positionText(chart.points[j]).str() +
           (retrograde ? glyph(retrogradeGlyph) : "");
}

TEST(Report, PointsListSkipsTheHypotheticalsOrTheMidheaven) {
    ChartRecord chart = referenceChart();
    for (int j = 0; j < pointCount; ++j) chart.points[j] = 1000 * j + 105;  // all different
    struct Case {
        bool hypotheticals;
        std::vector<int> points;
    } cases[] = {
        {false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 14, 15, 16, 17, 18}},
        {true, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 18}},
    };
    for (const Case& c : cases) {
        ViewRecorder view;
        view.state.settings.showHypotheticals = c.hypotheticals;
        drawReport(drawContextOf(view.state), chart, reportOptionsOf(view.state, chart));
        for (int n = 0; n < int(c.points.size()); ++n) {
            const int j = c.points[n];
            EXPECT_TRUE(view.drewText((n / 6) * 120 + 297, 440 - (n % 6) * 20, pointLine(chart, j, false)))
                << "line " << n << " point " << j << " hypotheticals " << c.hypotheticals;
        }
        // Nothing beyond the last line: the 17th place (n = 16) stays empty without them.
        const int n = int(c.points.size());
        EXPECT_EQ(view.linesIn((n / 6) * 120 + 297, 440 - (n % 6) * 20, (n / 6) * 120 + 400, 440 - (n % 6) * 20 + 19),
                  0);
    }
}

TEST(Report, RetrogradeMarkEndsTheLineOfARetrogradePoint) {
    ViewRecorder view;
    ChartRecord chart = referenceChart();
    chart.retrogradeMask = 1 << Mercury;
    drawReport(drawContextOf(view.state), chart, reportOptionsOf(view.state, chart));
    EXPECT_TRUE(view.drewText(297, 400, pointLine(chart, Mercury, true)));
    EXPECT_TRUE(view.drewText(297, 440, pointLine(chart, Sun, false)));
    EXPECT_FALSE(view.drewText(297, 440, pointLine(chart, Sun, true)));
}

// The grid shows a minor aspect only when chosen, and a conjunction 8.5° wide of
// the Sun only with its extra orb.
TEST(Report, GridShowsMinorAspectsAndTheSunsWiderOrbWhenChosen) {
    ChartRecord chart = chartAllAt(0);
    for (int j = 0; j < pointCount; ++j) chart.points[j] = 20000 + 300 * j;  // no aspects among them
    chart.points[Sun] = 1000;
    chart.points[Moon] = 4100;     // 31° from the Sun: a semi-sextile
    chart.points[Mercury] = 1850;  // 8.5° from the Sun
    const auto cellText = [&](int minor, int sunExtra, int column) {
        ViewRecorder view;
        view.state.settings.minorAspects = static_cast<std::int16_t>(minor);
        view.state.settings.extraOrbs[Sun] = static_cast<std::int16_t>(sunExtra);
        drawReport(drawContextOf(view.state), chart, reportOptionsOf(view.state, chart));
        const int x = 20 + 47 * column, y = 270;  // Sun row
        return std::pair{view.drewText(x, y, " " + glyph(aspectGlyph(firstMinorKind + SemiSextile))),
                         view.drewText(x, y, " " + glyph(aspectGlyph(OutgoingConjunction)))};
    };
    EXPECT_FALSE(cellText(0, 0, 1).first);
    EXPECT_TRUE(cellText(1, 0, 1).first);
    EXPECT_FALSE(cellText(0, 0, 2).second);
    EXPECT_TRUE(cellText(0, 100, 2).second);
}

TEST(Report, GridShowsAspectsAboveAndMidpointsBelowTheDiagonal) {
    ViewRecorder view;
    ChartRecord chart = chartAllAt(0);
    chart.points[Sun] = 35000;  // 350°
    chart.points[Moon] = 1000;  // 10°: 34000 apart, no aspect
    chart.points[Venus] = 35970;
    chart.points[Mars] = 35990;  // Venus/Mars midpoint 359.80°: 29° Pisces, not 0° Aries
    chart.points[Neptune] = 14950;
    chart.points[Pluto] = 15004;  // Neptune/Pluto midpoint 149.77° = 29°46' Leo
    chart.points[Jupiter] = 9000;
    chart.points[Saturn] = 9000;  // an exact conjunction
    view.state.settings.showHypotheticals = 1;
    drawReport(drawContextOf(view.state), chart, reportOptionsOf(view.state, chart));
    const auto cell = [](int r, int c) { return std::pair{20 + 47 * c, 270 - 20 * r}; };

    // A midpoint: its degree, a narrow gap and its sign.
    const int signAt = 1 + strokeTextWidth(" 0") + 2;
    auto [x, y] = cell(1, 0);  // Moon row, Sun column: their midpoint
    EXPECT_TRUE(view.drewText(x + 1, y, " 0"));
    EXPECT_TRUE(view.drewText(x + signAt, y, aries));
    std::tie(x, y) = cell(0, 1);  // Sun row, Moon column: no aspect, nothing drawn
    EXPECT_EQ(view.linesIn(x + 1, y, x + 46, y + 19), 0);
    // A midpoint keeps the degree of its own sign, as the midpoint list shows it.
    const int wideSignAt = 1 + strokeTextWidth("29") + 2;
    std::tie(x, y) = cell(4, 3);  // Mars row, Venus column
    EXPECT_TRUE(view.drewText(x + 1, y, "29"));
    EXPECT_TRUE(view.drewText(x + wideSignAt, y, glyph(signGlyph(11))));
    std::tie(x, y) = cell(9, 8);  // Pluto row, Neptune column
    EXPECT_TRUE(view.drewText(x + 1, y, "29"));
    EXPECT_TRUE(view.drewText(x + wideSignAt, y, glyph(signGlyph(4))));
    EXPECT_EQ(midpointText({Neptune, Pluto, midpointOf(chart.points[Neptune], chart.points[Pluto])}),
              "29" + glyph(signGlyph(4)) + "46 " + glyph(pointGlyph(Neptune)) + "/" + glyph(pointGlyph(Pluto)));
    std::tie(x, y) = cell(5, 6);  // Jupiter row, Saturn column
    EXPECT_TRUE(view.drewText(x, y, " " + glyph(aspectGlyph(Conjunction))));

    // The diagonal names the 13 grid points whatever the options.
    const int gridPoints[13] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 17, 18};
    for (int r = 0; r < 13; ++r) {
        std::tie(x, y) = cell(r, r);
        const std::string diagonal = "\\" + glyph(pointGlyph(gridPoints[r])) + "\\";
        EXPECT_TRUE(view.drewText(x + (47 - strokeTextWidth(diagonal)) / 2, y, diagonal)) << r;
    }
    // Frame and row lines.
    EXPECT_TRUE(view.target.hasLine(630, 33, 630, 293));
    EXPECT_TRUE(view.target.hasLine(20, 293, 630, 293));
    EXPECT_TRUE(view.target.hasLine(20 + 47 * 12, 33, 20 + 47 * 12, 293));
    EXPECT_TRUE(view.target.hasLine(20, 33, 630, 33));
}

// No text of the grid runs into the next cell: every stroke drawn between the
// grid's lines stays within one column.
TEST(Report, GridTextsStayInsideTheirCells) {
    ViewRecorder view;
    drawReport(drawContextOf(view.state), referenceChart(), reportOptionsOf(view.state, referenceChart()));
    for (const DrawOp& op : view.target.all(DrawOp::Line)) {
        const bool gridLine =
            (op.x1 == op.x2 && (op.x1 - 20) % 47 == 0) || (op.y1 == op.y2 && std::abs(op.x2 - op.x1) > 47);
        if (gridLine) continue;
        if (std::min(op.y1, op.y2) < 33 || std::max(op.y1, op.y2) > 293 || std::min(op.x1, op.x2) < 20) continue;
        const int column = (std::min(op.x1, op.x2) - 20) / 47;
        EXPECT_LT(std::max(op.x1, op.x2), 20 + 47 * (column + 1)) << "a stroke from x " << op.x1 << " y " << op.y1;
        EXPECT_GT(std::min(op.x1, op.x2), 20 + 47 * column) << "a stroke from x " << op.x1 << " y " << op.y1;
    }
}

TEST(Report, LeavesTheColourAsItFoundIt) {
    ViewRecorder view;
    view.state.settings.colourMode = 1;
    view.target.setColour(0x123456);
    drawReport(drawContextOf(view.state), referenceChart(), reportOptionsOf(view.state, referenceChart()));
    EXPECT_EQ(view.target.colour(), 0x123456u);
    // Grid lines in the grid colour, symbols in theirs.
    bool gridColoured = false;
    for (const DrawOp& op : view.target.all(DrawOp::Line))
        if (op.x1 == 630 && op.y1 == 33 && op.x2 == 630 && op.y2 == 293) gridColoured = op.colour == gridColour;
    EXPECT_TRUE(gridColoured);
}

TEST(ReportEphemeris, TheHeadingSaysWhatThePositionsCameFrom) {
    struct Case {
        EphemerisSource source;
        int year;
        std::string note;
    } cases[] = {
        {EphemerisSource::Own, 1950, ""},
        {EphemerisSource::Own, 1900, ""},
        {EphemerisSource::Own, 2000, ""},
        {EphemerisSource::Own, 1899, "Eigen theorie: Neptunus tot 1,7` onnauwkeurig in 1800-1899"},
        {EphemerisSource::Own, 2001, "Eigen theorie: Pluto tot 1,4` onnauwkeurig in 2000-2100"},
        {EphemerisSource::Own, 1700, "Eigen theorie: Neptunus tot 7,7` onnauwkeurig in 1600-1799"},
        {EphemerisSource::Own, 2300, "Eigen theorie: Pluto tot 16` onnauwkeurig in 2101-2400"},
        {EphemerisSource::Own, 1200, "Eigen theorie: ver buiten 1900-2000 niet gemeten en onnauwkeurig"},
        {EphemerisSource::SwissFiles, 1850, "Swiss Ephemeris"},
        {EphemerisSource::SwissMoshier, 2600, "Swiss Ephemeris (Moshier)"},
        {EphemerisSource::SwissUnavailable, 3500, "Swiss Ephemeris reikt niet tot dit jaar: eigen theorie"},
    };
    for (const Case& c : cases) {
        ChartRecord chart = referenceChart();
        chart.source = c.source;
        chart.year = static_cast<std::int16_t>(c.year);
        EXPECT_EQ(ephemerisNote(chart), c.note) << c.year;
    }
}

TEST(ReportEphemeris, TheLineStandsBesideTheZodiacOnlyWhenThereIsSomethingToSay) {
    const auto linesBesideTheZodiac = [](const ChartRecord& chart) {
        ViewRecorder view;
        drawReport(drawContextOf(view.state), chart, reportOptionsOf(view.state, chart));
        return view.linesIn(330, 500, 720, 520);
    };
    ChartRecord chart = referenceChart();
    EXPECT_EQ(linesBesideTheZodiac(chart), 0);
    chart.year = 1850;
    EXPECT_GT(linesBesideTheZodiac(chart), 20);
    chart.year = 1950;
    chart.source = EphemerisSource::SwissMoshier;
    EXPECT_GT(linesBesideTheZodiac(chart), 20);
}

}  // namespace
}  // namespace velmaroon
