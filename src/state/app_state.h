#pragma once
// The program state: one record, made by the program's start (runProgram) and
// handed to the main window, which passes it to its commands; they pass it on to
// the dialogs they open. Read and written on the one user-interface thread.
#include <cstdint>
#include <string>

#include "aspects/aspects.h"
#include "analysis/output_view.h"
#include "data/place_file.h"
#include "data/settings.h"
#include "graphics/draw_surface.h"
#include "engine/chart_record.h"
#include "timing/sky_chart.h"
#include "timing/timing_start.h"
#include "base/image.h"
#include "base/strings.h"

namespace velmaroon {

class DrawTarget;  // runtime: the device a drawing surface paints on

// What the time-zone rules gave for a place on the chart's date, for the labels
// of the dialogs (app/atlas_places.h). Texts in code page 437.
struct AtlasZone {
    std::int16_t zoneOffset = notSet;      // the legal offset, the program's sign
    std::int16_t standardOffset = notSet;  // the zone's standard offset then, as velto.loc stores it
    String meaning;                        // "= UTC+2, zomertijd (Europe/Amsterdam)"
    String reason;                         // "zomertijd", "standaardtijd" or ""
    String warning;                        // a clock time that occurred twice or not at all, or ""
    std::string zone;                      // the IANA zone, "Europe/Amsterdam"
    bool followsDate = true;               // false once the user typed the zone or chose it by hand
};

// What the atlas last gave the chart being edited, and the chart it was looked up
// for: the place (lower case), coordinates, date and clock time. The lookup
// depends on nothing else, so it holds for any chart with the same of these and
// the same offset, and for no other.
struct AtlasMemory {
    AtlasZone zone;
    String place;
    std::int16_t latitude = notSet, longitude = notSet, day = 0, month = 0, year = 0, localTime = notSet;
};

struct AppState {
    // Chart slots; a slot is valid when its status is 5.
    ChartRecord workChart;         // rendered by every view, edited by the person dialog
    ChartRecord partnerChart1;     // relationship person 1
    ChartRecord partnerChart2;     // relationship person 2
    ChartRecord natalChart;        // the current person's natal chart
    ChartRecord solarReturnChart;  // result of the solar-return search
    ChartRecord lunarReturnChart;  // result of the lunar-return search
    ChartRecord outerChart;        // the bi-wheel's second chart, round natalChart

    // View and drawing state.
    std::int16_t currentView = Start;           // an OutputView
    bool surfaceStale = false;                  // the next drawing renews drawSurface first
    DrawTarget* drawSurface = nullptr;          // the main window's surface (the paint surface while painting)
    std::uint32_t screenBackground = 0xEEEEEE;  // RGB of the drawing area on screen
    PageMapping page;                           // where the 720 x 600 page lies in the drawing area

    // Options and the main window's last place, kept in the settings profile.
    Settings settings;
    Image mapImage;  // the loaded map picture; empty until the built-in map is loaded

    // Name tables, filled at start.
    String monthNames[12];
    String houseSystemNames[houseSystemCount];
    String zodiacNames[zodiacCount];  // by Zodiac

    // What the dialogs remember from one to the next. A dialog that edits a chart
    // works on its own copy of these (with workChart) and hands it back when it is
    // accepted.
    PlaceMemory placeMemory;  // what the place questions remember
    AtlasMemory atlas;        // what the atlas last gave workChart
    TimingChoices timing;     // the last answer of the timing dialog
    TransitChoices transits;  // the period of the transit views and the month paged to
    // The clock of "Nu" and the transit views, seconds since 1970 (Greenwich
    // time); nullptr: the system's. Tests set one of their own.
    std::int64_t (*clock)() = nullptr;

    // The main window's title. The window shows whatever the commands put here.
    String windowTitle;
};

// The zodiac name of a houseSystem word (the zodiac the positions were computed
// in, see zodiacName): 8 gives "Tropisch", 256 + 8 and 512 + 8 give "Siderisch",
// 0x20000 + 256 + 8 "Siderisch Lahiri".
const String& zodiacNameOf(const AppState& state, std::int32_t houseSystem);

// The house-system name of a houseSystem word (bits 0-3): 8 gives "Placidus". A
// value above 9 names no system (no cusps were computed for it) and gives an empty
// text.
const String& houseSystemNameOf(const AppState& state, std::int32_t houseSystem);

// Shows a chart of the timing commands (a progression or a return): it becomes
// workChart, its name the window title, and a solar or lunar return is also kept
// in solarReturnChart or lunarReturnChart.
void storeTimingChart(AppState& state, const ChartRecord& chart);

// The place question of the chart being edited: workChart and placeMemory.
inline PlaceQuestion placeQuestion(AppState& state) { return PlaceQuestion{state.workChart, state.placeMemory}; }

// An orb of a family stored into state.settings.orbs (setFamilyOrb).
inline void setFamilyOrb(AppState& state, AspectFamily family, int value) {
    setFamilyOrb(state.settings.orbs, family, value);
}

// A dialog that edits a chart works on its own copy of the state (a copy of the
// whole record: the chart, what the place questions and the atlas remember, and
// what it reads) and, when it is accepted, hands back what it edited: workChart,
// placeMemory and atlas, and the map picture it may have decoded.
void takeEditedChart(AppState& state, const AppState& edit);

// Sets every default of the program state (called once at start-up).
void initialiseState(AppState& state);

}  // namespace velmaroon
