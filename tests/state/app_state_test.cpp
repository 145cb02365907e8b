#include "state/app_state.h"
#include "aspects/aspects.h"
#include "base/strings.h"
#include "data/settings.h"
#include "engine/chart_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace velmaroon {
namespace {

TEST(AppState, DefaultsAfterInitialise) {
    AppState state;
    state.currentView = Timing;
    state.editorProgram = "other";
    initialiseState(state);
    EXPECT_EQ(state.currentView, Start);
    for (const ChartRecord* slot : {&state.workChart, &state.partnerChart1, &state.partnerChart2, &state.natalChart,
                                    &state.solarReturnChart, &state.lunarReturnChart})
        EXPECT_NE(slot->status, validStatus);
    EXPECT_EQ(state.houseSystemNames[houseSystemOf(state.houseSystem)], String("Placidus"));
    EXPECT_FALSE(isSidereal(state.houseSystem));
    EXPECT_EQ(state.zodiacNames[0], String("Tropisch"));
    const std::int16_t lineTypes[12] = {7, 7, 5, 3, 4, 7, 7, 7, 4, 3, 5, 7};
    for (int k = 0; k < 12; ++k) EXPECT_EQ(state.aspectLineTypes[k], lineTypes[k]) << k;
    EXPECT_EQ(state.editorProgram, String("E.EXE"));
    EXPECT_EQ(state.mapBitmapFile, String("*"));
    EXPECT_EQ(state.workChart.day, -1);
    EXPECT_EQ(state.workChart.localTime, 30000);
    EXPECT_FALSE(state.workChart.name.isAbsent());
    EXPECT_EQ(state.monthNames[9], String("Oktober"));
}

// A progression or a return shown by the timing commands becomes the work chart
// and the window title; only a return is kept in its own slot.
TEST(AppState, StoreTimingChartKeepsReturnsInTheirSlots) {
    struct Case {
        ChartKind kind;
        bool solarSlot, lunarSlot;
    };
    for (const Case& c : {Case{ChartKind::SolarReturn, true, false}, Case{ChartKind::LunarReturn, false, true},
                          Case{ChartKind::Progressed, false, false}}) {
        AppState state;
        initialiseState(state);
        ChartRecord timed;
        timed.name = "Zon return in 2021 voor Anna te New York";
        timed.kind = c.kind;
        timed.localTime = 431;
        timed.points[Moon] = 12345;
        timed.status = validStatus;
        storeTimingChart(state, timed);
        EXPECT_EQ(state.windowTitle, timed.name);
        EXPECT_EQ(state.workChart.name, timed.name);
        EXPECT_EQ(state.workChart.points[Moon], 12345);
        EXPECT_EQ(state.solarReturnChart.name == timed.name, c.solarSlot);
        EXPECT_EQ(state.solarReturnChart.localTime == 431, c.solarSlot);
        EXPECT_EQ(state.lunarReturnChart.name == timed.name, c.lunarSlot);
        EXPECT_EQ(state.lunarReturnChart.points[Moon] == 12345, c.lunarSlot);
    }
}

// Every option the profile keeps reaches the state and comes back from it: a
// field left out would be lost at each start or never saved.
TEST(AppState, SettingsCopyEveryFieldBothWays) {
    Settings chosen;
    chosen.settingsVersion = 24;
    chosen.savedX = -12;
    chosen.savedY = 34;
    chosen.savedWidth = 800;
    chosen.savedHeight = 600;
    chosen.showHypotheticals = 1;
    chosen.wheelPlanetAspectsOnly = 1;
    chosen.houseSystem = 0x0105;
    chosen.solarArcMethod = 2;
    chosen.precessedReturns = 1;
    chosen.progressedHouses = 1;
    chosen.colourMode = 0;
    chosen.zoneRules = 0;
    chosen.editorProgram = "gedit";
    chosen.harmonicNumber = 7;
    chosen.relationshipMethod = 1;
    for (int k = 0; k < settingsAspectRows; ++k) {
        chosen.orbs[k] = static_cast<std::int16_t>(100 + 50 * k);
        chosen.aspectLineTypes[k] = static_cast<std::int16_t>(k % 8);
    }
    chosen.mapBitmapFile = "europa.bmp";
    const std::int16_t extent[4] = {-600, -2400, 2400, 4200};
    for (int i = 0; i < 4; ++i) chosen.mapExtent[i] = extent[i];

    AppState state;
    initialiseState(state);
    applySettings(chosen, state);
    EXPECT_EQ(state.settingsVersion, 24);
    EXPECT_EQ(state.savedX, -12);
    EXPECT_EQ(state.savedY, 34);
    EXPECT_EQ(state.savedWidth, 800);
    EXPECT_EQ(state.savedHeight, 600);
    EXPECT_EQ(state.houseSystem, 0x0105);
    EXPECT_EQ(state.editorProgram, String("gedit"));
    EXPECT_EQ(state.orbs[12], 700);
    EXPECT_EQ(state.mapExtent[1], -2400);

    const Settings back = settingsOf(state);
    const auto same = [](const Settings& a, const Settings& b) {
        return a.settingsVersion == b.settingsVersion && a.savedX == b.savedX && a.savedY == b.savedY &&
               a.savedWidth == b.savedWidth && a.savedHeight == b.savedHeight &&
               a.showHypotheticals == b.showHypotheticals && a.wheelPlanetAspectsOnly == b.wheelPlanetAspectsOnly &&
               a.houseSystem == b.houseSystem && a.solarArcMethod == b.solarArcMethod &&
               a.precessedReturns == b.precessedReturns && a.progressedHouses == b.progressedHouses &&
               a.colourMode == b.colourMode && a.zoneRules == b.zoneRules && a.editorProgram == b.editorProgram &&
               a.harmonicNumber == b.harmonicNumber && a.relationshipMethod == b.relationshipMethod &&
               std::equal(std::begin(a.orbs), std::end(a.orbs), std::begin(b.orbs)) &&
               std::equal(std::begin(a.aspectLineTypes), std::end(a.aspectLineTypes), std::begin(b.aspectLineTypes)) &&
               a.mapBitmapFile == b.mapBitmapFile &&
               std::equal(std::begin(a.mapExtent), std::end(a.mapExtent), std::begin(b.mapExtent));
    };
    EXPECT_TRUE(same(back, chosen));
}

TEST(RebuildAspectBands, ProgramTableThroughState) {
    AppState state;
    initialiseState(state);
    fillUnsetOrbs(state.orbs);
    EXPECT_EQ(state.orbs[Conjunction], 750);
    EXPECT_EQ(aspectTableOf(state.orbs), initialAspectTable);
    setFamilyOrb(state, AspectFamily::Square, 500);
    EXPECT_EQ(classifyAspect(8499, aspectTableOf(state.orbs)).kind, noAspect);
    EXPECT_EQ(classifyAspect(8500, aspectTableOf(state.orbs)).kind, OutgoingSquare);
}

}  // namespace
}  // namespace velmaroon
