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
    state.settings.editorProgram = "other";
    initialiseState(state);
    EXPECT_EQ(state.currentView, Start);
    for (const ChartRecord* slot : {&state.workChart, &state.partnerChart1, &state.partnerChart2, &state.natalChart,
                                    &state.solarReturnChart, &state.lunarReturnChart})
        EXPECT_NE(slot->status, validStatus);
    EXPECT_EQ(state.houseSystemNames[houseSystemOf(state.settings.houseSystem)], String("Placidus"));
    EXPECT_FALSE(isSidereal(state.settings.houseSystem));
    EXPECT_EQ(state.zodiacNames[0], String("Tropisch"));
    const std::int16_t lineTypes[12] = {7, 7, 5, 3, 4, 7, 7, 7, 4, 3, 5, 7};
    for (int k = 0; k < 12; ++k) EXPECT_EQ(state.settings.aspectLineTypes[k], lineTypes[k]) << k;
    EXPECT_EQ(state.settings.editorProgram, String("E.EXE"));
    EXPECT_EQ(state.settings.mapBitmapFile, String("*"));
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

TEST(RebuildAspectBands, ProgramTableThroughState) {
    AppState state;
    initialiseState(state);
    fillUnsetOrbs(state.settings.orbs);
    EXPECT_EQ(state.settings.orbs[Conjunction], 750);
    EXPECT_EQ(aspectTableOf(state.settings.orbs), initialAspectTable);
    setFamilyOrb(state, AspectFamily::Square, 500);
    EXPECT_EQ(classifyAspect(8499, aspectTableOf(state.settings.orbs)).kind, noAspect);
    EXPECT_EQ(classifyAspect(8500, aspectTableOf(state.settings.orbs)).kind, OutgoingSquare);
}

}  // namespace
}  // namespace velmaroon
