#include "app/state/app_state.h"

namespace velmaroon {

AppState& appState() {
    static AppState state;
    return state;
}

const String& zodiacNameOf(const AppState& state, std::int32_t houseSystem) {
    return state.zodiacNames[isSidereal(houseSystem) ? 1 : 0];
}

const String& houseSystemNameOf(const AppState& state, std::int32_t houseSystem) {
    static const String none("");
    const int system = houseSystemOf(houseSystem);
    return system < houseSystemCount ? state.houseSystemNames[system] : none;
}

void copyChart(const ChartRecord& source, ChartRecord& target) {
    if (&source == &target) return;
    target = source;  // String copies are deep
}

void storeTimingChart(AppState& state, const ChartRecord& chart) {
    copyChart(chart, state.workChart);
    state.windowTitle = chart.name;
    if (chart.kind == ChartKind::SolarReturn) copyChart(chart, state.solarReturnChart);
    else if (chart.kind == ChartKind::LunarReturn) copyChart(chart, state.lunarReturnChart);
}

void initialiseState(AppState& state) {
    for (int k = 0; k < aspectKindCount; ++k) state.aspectLineTypes[k] = defaultAspectLineTypes[k];

    state.settingsVersion = 25;
    state.colourMode = 1;
    state.currentView = Start;
    state.showHypotheticals = 0;
    state.wheelPlanetAspectsOnly = 0;
    state.harmonicNumber = 1;
    state.solarArcMethod = 0;
    state.precessedReturns = 0;
    state.progressedHouses = 0;
    state.originX = 0;
    state.originY = 0;
    state.toolbarWidth = 60;
    state.screenBackground = 0xEEEEEE;
    state.editorProgram = "E.EXE";
    state.printing = false;
    state.mapBitmapFile = "*";
    state.mapExtent[0] = -192;
    state.mapExtent[1] = -452;
    state.mapExtent[2] = 3230;
    state.mapExtent[3] = 3035;

    static constexpr const char* months[12] = {"Januari", "Februari", "Maart",     "April",   "Mei",      "Juni",
                                               "Juli",    "Augustus", "September", "Oktober", "November", "December"};
    static constexpr const char* houses[houseSystemCount] = {"Meridian", "Regiomontanus", "Porphyry",
                                                             "Equal",    "Morinus",      "Koch",
                                                             "Topocentric", "Campanus",  "Placidus"};
    for (int i = 0; i < 12; ++i) state.monthNames[i] = months[i];
    for (int i = 0; i < houseSystemCount; ++i) state.houseSystemNames[i] = houses[i];
    state.zodiacNames[0] = "Tropisch";
    state.zodiacNames[1] = "Siderisch";

    // A chart with no person entered (the record's own defaults), its texts empty.
    ChartRecord fresh;
    fresh.name = "";
    fresh.place = "";
    state.workChart = fresh;

    state.houseSystem = state.workChart.houseSystem;
}

}  // namespace velmaroon
