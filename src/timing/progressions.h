#pragma once
// The secondary progressed chart: one day after birth for each year of life.
#include "app/state/app_state.h"
#include "engine/chart_record.h"

namespace velmaroon {

// Turns a natal chart into its progressed chart for the start date of the
// program state (timingFromDay, timingFromMonth, timingFromYear) and computes it.
// The birth moment B (Greenwich time) moves on by one day for every 365.25 days
// from B to 0h of the start date; the chart gets that moment as local date and
// time with the birth zone offset, at the birth place, and the name
//   "Progressed op " + the start date as text + " voor " + the natal name,
// which also becomes the window title. localTime always ends in 0..1439.
// Returns false when the progressed date does not fit a 16-bit year (it is then
// the first or last date that does).
// Born 1 January 2000 12:00 Greenwich time, progressed to 1 January 2030: the
// chart of 31 January 2000 12:00, "Progressed op 1 Januari 2030 voor ...".
bool progressChart(AppState& state, ChartRecord& chart);


}  // namespace velmaroon
