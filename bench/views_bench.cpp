// The analysis views of the reference chart drawn into a 1440 x 1200 image, as on
// a large screen, beside the floor of clearing the image alone. Each view run
// clears first, as every repaint does. Goal: every view under 5 ms.
#include <benchmark/benchmark.h>

#include "support/reference_chart.h"
#include "analysis/elements.h"
#include "analysis/harmonics.h"
#include "analysis/midpoints.h"
#include "analysis/report.h"
#include "platform/painter_target.h"

namespace velmaroon {
namespace {

struct Screen {
    PainterImageTarget target{1440, 1200};
    AppState state;
    Screen() {
        initialiseState(state);
        state.drawSurface = &target;
        state.scaleTenths = 20;
        state.toolbarWidth = 0;
        state.clientWidth = 1440;
        state.clientHeight = 1200;
        state.showHypotheticals = 1;  // the longest lists
        state.workChart = referenceChart();
    }
    void clear() {
        target.setBackColour(0);
        target.setColour(state.screenBackground);
        target.moveTo(0, 1);
        target.box(state.clientWidth, state.clientHeight, 0, true);
        target.setBackColour(state.screenBackground);
        target.setColour(0);
    }
};

template <typename Draw>
void runView(benchmark::State& run, Draw draw) {
    Screen screen;
    for (auto _ : run) {
        screen.clear();
        draw(screen.state);
        benchmark::DoNotOptimize(screen.target.image().constBits());
    }
}

void BM_ClearingFloor(benchmark::State& run) { runView(run, [](AppState&) {}); }
void BM_Report(benchmark::State& run) { runView(run, [](AppState& s) { drawReport(s, s.workChart); }); }
void BM_ElementsAndAspects(benchmark::State& run) {
    runView(run, [](AppState& s) { drawElementsAndAspects(s, s.workChart); });
}
void BM_Midpoints(benchmark::State& run) { runView(run, [](AppState& s) { drawMidpoints(s, s.workChart); }); }
void BM_Harmonics(benchmark::State& run) { runView(run, [](AppState& s) { drawHarmonics(s, s.workChart, 1); }); }

BENCHMARK(BM_ClearingFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Report)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ElementsAndAspects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Midpoints)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Harmonics)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmaroon

BENCHMARK_MAIN();
