#include "analysis/view_options.h"

#include <algorithm>
#include <iterator>

#include "aspects/aspects.h"
#include "analysis/user_text.h"
#include "atlas/atlas.h"
#include "base/codepage.h"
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

TimingPlace transitPlaceOf(const Settings& options, const ChartRecord& natal) {
    if (options.homePlace.length() > 0)
        return {options.homePlace, options.homeLatitude, options.homeLongitude, options.homeZoneOffset,
                options.homeZone.str()};
    TimingPlace place{natal.place, natal.latitude, natal.longitude, natal.zoneOffset, ""};
    if (!isZoneSet(natal.zoneOffset)) place.zoneOffset = 0;
    if (options.zoneRules == 1 && natal.place.length() > 0)
        if (const auto found =
                builtinAtlas().findNear(cp437ToUtf8(natal.place.view()), natal.latitude, natal.longitude))
            place.zone = found->zone;
    return place;
}

TransitViewOptions transitViewOptionsOf(const Settings& options, const ChartRecord& natal,
                                        const TransitChoices& choices) {
    TransitViewOptions view;
    view.start = {choices.start.day, choices.start.month, choices.start.year};
    view.page = choices.page;
    view.bodies = static_cast<std::uint16_t>(options.transitBodies);
    view.aspects = static_cast<std::uint16_t>(options.transitAspects);
    view.orb = std::max<int>(options.transitOrb, 1) / 100.0;
    const TimingPlace place = transitPlaceOf(options, natal);
    view.clock = {place.zone, place.zoneOffset};
    view.placeName = plainUserText(place.place.view());
    view.minorAspects = options.minorAspects == 1;
    return view;
}

ViewsInput viewsInputOf(const Settings& options, const TimingChoices& timing, const ViewCharts& charts,
                        const String (&monthNames)[12], const TransitChoices& transits) {
    ViewsInput input;
    input.view = charts.view;
    input.workChart = charts.workChart;
    input.partnerChart1 = charts.partnerChart1;
    input.partnerChart2 = charts.partnerChart2;
    input.natalChart = charts.natalChart;
    input.outerChart = charts.outerChart;
    if (charts.natalChart && charts.outerChart)
        input.biWheel = biWheelOptionsOf(options, *charts.natalChart, *charts.outerChart, monthNames);
    if (charts.natalChart && (charts.view == Transits || charts.view == TransitGraph))
        input.transits = transitViewOptionsOf(options, *charts.natalChart, transits);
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
