#include "analysis/view_options.h"

#include <algorithm>
#include <iterator>

#include "aspects/aspects.h"
#include "text/text_forms.h"

namespace velmaroon {

static_assert(settingsMinorAspects == minorAspectCount && settingsExtraOrbPoints == extraOrbPointCount,
              "the profile keeps an orb per minor aspect and an extra orb for the Sun and the Moon");

AspectSet aspectSetOf(const Settings& options) {
    AspectSet set = aspectTableOf(options.orbs);
    set.minor = options.minorAspects == 1;
    for (int m = 0; m < minorAspectCount; ++m) set.minorOrbs[m] = clampedMinorOrb(options.minorOrbs[m]);
    for (int p = 0; p < extraOrbPointCount; ++p) set.extraOrbs[p] = clampedExtraOrb(options.extraOrbs[p]);
    return set;
}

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
    wheel.aspects = aspectSetOf(options);
    wheel.showExtraPoints = options.showExtraPoints != 0;
    return wheel;
}

ReportOptions reportOptionsOf(const Settings& options, const ChartRecord& chart, const String (&monthNames)[12]) {
    ReportOptions report;
    report.heading = chartHeadingOf(chart, monthNames);
    report.zodiacName = zodiacName(chart.houseSystem);
    report.houseSystemName = houseSystemName(chart.houseSystem);
    report.showHypotheticals = options.showHypotheticals != 0;
    report.aspects = aspectSetOf(options);
    report.showExtraPoints = options.showExtraPoints != 0;
    return report;
}

PointOptions pointOptionsOf(const Settings& options) {
    return {options.showHypotheticals != 0, aspectSetOf(options), options.showExtraPoints != 0};
}

HarmonicOptions harmonicOptionsOf(const Settings& options) {
    return {options.harmonicNumber, options.showHypotheticals != 0, aspectSetOf(options)};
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
    list.aspects = aspectSetOf(options);
    return list;
}

ViewsInput viewsInputOf(const Settings& options, const TimingChoices& timing, const ViewCharts& charts,
                        const String (&monthNames)[12]) {
    ViewsInput input;
    input.view = charts.view;
    input.workChart = charts.workChart;
    input.partnerChart1 = charts.partnerChart1;
    input.partnerChart2 = charts.partnerChart2;
    input.natalChart = charts.natalChart;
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
