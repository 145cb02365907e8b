// The relationship aspects, the composite and relationship charts and the timing
// list of two charts computed from arbitrary birth data (any date, time, place,
// zone and house-system word), any timing start date and place, any direction
// method and options: nothing undefined happens, every search ends, the
// relationship grid stays on the page and the charts keep their times in the day.
#include <cstddef>
#include <cstdint>

#include "state/app_state.h"
#include "aspects/aspects.h"
#include "analysis/relationship.h"
#include "analysis/timing_view.h"
#include "view_inputs/view_inputs.h"
#include "engine/chart.h"
#include "timing/timing_list.h"
#include "support/birth_chart.h"
#include "support/bounded_target.h"
#include "support/drawing_state.h"
#include "support/input_reader.h"
#include "engine/chart_record.h"
#include "graphics/draw_surface.h"
#include "timing/timing_start.h"

namespace {

// A computed birth chart taken as valid, as the program keeps a person's chart.
velmaroon::ChartRecord chartOf(const std::int16_t (&birth)[7], std::int32_t houseSystem) {
    velmaroon::ChartRecord chart = velmaroon::fuzz::birthChart(birth, houseSystem);
    chart.name = "Anna";
    chart.status = velmaroon::validStatus;
    return chart;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmaroon;
    std::int16_t birth[2][7] = {};
    std::int32_t houseSystems[2] = {};
    std::int16_t timing[7] = {};  // day, month, year, latitude, longitude, zone, method
    std::uint8_t options = 0;
    fuzz::InputReader input{data, size};
    if (!input.take(birth) || !input.take(houseSystems) || !input.take(timing) || !input.take(options)) return 0;

    fuzz::BoundedTarget target(0, 1500, 0, 600);
    AppState state = fuzz::drawingState(target, options);
    state.settings.precessedReturns = (options >> 2) & 1;
    state.settings.houseSystem = houseSystems[1];
    ChartRecord one = chartOf(birth[0], houseSystems[0]);
    ChartRecord two = chartOf(birth[1], houseSystems[1]);

    const DrawContext draw = drawContextOf(state);
    drawRelationshipAspects(draw, one, two, pointOptionsOf(state));
    ChartRecord target1 = one;
    computeComposite(one, two, target1);
    ChartRecord target2;
    computeRelationshipChart(one, two, state.settings.houseSystem, target2);
    if (target2.localTime < 0 || target2.localTime >= 1440) __builtin_trap();

    // The timing list may run below the page; nothing else is bounded there.
    target.minY = -40000;
    state.timing.from = TimingStart{timing[0], timing[1], timing[2]};
    state.timing.place.latitude = timing[3];
    state.timing.place.longitude = timing[4];
    state.timing.place.zoneOffset = timing[5];
    state.settings.solarArcMethod = timing[6];
    const TimingListOptions timingOptions = timingListOptionsOf(state);
    drawTimingList(draw, computeTimingList(one, timingOptions), state.monthNames);
    // The chart the list leaves for the other views when the user asks for it.
    const ChartRecord work = timingListChart(one, timingOptions);
    (void)work;
    return 0;
}
