#include "app/transit_commands.h"

#include <ctime>

#include "analysis/output_view.h"
#include "analysis/view_options.h"
#include "app/commands.h"
#include "app/date_time_dialogs.h"
#include "app/main_window.h"
#include "app/pick_list.h"
#include "app/user_messages.h"
#include "base/strings.h"
#include "state/app_state.h"
#include "timing/progressions.h"
#include "timing/returns.h"
#include "timing/sky_chart.h"
#include "timing/timing_start.h"

namespace velmaroon {

namespace {

// This moment by the state's clock, else the system's.
std::int64_t clockNow(const AppState& state) {
    return state.clock ? state.clock() : static_cast<std::int64_t>(std::time(nullptr));
}

// The transit commands need the natal chart; without one they say so.
bool haveNatalChart(const AppState& state) {
    if (state.natalChart.status == validStatus) return true;
    showUserMessage("Geen persoon",
                    "Er is nog geen persoon ingevoerd. Kies eerst Persoon (Ctrl+N) en vul de "
                    "geboortegegevens in; daarna tonen Nu, Dubbel wiel en Transits haar transits.");
    return false;
}

// Today in the legal time of the transits' place.
TimingStart today(const AppState& state) {
    const ChartRecord now = nowChart(state);
    return {now.day, now.month, now.year};
}

void showTransitView(AppState& state, OutputView view) {
    if (!haveNatalChart(state)) return;
    state.transits = {today(state), 0};
    showView(state, view);
}

}  // namespace

ChartRecord nowChart(const AppState& state) {
    return skyChart(transitPlaceOf(state.settings, state.natalChart), clockNow(state), state.natalChart.houseSystem,
                    state.natalChart.choices);
}

void showNow(AppState& state) {
    if (!haveNatalChart(state)) return;
    state.outerChart = nowChart(state);
    showView(state, BiWheel);
}

void showBiWheel(AppState& state) {
    if (!haveNatalChart(state)) return;
    const String choices[] = {"Transits van nu", "Transits van een ander moment", "Progressed van vandaag",
                              "Zon return van dit jaar", "Tweede persoon (Persoon2)"};
    const PickListChoice pick = askFromList(mainWindow(), "Wat komt in de buitenring?", choices);
    const TimingStart start = today(state);
    switch (pick.index) {
    case 0: state.outerChart = nowChart(state); break;
    case 1: {
        // The date and time dialogs edit workChart: they start at this moment, and
        // workChart is put back as it was.
        const ChartRecord work = state.workChart;
        const ChartRecord now = nowChart(state);
        state.workChart.day = now.day, state.workChart.month = now.month, state.workChart.year = now.year;
        state.workChart.localTime = now.localTime;
        editDate(state);
        editTime(state);
        const ChartRecord chosen = state.workChart;
        state.workChart = work;
        state.outerChart =
            skyChartAt(transitPlaceOf(state.settings, state.natalChart), chosen.day, chosen.month, chosen.year,
                       chosen.localTime, state.natalChart.houseSystem, state.natalChart.choices);
        break;
    }
    case 2: {
        const ProgressionOptions options{state.settings.solarArcMethod, state.settings.progressedHouses};
        state.outerChart = progressedChart(state.natalChart, start, options, state.monthNames).chart;
        break;
    }
    case 3:
        state.outerChart = solarReturnChart(state.natalChart, start, state.settings.precessedReturns == 1).chart;
        break;
    case 4:
        if (state.partnerChart2.status != validStatus) {
            showUserMessage("Geen tweede persoon",
                            "Er is nog geen tweede persoon. Kies Relaties, Persoon2 en vul "
                            "haar geboortegegevens in; kies daarna opnieuw Dubbel wiel.");
            return;
        }
        state.outerChart = state.partnerChart2;
        break;
    default: return;  // nothing chosen: the view stays as it was
    }
    state.outerChart.status = validStatus;
    showView(state, BiWheel);
}

void showTransitList(AppState& state) { showTransitView(state, Transits); }
void showTransitGraph(AppState& state) { showTransitView(state, TransitGraph); }

void pageTransits(AppState& state, int months) {
    if (state.currentView != Transits && state.currentView != TransitGraph) return;
    state.transits.page += months;
    showView(state, static_cast<OutputView>(state.currentView));
}

}  // namespace velmaroon
