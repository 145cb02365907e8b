#pragma once
// What the views are given, made from the options record: the one mapping from
// the options to the views' inputs, used by the program (through view_inputs/,
// from its state) and by velmaroon-cli render (from its request).
#include "analysis/harmonics.h"
#include "analysis/point_options.h"
#include "aspects/aspects.h"
#include "analysis/report.h"
#include "analysis/transit_views.h"
#include "analysis/views.h"
#include "data/settings.h"
#include "graphics/bi_wheel.h"
#include "graphics/wheel.h"
#include "timing/timing_list.h"
#include "timing/sky_chart.h"
#include "timing/timing_start.h"
#include "engine/chart_record.h"
#include "base/strings.h"

namespace velmaroon {

// The view to draw and the charts it is drawn from, pointed at, not copied.
struct ViewCharts {
    int view = Start;  // an OutputView
    const ChartRecord* workChart = nullptr;
    const ChartRecord* partnerChart1 = nullptr;
    const ChartRecord* partnerChart2 = nullptr;
    const ChartRecord* natalChart = nullptr;
    const ChartRecord* outerChart = nullptr;  // the bi-wheel's second chart
};

// The program's aspect set: the table of the orbs, the minor aspects when chosen
// with their orbs, and the extra orbs of the Sun and the Moon (each orb brought
// into its range).
AspectSet aspectSetOf(const Settings& options);

// The heading of a chart, its dates with monthNames.
ChartHeading chartHeadingOf(const ChartRecord& chart, const String (&monthNames)[12]);
WheelOptions wheelOptionsOf(const Settings& options, const ChartRecord& chart, const String (&monthNames)[12]);
ReportOptions reportOptionsOf(const Settings& options, const ChartRecord& chart, const String (&monthNames)[12]);
PointOptions pointOptionsOf(const Settings& options);
HarmonicOptions harmonicOptionsOf(const Settings& options);
// The place of the timing dialog as the returns are cast for it: in the legal
// time of its zone only while the zone rules are on (the option may have been
// switched off since the dialog took the zone).
TimingPlace timingPlaceOf(const Settings& options, const TimingChoices& timing);
// The start date and place of the timing dialog and the options of the list.
TimingListOptions timingListOptionsOf(const Settings& options, const TimingChoices& timing);

// The bi-wheel of natal with outer round it: the natal chart's heading, zodiac and
// house system, and the aspects of the options between the two charts.
BiWheelOptions biWheelOptionsOf(const Settings& options, const ChartRecord& natal, const ChartRecord& outer,
                                const String (&monthNames)[12]);

// The place the transits are told in and "Nu" is cast for: "Eigen woonplaats"
// when the options have one, else the natal place, in the legal time of the
// atlas's zone for it while the zone rules are on (the natal zone offset at every
// moment when they are off or the atlas does not know the place).
TimingPlace transitPlaceOf(const Settings& options, const ChartRecord& natal);
// The transit views' options: the period of choices (today's date when none was
// chosen yet is the caller's), the bodies, aspects and orb of the options and the
// clock of transitPlaceOf.
TransitViewOptions transitViewOptionsOf(const Settings& options, const ChartRecord& natal,
                                        const TransitChoices& choices);

// The view with its charts and every option the views read. Good while the charts
// and monthNames are.
ViewsInput viewsInputOf(const Settings& options, const TimingChoices& timing, const ViewCharts& charts,
                        const String (&monthNames)[12], const TransitChoices& transits = {});

}  // namespace velmaroon
