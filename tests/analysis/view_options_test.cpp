#include "analysis/view_options.h"

#include <gtest/gtest.h>

#include "analysis/views.h"
#include "aspects/aspects.h"
#include "data/settings.h"
#include "engine/chart_record.h"
#include "text/text_forms.h"
#include "timing/timing_list.h"
#include "timing/timing_start.h"

namespace velmaroon {
namespace {

// Every option a view reads, away from its default.
Settings changedOptions() {
    Settings options;
    options.showHypotheticals = 1;
    options.wheelPlanetAspectsOnly = 1;
    options.solarArcMethod = 2;
    options.precessedReturns = 1;
    options.harmonicNumber = 7;
    options.relationshipMethod = 1;
    for (int k = 0; k < settingsAspectRows; ++k) {
        options.orbs[k] = static_cast<std::int16_t>(300 + 20 * k);
        options.aspectLineTypes[k] = static_cast<std::int16_t>(1 + k % 5);
    }
    return options;
}

// The one mapping the program and velmaroon-cli render share: each option
// reaches every view input that reads it.
TEST(ViewOptions, EveryOptionReachesTheViewsThatReadIt) {
    const Settings options = changedOptions();
    ChartRecord chart;
    chart.houseSystem = 0x0105;  // Koch, sidereal
    const TimingChoices timing{TimingStart{25, 12, 2026}, TimingPlace{"Utrecht", 3125, -307, -60, "Europe/Amsterdam"}};
    const ViewCharts charts{Timing, &chart, &chart, &chart, &chart};
    const ViewsInput input = viewsInputOf(options, timing, charts, dutchMonthNames());
    const AspectTable aspects = aspectTableOf(options.orbs);

    EXPECT_EQ(input.view, Timing);
    EXPECT_EQ(input.workChart, &chart);
    EXPECT_EQ(input.monthNames, &dutchMonthNames());
    EXPECT_EQ(input.relationshipMethod, 1);
    EXPECT_EQ(input.report.zodiacName, "Siderisch");
    EXPECT_EQ(input.report.houseSystemName, "Koch");
    EXPECT_TRUE(input.report.showHypotheticals);
    EXPECT_EQ(input.report.aspects, aspects);
    EXPECT_EQ(input.wheel.houseSystemName, "Koch");
    EXPECT_TRUE(input.wheel.showHypotheticals);
    EXPECT_TRUE(input.wheel.planetAspectsOnly);
    for (int k = 0; k < aspectKindCount; ++k) EXPECT_EQ(input.wheel.aspectLineTypes[k], options.aspectLineTypes[k]);
    EXPECT_EQ(input.wheel.aspects, aspects);
    EXPECT_TRUE(input.points.showHypotheticals);
    EXPECT_EQ(input.points.aspects, aspects);
    EXPECT_EQ(input.harmonics.harmonicNumber, 7);
    EXPECT_TRUE(input.harmonics.showHypotheticals);
    EXPECT_EQ(input.harmonics.aspects, aspects);
    EXPECT_EQ(input.timing.from, timing.from);
    EXPECT_EQ(input.timing.place, timing.place);
    EXPECT_EQ(input.timing.solarArcMethod, 2);
    EXPECT_TRUE(input.timing.precessedReturns);
    EXPECT_TRUE(input.timing.showHypotheticals);
    EXPECT_EQ(input.timing.aspects, aspects);
}

// The chart choices and the transit options reach the views that read them:
// Chiron and Lilith, the minor aspects with their orbs and the extra orbs of the
// Sun and the Moon, and the transit list's bodies, aspects and orb.
TEST(ViewOptions, TheChartChoicesAndTransitOptionsReachTheirViews) {
    Settings options;
    options.showExtraPoints = 1;
    options.minorAspects = 1;
    for (int m = 0; m < settingsMinorAspects; ++m) options.minorOrbs[m] = static_cast<std::int16_t>(100 + 10 * m);
    options.extraOrbs[0] = 200;
    options.transitOrb = 250;
    options.transitBodies = 0x3;
    options.transitAspects = 0x5;
    ChartRecord chart;
    const TimingChoices timing{TimingStart{25, 12, 2026}, TimingPlace{"Utrecht", 3125, -307, -60, "Europe/Amsterdam"}};
    const ViewCharts charts{Transits, &chart, &chart, &chart, &chart};
    const ViewsInput input = viewsInputOf(options, timing, charts, dutchMonthNames());
    const AspectSet aspects = aspectSetOf(options);
    EXPECT_TRUE(aspects.minor);
    EXPECT_EQ(aspects.minorOrbs[5], 150);
    EXPECT_EQ(aspects.extraOrbs[0], 200);
    EXPECT_TRUE(input.report.showExtraPoints);
    EXPECT_TRUE(input.wheel.showExtraPoints);
    EXPECT_TRUE(input.points.showExtraPoints);
    EXPECT_EQ(input.report.aspects, aspects);
    EXPECT_EQ(input.wheel.aspects, aspects);
    EXPECT_EQ(input.points.aspects, aspects);
    EXPECT_TRUE(input.transits.minorAspects);
    EXPECT_EQ(input.transits.bodies, 0x3);
    EXPECT_EQ(input.transits.aspects, 0x5);
    EXPECT_DOUBLE_EQ(input.transits.orb, 2.5);
}

// The returns are shown in the legal time of the timing place's zone only while
// the zone rules are on: switched off after the dialog took the zone, the typed
// offset holds at every moment.
TEST(ViewOptions, TheTimingPlaceKeepsItsZoneOnlyWithTheZoneRules) {
    const TimingChoices timing{TimingStart{1, 1, 2020}, TimingPlace{"Utrecht", 3125, -307, -60, "Europe/Amsterdam"}};
    Settings options;
    EXPECT_EQ(timingPlaceOf(options, timing).zone, "Europe/Amsterdam");
    EXPECT_EQ(timingListOptionsOf(options, timing).place.zone, "Europe/Amsterdam");
    options.zoneRules = 0;
    EXPECT_EQ(timingPlaceOf(options, timing).zone, "");
    EXPECT_EQ(timingListOptionsOf(options, timing).place.zone, "");
    EXPECT_EQ(timingPlaceOf(options, timing).zoneOffset, -60);
}

}  // namespace
}  // namespace velmaroon
