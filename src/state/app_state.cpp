#include "state/app_state.h"

#include "text/text_forms.h"

namespace velmaroon {

static_assert(settingsAspectRows == aspectKindCount, "the profile keeps an orb and a line type per aspect row");

const String& zodiacNameOf(const AppState& state, std::int32_t houseSystem) {
    return state.zodiacNames[static_cast<int>(zodiacOf(houseSystem))];
}

const String& houseSystemNameOf(const AppState& state, std::int32_t houseSystem) {
    static const String none("");
    const int system = houseSystemOf(houseSystem);
    return system < houseSystemCount ? state.houseSystemNames[system] : none;
}

void storeTimingChart(AppState& state, const ChartRecord& chart) {
    state.workChart = chart;
    state.windowTitle = chart.name;
    if (chart.kind == ChartKind::SolarReturn) state.solarReturnChart = chart;
    else if (chart.kind == ChartKind::LunarReturn) state.lunarReturnChart = chart;
}

void takeEditedChart(AppState& state, const AppState& edit) {
    state.workChart = edit.workChart;
    state.placeMemory = edit.placeMemory;
    state.atlas = edit.atlas;
    state.mapImage = edit.mapImage;
}

void initialiseState(AppState& state) {
    // The options take the defaults of their record.
    state.settings = Settings{};
    state.currentView = Start;
    state.page.originX = 0;
    state.page.originY = 0;
    state.page.toolbarWidth = 60;
    state.screenBackground = 0xEEEEEE;
    for (int i = 0; i < 12; ++i) state.monthNames[i] = dutchMonthNames()[i];
    for (int i = 0; i < houseSystemCount; ++i) state.houseSystemNames[i] = houseSystemName(i);
    for (int i = 0; i < zodiacCount; ++i) state.zodiacNames[i] = zodiacName(withZodiac(0, static_cast<Zodiac>(i)));

    // A chart with no person entered (the record's own defaults), its texts empty.
    ChartRecord fresh;
    fresh.name = "";
    fresh.place = "";
    state.workChart = fresh;

    for (int k = 0; k < aspectKindCount; ++k) state.settings.aspectLineTypes[k] = defaultAspectLineTypes[k];
    state.settings.houseSystem = state.workChart.houseSystem;
}

}  // namespace velmaroon
