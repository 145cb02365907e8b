// The settings profile as another program, a damaged disk or a hand edit may leave
// its values: every option any number at all, the editor and map names any text.
// Loading takes each value as it is stored; then the chart, the wheel, every
// analysis view and the timing charts are made with those options, and what the
// program saves at the end loads back as the same options.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "state/app_state.h"
#include "aspects/aspects.h"
#include "analysis/elements.h"
#include "analysis/harmonics.h"
#include "analysis/midpoints.h"
#include "analysis/report.h"
#include "view_inputs/view_inputs.h"
#include "data/settings.h"
#include "engine/chart.h"
#include "graphics/wheel.h"
#include "base/profile.h"
#include "timing/progressions.h"
#include "timing/returns.h"
#include "support/bounded_target.h"
#include "support/scratch_folder.h"
#include "base/strings.h"
#include "engine/chart_record.h"
#include "graphics/draw_surface.h"
#include "timing/timing_start.h"

using namespace velmaroon;

namespace {

const std::string& profilePath() {
    static const std::string path = fuzz::scratchFolder("settings") + "/velto.ini";
    return path;
}

// The options that a profile carries, as the fuzzer's bytes give them.
struct StoredOptions {
    std::int16_t frame[4];
    std::int16_t hypoth, plasp;
    std::int32_t houseSystem;
    std::int16_t solar, precessed, colourMode, harmonic, relationship;
    std::int16_t orbs[12];
    std::int16_t lineTypes[12];
    std::int16_t extent[4];
};

// Texts of the profile end at their first zero byte.
String storedText(std::string_view bytes) { return String(bytes.substr(0, bytes.find('\0'))); }

bool sameOptions(const Settings& a, const Settings& b) {
    return a.showHypotheticals == b.showHypotheticals && a.wheelPlanetAspectsOnly == b.wheelPlanetAspectsOnly &&
           a.houseSystem == b.houseSystem && a.solarArcMethod == b.solarArcMethod &&
           a.precessedReturns == b.precessedReturns && a.colourMode == b.colourMode &&
           a.editorProgram == b.editorProgram && a.harmonicNumber == b.harmonicNumber &&
           a.relationshipMethod == b.relationshipMethod && std::memcmp(a.orbs, b.orbs, sizeof a.orbs) == 0 &&
           std::memcmp(a.aspectLineTypes, b.aspectLineTypes, sizeof a.aspectLineTypes) == 0 &&
           a.mapBitmapFile == b.mapBitmapFile && std::memcmp(a.mapExtent, b.mapExtent, sizeof a.mapExtent) == 0;
}

void rebuildProgramBands(std::int16_t (&orbs)[settingsAspectRows]) { fillUnsetOrbs(orbs); }

AppState freshState() {
    AppState state;
    initialiseState(state);
    fillUnsetOrbs(state.settings.orbs);  // the orbs start as the table's own
    return state;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StoredOptions stored;
    if (size < sizeof stored) return 0;
    std::memcpy(&stored, data, sizeof stored);
    // The rest: the editor's name, a zero byte, the map bitmap's name.
    const std::string_view rest(reinterpret_cast<const char*>(data) + sizeof stored, size - sizeof stored);
    const std::size_t zero = rest.find('\0');
    const String editor = storedText(rest.substr(0, zero));
    const String bitmap = zero == std::string_view::npos ? String("*") : storedText(rest.substr(zero + 1));

    ::unlink(profilePath().c_str());
    {
        const ProfileHandle h = openProfile(profilePath());
        if (h == 0) std::abort();
        const std::int16_t version = 25;
        writeNumbers(h, "Version", "No", &version, 2, 1);
        const char* frameKeys[] = {"X", "Y", "W", "H"};
        for (int k = 0; k < 4; ++k) writeNumbers(h, "Positie", frameKeys[k], &stored.frame[k], 2, 1);
        writeNumbers(h, "Options", "Hypoth", &stored.hypoth, 2, 1);
        writeNumbers(h, "Options", "Plasp", &stored.plasp, 2, 1);
        writeNumbers(h, "Options", "Huis", &stored.houseSystem, 4, 1);
        writeNumbers(h, "Options", "Solar", &stored.solar, 2, 1);
        writeNumbers(h, "Options", "Precessed", &stored.precessed, 2, 1);
        writeNumbers(h, "Options", "Kleurmode", &stored.colourMode, 2, 1);
        writeTexts(h, "Options", "Editor", &editor, 1);
        writeNumbers(h, "Param", "Harms", &stored.harmonic, 2, 1);
        writeNumbers(h, "Param", "Relatie", &stored.relationship, 2, 1);
        writeNumbers(h, "Aspect", "Range", stored.orbs, 2, 12);
        writeNumbers(h, "Aspect", "LineType", stored.lineTypes, 2, 12);
        writeTexts(h, "Map", "Bitmap", &bitmap, 1);
        // The program keeps no extent for a bitmap called "Bitmap": the name's own key.
        if (bitmap != String("Bitmap")) writeNumbers(h, "Map", bitmap, stored.extent, 2, 4);
        closeProfile(h);
    }

    AppState state = freshState();
    loadSettings(state.settings, profilePath(), rebuildProgramBands);
    const Settings& options = state.settings;
    if (options.houseSystem != stored.houseSystem || options.harmonicNumber != stored.harmonic ||
        options.editorProgram != (editor.length() > 0 ? editor : String("E.EXE")) ||  // empty: the default stays
        options.savedWidth != stored.frame[2])
        std::abort();

    // A chart with these options, drawn in every view the options reach.
    fuzz::BoundedTarget target(-100, 1300, -100, 700);  // near the page
    state.drawSurface = &target;
    state.page.scaleTenths = 10;
    state.page.toolbarWidth = 0;
    ChartRecord& chart = state.workChart;
    chart.name = "Anna";
    chart.day = 14;
    chart.month = 7;
    chart.year = 1975;
    chart.localTime = 13 * 60 + 5;
    chart.latitude = 52 * 60 + 22;
    chart.longitude = -(4 * 60 + 54);
    chart.zoneOffset = -60;
    chart.houseSystem = options.houseSystem;
    computeChart(chart);
    const DrawContext draw = drawContextOf(state);
    drawWheel(draw, chart, wheelOptionsOf(state, chart));
    drawReport(draw, chart, reportOptionsOf(state, chart));
    drawElementsAndAspects(draw, chart, pointOptionsOf(state));
    drawMidpoints(draw, chart, pointOptionsOf(state));
    drawHarmonics(draw, chart, harmonicOptionsOf(state));

    state.natalChart = chart;
    state.timing.from = TimingStart{1, 1, 2030};
    const TimingStart start = state.timing.from;
    const bool precessed = options.precessedReturns == 1;
    progressedChart(state.natalChart, start, ProgressionOptions{options.solarArcMethod, options.progressedHouses},
                    state.monthNames);
    solarReturnChart(state.natalChart, start, precessed);
    lunarReturnChart(state.natalChart, start, precessed);

    // What is saved at the end loads back as the same options.
    saveSettings(state.settings, profilePath(),
                 WindowFrame{stored.frame[0], stored.frame[1], stored.frame[2], stored.frame[3]}, rebuildProgramBands);
    AppState again = freshState();
    loadSettings(again.settings, profilePath(), rebuildProgramBands);
    if (!sameOptions(state.settings, again.settings)) std::abort();
    return 0;
}
