#pragma once
// The transit commands of the main window: "Nu" (the bi-wheel with the sky of this
// moment at the user's own place), "Dubbel wiel" (the bi-wheel with a chart the
// user picks round the natal chart), the transit list and graph from today, and
// the paging of both by a month. Each works on appState() and tells the user when
// there is no natal chart yet.
#include <cstdint>

#include "engine/chart_record.h"
#include "state/app_state.h"

namespace velmaroon {

// The clock of the transit commands: seconds since 1970, Greenwich time.
using TransitClockFunction = std::int64_t (*)();
// Tests set a clock of their own; nullptr restores the system's.
void setTransitClock(TransitClockFunction clock);

// The sky of this moment (the clock's) at the place of the transits (the own
// place of the options, else the natal place), in the natal chart's house system.
ChartRecord nowChart(const AppState& state);

void showNow();                 // "Nu", Ctrl+T and the tool-strip button
void showBiWheel();             // "Dubbel wiel": asks what goes round the natal chart
void showTransitList();         // "Transits": this month from today
void showTransitGraph();        // "Transitgrafiek": twelve months from today
void pageTransits(int months);  // "Volgende maand" (+1), "Vorige maand" (-1)

}  // namespace velmaroon
