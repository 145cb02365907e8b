#pragma once
// The inputs of the views, the wheel, the timing list and printing, filled from
// the program's state: the lower layers are given these, never the state itself.
#include "analysis/harmonics.h"
#include "analysis/point_options.h"
#include "analysis/report.h"
#include "analysis/views.h"
#include "state/app_state.h"
#include "graphics/draw_surface.h"
#include "graphics/wheel.h"
#include "timing/timing_list.h"
#include "timing/timing_start.h"
#include "engine/chart_record.h"

namespace velmaroon {

// The main window's drawing surface, its page mapping and the colour mode (a
// screen context: a printed page gets a context of its own).
DrawContext drawContextOf(const AppState& state);

ChartHeading chartHeadingOf(const AppState& state, const ChartRecord& chart);
WheelOptions wheelOptionsOf(const AppState& state, const ChartRecord& chart);
ReportOptions reportOptionsOf(const AppState& state, const ChartRecord& chart);
PointOptions pointOptionsOf(const AppState& state);
HarmonicOptions harmonicOptionsOf(const AppState& state);
// The start date and place of the timing dialog and the options of the list.
TimingListOptions timingListOptionsOf(const AppState& state);
// The place of the timing dialog as the return commands cast for it.
TimingPlace timingPlaceOf(const AppState& state);

// The current view with its charts (workChart, the partner charts, natalChart)
// and every option the views read. The charts are pointed at, not copied: the
// input is good while state is.
ViewsInput viewsInputOf(const AppState& state);

}  // namespace velmaroon
