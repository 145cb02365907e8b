// The report, the element and aspect view, the midpoint list and the harmonics of
// an arbitrary chart (every point and cusp anywhere in 0..36000, as the engine
// stores them, any birth data, house-system word, retrograde mask and options, any
// harmonic): nothing undefined happens and every line stays within the page's
// height and a bounded width (a date of day 32767 may run past the right edge).
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "analysis/elements.h"
#include "analysis/harmonics.h"
#include "analysis/midpoints.h"
#include "analysis/report.h"
#include "runtime/draw_target.h"

namespace {

// Checks every line against the page, one device unit per virtual unit.
struct PageTarget : velmaroon::DrawTarget {
    void moveTo(int, int) override {}
    void line(int x1, int y1, int x2, int y2) override {
        for (int v : {x1, x2})
            if (v < 0 || v > 1200) __builtin_trap();
        for (int v : {y1, y2})
            if (v < 0 || v > 600) __builtin_trap();
    }
    void box(int, int, int, bool) override {}
    void circle(int, bool) override {}
    void text(std::string_view) override {}
    void drawImage(const velmaroon::Image&, int) override {}
    void setColour(std::uint32_t rgb) override { colour_ = rgb; }
    std::uint32_t colour() const override { return colour_; }
    void setBackColour(std::uint32_t) override {}
    void setLineType(int) override {}
    void setLineWidth(velmaroon::LineWidth) override {}
    std::uint32_t colour_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmaroon;
    std::uint32_t values[12 + pointCount] = {};
    std::int32_t words[2] = {};  // houseSystem, retrogradeMask
    std::int16_t birth[7] = {};  // day, month, year, localTime, latitude, longitude, harmonic
    std::uint8_t options = 0;
    if (size < sizeof values + sizeof words + sizeof birth + 1) return 0;
    std::memcpy(values, data, sizeof values);
    std::memcpy(words, data + sizeof values, sizeof words);
    std::memcpy(birth, data + sizeof values + sizeof words, sizeof birth);
    options = data[sizeof values + sizeof words + sizeof birth];

    PageTarget target;
    AppState state;
    initialiseState(state);
    state.drawSurface = &target;
    state.scaleTenths = 10;
    state.toolbarWidth = 0;
    state.showHypotheticals = options & 1;
    state.colourMode = (options >> 1) & 1;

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

    drawReport(state, chart);
    drawElementsAndAspects(state, chart);
    drawMidpoints(state, chart);
    drawHarmonics(state, chart, birth[6]);
    return 0;
}
