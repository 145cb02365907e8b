#include "state/app_state.h"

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

void storeTimingChart(AppState& state, const ChartRecord& chart) {
    state.workChart = chart;
    state.windowTitle = chart.name;
    if (chart.kind == ChartKind::SolarReturn) state.solarReturnChart = chart;
    else if (chart.kind == ChartKind::LunarReturn) state.lunarReturnChart = chart;
}

namespace {

// The fields the settings file keeps; AppState and Settings name them alike, so
// one list serves both ways.
template <typename From, typename To>
void copySettingFields(const From& from, To& to) {
    to.settingsVersion = from.settingsVersion;
    to.savedX = from.savedX;
    to.savedY = from.savedY;
    to.savedWidth = from.savedWidth;
    to.savedHeight = from.savedHeight;
    to.showHypotheticals = from.showHypotheticals;
    to.wheelPlanetAspectsOnly = from.wheelPlanetAspectsOnly;
    to.houseSystem = from.houseSystem;
    to.solarArcMethod = from.solarArcMethod;
    to.precessedReturns = from.precessedReturns;
    to.progressedHouses = from.progressedHouses;
    to.colourMode = from.colourMode;
    to.zoneRules = from.zoneRules;
    to.editorProgram = from.editorProgram;
    to.harmonicNumber = from.harmonicNumber;
    to.relationshipMethod = from.relationshipMethod;
    std::copy(std::begin(from.orbs), std::end(from.orbs), std::begin(to.orbs));
    std::copy(std::begin(from.aspectLineTypes), std::end(from.aspectLineTypes), std::begin(to.aspectLineTypes));
    to.mapBitmapFile = from.mapBitmapFile;
    std::copy(std::begin(from.mapExtent), std::end(from.mapExtent), std::begin(to.mapExtent));
}

}  // namespace

Settings settingsOf(const AppState& state) {
    Settings settings;
    copySettingFields(state, settings);
    return settings;
}

void applySettings(const Settings& settings, AppState& state) { copySettingFields(settings, state); }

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
