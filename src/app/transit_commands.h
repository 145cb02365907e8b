#pragma once
// The transit commands of the main window: "Nu" (the bi-wheel with the sky of this
// moment at the user's own place), "Dubbel wiel" (the bi-wheel with a chart the
// user picks round the natal chart), the transit list and graph from today, and
// the paging of both by a month. Each works on the state it is given and tells the
// user when there is no natal chart yet.
#include <cstdint>

#include "engine/chart_record.h"
#include "state/app_state.h"

namespace velmaroon {

// The clock of the transit commands is state.clock (seconds since 1970,
// Greenwich time; tests set one of their own), the system's when it is nullptr.

// The sky of this moment (the clock's) at the place of the transits (the own
// place of the options, else the natal place), in the natal chart's house system.
ChartRecord nowChart(const AppState& state);

void showNow(AppState& state);                   // "Nu", Ctrl+T and the tool-strip button
void showBiWheel(AppState& state);               // "Dubbel wiel": asks what goes round the natal chart
void showTransitList(AppState& state);           // "Transits": this month from today
void showTransitGraph(AppState& state);          // "Transitgrafiek": twelve months from today
void pageTransits(AppState& state, int months);  // "Volgende maand" (+1), "Vorige maand" (-1)

}  // namespace velmaroon
