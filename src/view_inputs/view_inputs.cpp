#include "view_inputs/view_inputs.h"
#include "engine/chart_record.h"

#include <algorithm>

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
    return chartHeading(chart, state.monthNames);
}

WheelOptions wheelOptionsOf(const AppState& state, const ChartRecord& chart) {
    WheelOptions options;
    options.heading = chartHeadingOf(state, chart);
    options.zodiacName = zodiacNameOf(state, chart.houseSystem).str();
    options.houseSystemName = houseSystemNameOf(state, chart.houseSystem).str();
    options.showHypotheticals = state.settings.showHypotheticals != 0;
    options.planetAspectsOnly = state.settings.wheelPlanetAspectsOnly != 0;
    std::copy(std::begin(state.settings.aspectLineTypes), std::end(state.settings.aspectLineTypes),
              std::begin(options.aspectLineTypes));
    options.aspects = aspectTableOf(state.settings.orbs);
    return options;
}

ReportOptions reportOptionsOf(const AppState& state, const ChartRecord& chart) {
    ReportOptions options;
    options.heading = chartHeadingOf(state, chart);
    options.zodiacName = zodiacNameOf(state, chart.houseSystem).str();
    options.houseSystemName = houseSystemNameOf(state, chart.houseSystem).str();
    options.showHypotheticals = state.settings.showHypotheticals != 0;
    options.aspects = aspectTableOf(state.settings.orbs);
    return options;
}

PointOptions pointOptionsOf(const AppState& state) {
    return {state.settings.showHypotheticals != 0, aspectTableOf(state.settings.orbs)};
}

HarmonicOptions harmonicOptionsOf(const AppState& state) {
    return {state.settings.harmonicNumber, state.settings.showHypotheticals != 0, aspectTableOf(state.settings.orbs)};
}

TimingPlace timingPlaceOf(const AppState& state) {
    // The legal time of the zone only while the zone rules are on: the option may
    // have been switched off since the dialog took the zone.
    TimingPlace place = state.timing.place;
    if (state.settings.zoneRules != 1) place.zone.clear();
    return place;
}

TimingListOptions timingListOptionsOf(const AppState& state) {
    TimingListOptions options;
    options.from = state.timing.from;
    options.place = timingPlaceOf(state);
    options.solarArcMethod = state.settings.solarArcMethod;
    options.precessedReturns = state.settings.precessedReturns == 1;
    options.showHypotheticals = state.settings.showHypotheticals != 0;
    options.aspects = aspectTableOf(state.settings.orbs);
    return options;
}

ViewsInput viewsInputOf(const AppState& state) {
    ViewsInput input;
    input.view = state.currentView;
    input.workChart = &state.workChart;
    input.partnerChart1 = &state.partnerChart1;
    input.partnerChart2 = &state.partnerChart2;
    input.natalChart = &state.natalChart;
    input.report = reportOptionsOf(state, state.workChart);
    input.wheel = wheelOptionsOf(state, state.workChart);
    input.points = pointOptionsOf(state);
    input.harmonics = harmonicOptionsOf(state);
    input.timing = timingListOptionsOf(state);
    input.monthNames = &state.monthNames;
    input.relationshipMethod = state.settings.relationshipMethod;
    input.surfaceStale = state.surfaceStale;
    return input;
}

}  // namespace velmaroon
