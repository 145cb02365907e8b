// The report, the element and aspect view, the midpoint list and the harmonics of
// an arbitrary chart (every point and cusp anywhere in 0..36000, as the engine
// stores them, any birth data, house-system word, retrograde mask and options, any
// harmonic): nothing undefined happens and every line stays within the page's
// height and a bounded width (a date of day 32767 may run past the right edge).
#include <cstddef>
#include <cstdint>

#include "state/app_state.h"
#include "analysis/elements.h"
#include "analysis/harmonics.h"
#include "analysis/midpoints.h"
#include "analysis/report.h"
#include "view_inputs/view_inputs.h"
#include "support/bounded_target.h"
#include "support/drawing_state.h"
#include "support/input_reader.h"
#include "engine/chart_record.h"
#include "graphics/draw_surface.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmaroon;
    std::uint32_t values[12 + pointCount] = {};
    std::int32_t words[2] = {};  // houseSystem, retrogradeMask
    std::int16_t birth[7] = {};  // day, month, year, localTime, latitude, longitude, harmonic
    std::uint8_t options = 0;
    fuzz::InputReader input{data, size};
    if (!input.take(values) || !input.take(words) || !input.take(birth) || !input.take(options)) return 0;

    fuzz::BoundedTarget target(0, 1200, 0, 600);  // the page
    AppState state = fuzz::drawingState(target, options);

    ChartRecord chart;
    for (int h = 1; h <= 12; ++h) chart.cusps[h] = std::int32_t(values[h - 1] % 36001);
    for (int j = 0; j < pointCount; ++j) chart.points[j] = std::int32_t(values[12 + j] % 36001);
    chart.houseSystem = words[0];
    chart.retrogradeMask = words[1];
    chart.day = birth[0];
    chart.month = birth[1];
    chart.year = birth[2];
    chart.localTime = birth[3];
    chart.latitude = birth[4];
    chart.longitude = birth[5];

    const DrawContext draw = drawContextOf(state);
    drawReport(draw, chart, reportOptionsOf(state, chart));
    drawElementsAndAspects(draw, chart, pointOptionsOf(state));
    drawMidpoints(draw, chart, pointOptionsOf(state));
    state.settings.harmonicNumber = birth[6];
    drawHarmonics(draw, chart, harmonicOptionsOf(state));
    return 0;
}
