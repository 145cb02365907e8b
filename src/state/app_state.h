#pragma once
// The program-wide state: one record for the life of the process, read and
// written by every command, dialog and view on the one user-interface thread.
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

    // Dialog working state.
    std::int16_t longitudeSign = 1;  // +1 west, -1 east
    std::int16_t latitudeSign = 1;   // +1 north, -1 south
    std::int16_t zoneSign = 1;       // -1 when the zone offset read is negative
    PlaceMemory placeMemory;         // what the place questions remember
    TimingChoices timing;            // the last answer of the timing dialog
    TransitChoices transits;         // the period of the transit views and the month paged to

    // The main window's title. The window shows whatever the commands put here.
    String windowTitle;
};

// The program's one state record (the program is single-threaded).
AppState& appState();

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

// Sets every default of the program state (called once at start-up).
void initialiseState(AppState& state);

}  // namespace velmaroon
