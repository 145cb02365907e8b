#include "app/state/app_state.h"

#include <algorithm>

#include "text/text_forms.h"

namespace velmaroon {

static_assert(settingsAspectRows == aspectKindCount, "the profile keeps an orb and a line type per aspect row");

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

Settings settingsOf(const AppState& state) {
    Settings settings;
    settings.settingsVersion = state.settingsVersion;
    settings.savedX = state.savedX;
    settings.savedY = state.savedY;
    settings.savedWidth = state.savedWidth;
    settings.savedHeight = state.savedHeight;
    settings.showHypotheticals = state.showHypotheticals;
    settings.wheelPlanetAspectsOnly = state.wheelPlanetAspectsOnly;
    settings.houseSystem = state.houseSystem;
    settings.solarArcMethod = state.solarArcMethod;
    settings.precessedReturns = state.precessedReturns;
    settings.progressedHouses = state.progressedHouses;
    settings.colourMode = state.colourMode;
    settings.zoneRules = state.zoneRules;
    settings.editorProgram = state.editorProgram;
    settings.harmonicNumber = state.harmonicNumber;
    settings.relationshipMethod = state.relationshipMethod;
    std::copy(std::begin(state.orbs), std::end(state.orbs), settings.orbs);
    std::copy(std::begin(state.aspectLineTypes), std::end(state.aspectLineTypes), settings.aspectLineTypes);
    settings.mapBitmapFile = state.mapBitmapFile;
    std::copy(std::begin(state.mapExtent), std::end(state.mapExtent), settings.mapExtent);
    return settings;
}

void applySettings(const Settings& settings, AppState& state) {
    state.settingsVersion = settings.settingsVersion;
    state.savedX = settings.savedX;
    state.savedY = settings.savedY;
    state.savedWidth = settings.savedWidth;
    state.savedHeight = settings.savedHeight;
    state.showHypotheticals = settings.showHypotheticals;
    state.wheelPlanetAspectsOnly = settings.wheelPlanetAspectsOnly;
    state.houseSystem = settings.houseSystem;
    state.solarArcMethod = settings.solarArcMethod;
    state.precessedReturns = settings.precessedReturns;
    state.progressedHouses = settings.progressedHouses;
    state.colourMode = settings.colourMode;
    state.zoneRules = settings.zoneRules;
    state.editorProgram = settings.editorProgram;
    state.harmonicNumber = settings.harmonicNumber;
    state.relationshipMethod = settings.relationshipMethod;
    std::copy(std::begin(settings.orbs), std::end(settings.orbs), state.orbs);
    std::copy(std::begin(settings.aspectLineTypes), std::end(settings.aspectLineTypes), state.aspectLineTypes);
    state.mapBitmapFile = settings.mapBitmapFile;
    std::copy(std::begin(settings.mapExtent), std::end(settings.mapExtent), state.mapExtent);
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
    state.mapBitmapFile = "*";
    state.mapExtent[0] = -192;
    state.mapExtent[1] = -452;
    state.mapExtent[2] = 3230;
    state.mapExtent[3] = 3035;

    for (int i = 0; i < 12; ++i) state.monthNames[i] = dutchMonthNames()[i];
    for (int i = 0; i < houseSystemCount; ++i) state.houseSystemNames[i] = houseSystemName(i);
    state.zodiacNames[0] = zodiacName(0);
    state.zodiacNames[1] = zodiacName(0x100);

    // A chart with no person entered (the record's own defaults), its texts empty.
    ChartRecord fresh;
    fresh.name = "";
    fresh.place = "";
    state.workChart = fresh;

    state.houseSystem = state.workChart.houseSystem;
}

}  // namespace velmaroon
