#pragma once
// The timing list of a natal chart: the aspects that the directed points will
// complete with the natal points within the coming year of direction, each with
// the date on which it becomes exact; the solar return of the year; and the next
// twelve lunar returns. The returns are cast for the place of the timing dialog
// (AppState::timingPlace and its coordinates), not for the birth place.
//
// Layout on the 720 x 600 virtual page: the header at y = 500, the method at
// y = 480, then the entries from (10, 460) in two columns (x = 10 and x = 360),
// 20 units a line. A long list runs off the bottom of the page; nothing is paged.
#include "app/state/app_state.h"
#include "engine/chart_record.h"
#include "engine/point_sets.h"

namespace velmaroon {

// The directions are taken between these points (indices into points): Sun to
// Pars, without Persephone, Hermes and Demeter unless showHypotheticals is set
// (19 or 16 points). The mean node never takes part.
using TimingPoints = PointSet;
TimingPoints timingPoints(bool showHypotheticals);

// The caption of a direction method (the option solarArcMethod): 0 "Dag voor een
// jaar", 1 "Graad voor een jaar", 2 "Naibod methode"; any other value is reckoned
// as method 0 and shown with its caption.
const char* directionMethodCaption(int method);

// Draws the list for `natal` (a computed natal chart) on state.drawSurface
// (nothing is drawn without a surface). Reads the start date and place of the
// timing dialog and the options solarArcMethod, precessedReturns and
// showHypotheticals. A drawing changes nothing else: the list works on copies,
// so every chart slot of state (the chart a dialog is editing among them) and
// the window title stay as they were, however often the view is redrawn.
//
// Method 1, 60 years after birth, natal Sun 10.00° and Moon 70.50°: the directed
// Sun stands at 70.00°, half a degree short of the Moon, and the list shows the
// conjunction symbol, " - ", the Sun's and the Moon's symbols and the date 184
// days after the start date.
void drawTimingList(AppState& state, const ChartRecord& natal);

// The chart that the list leaves for the other views when the user asks for it:
// chart (a copy of the natal chart) becomes the computed solar return of the
// list's year for the dialog's place, valid, and state.windowTitle its name, for
// example "Zon return in 2021 voor Anna". The commands that show the list run
// it; a drawing of the list never does.
void takeTimingListChart(AppState& state, ChartRecord& chart);

}  // namespace velmaroon
