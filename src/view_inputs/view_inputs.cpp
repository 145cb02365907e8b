#include "view_inputs/view_inputs.h"
#include "analysis/view_options.h"
#include "engine/chart_record.h"

namespace velmaroon {

DrawContext drawContextOf(const AppState& state) {
    DrawContext draw;
    draw.target = state.drawSurface;
    draw.page = state.page;
    draw.colourMode = state.settings.colourMode;
    draw.screenBackground = state.screenBackground;
    return draw;
}

ChartHeading chartHeadingOf(const AppState& state, const ChartRecord& chart) {
    return chartHeadingOf(chart, state.monthNames);
}

WheelOptions wheelOptionsOf(const AppState& state, const ChartRecord& chart) {
    return wheelOptionsOf(state.settings, chart, state.monthNames);
}

ReportOptions reportOptionsOf(const AppState& state, const ChartRecord& chart) {
    return reportOptionsOf(state.settings, chart, state.monthNames);
}

PointOptions pointOptionsOf(const AppState& state) { return pointOptionsOf(state.settings); }

HarmonicOptions harmonicOptionsOf(const AppState& state) { return harmonicOptionsOf(state.settings); }

TimingPlace timingPlaceOf(const AppState& state) { return timingPlaceOf(state.settings, state.timing); }

TimingListOptions timingListOptionsOf(const AppState& state) {
    return timingListOptionsOf(state.settings, state.timing);
}

ViewsInput viewsInputOf(const AppState& state) {
    const ViewCharts charts{state.currentView,    &state.workChart,  &state.partnerChart1,
                            &state.partnerChart2, &state.natalChart, &state.outerChart};
    ViewsInput input = viewsInputOf(state.settings, state.timing, charts, state.monthNames, state.transits);
    input.surfaceStale = state.surfaceStale;
    return input;
}

}  // namespace velmaroon
