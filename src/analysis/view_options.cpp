#include "analysis/view_options.h"

#include <algorithm>
#include <iterator>

#include "aspects/aspects.h"
#include "text/text_forms.h"

namespace velmaroon {

ChartHeading chartHeadingOf(const ChartRecord& chart, const String (&monthNames)[12]) {
    return chartHeading(chart, monthNames);
}

WheelOptions wheelOptionsOf(const Settings& options, const ChartRecord& chart, const String (&monthNames)[12]) {
    WheelOptions wheel;
    wheel.heading = chartHeadingOf(chart, monthNames);
    wheel.zodiacName = zodiacName(chart.houseSystem);
    wheel.houseSystemName = houseSystemName(chart.houseSystem);
    wheel.showHypotheticals = options.showHypotheticals != 0;
    wheel.planetAspectsOnly = options.wheelPlanetAspectsOnly != 0;
    std::copy(std::begin(options.aspectLineTypes), std::end(options.aspectLineTypes),
              std::begin(wheel.aspectLineTypes));
    wheel.aspects = aspectTableOf(options.orbs);
    return wheel;
}

ReportOptions reportOptionsOf(const Settings& options, const ChartRecord& chart, const String (&monthNames)[12]) {
    ReportOptions report;
    report.heading = chartHeadingOf(chart, monthNames);
    report.zodiacName = zodiacName(chart.houseSystem);
    report.houseSystemName = houseSystemName(chart.houseSystem);
    report.showHypotheticals = options.showHypotheticals != 0;
    report.aspects = aspectTableOf(options.orbs);
    return report;
}

PointOptions pointOptionsOf(const Settings& options) {
    return {options.showHypotheticals != 0, aspectTableOf(options.orbs)};
}

HarmonicOptions harmonicOptionsOf(const Settings& options) {
    return {options.harmonicNumber, options.showHypotheticals != 0, aspectTableOf(options.orbs)};
}

TimingPlace timingPlaceOf(const Settings& options, const TimingChoices& timing) {
    TimingPlace place = timing.place;
    if (options.zoneRules != 1) place.zone.clear();
    return place;
}

TimingListOptions timingListOptionsOf(const Settings& options, const TimingChoices& timing) {
    TimingListOptions list;
    list.from = timing.from;
    list.place = timingPlaceOf(options, timing);
    list.solarArcMethod = options.solarArcMethod;
    list.precessedReturns = options.precessedReturns == 1;
    list.showHypotheticals = options.showHypotheticals != 0;
    list.aspects = aspectTableOf(options.orbs);
    return list;
}

BiWheelOptions biWheelOptionsOf(const Settings& options, const ChartRecord& natal, const ChartRecord& outer,
                                const String (&monthNames)[12]) {
    BiWheelOptions wheel;
    wheel.heading = chartHeadingOf(natal, monthNames);
    wheel.outerHeading = chartHeadingOf(outer, monthNames);
    wheel.zodiacName = zodiacName(natal.houseSystem);
    wheel.houseSystemName = houseSystemName(natal.houseSystem);
    wheel.showHypotheticals = options.showHypotheticals != 0;
    std::copy(std::begin(options.aspectLineTypes), std::end(options.aspectLineTypes),
              std::begin(wheel.aspectLineTypes));
    wheel.aspects = aspectTableOf(options.orbs);
    return wheel;
}

ViewsInput viewsInputOf(const Settings& options, const TimingChoices& timing, const ViewCharts& charts,
                        const String (&monthNames)[12]) {
    ViewsInput input;
    input.view = charts.view;
    input.workChart = charts.workChart;
    input.partnerChart1 = charts.partnerChart1;
    input.partnerChart2 = charts.partnerChart2;
    input.natalChart = charts.natalChart;
    input.outerChart = charts.outerChart;
    if (charts.natalChart && charts.outerChart)
        input.biWheel = biWheelOptionsOf(options, *charts.natalChart, *charts.outerChart, monthNames);
    input.report = reportOptionsOf(options, *charts.workChart, monthNames);
    input.wheel = wheelOptionsOf(options, *charts.workChart, monthNames);
    input.points = pointOptionsOf(options);
    input.harmonics = harmonicOptionsOf(options);
    input.timing = timingListOptionsOf(options, timing);
    input.monthNames = &monthNames;
    input.relationshipMethod = options.relationshipMethod;
    return input;
}

}  // namespace velmaroon
