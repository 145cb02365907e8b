// One repaint of the timing view of the reference chart into a 1440 x 1200 image
// (scale 2): the heading and the list drawn through the view dispatcher, as the
// main window's repaint does. "computed" starts again from the natal chart at
// every repaint (the list of directions, the solar return and twelve lunar
// returns), "kept" draws the list the window keeps while the natal chart and the
// options stay as they are.
#include <benchmark/benchmark.h>

#include "analysis/timing_view.h"
#include "analysis/views.h"
#include "view_inputs/view_inputs.h"
#include "platform/painter_target.h"
#include "support/reference_chart.h"
#include "state/app_state.h"
#include "base/strings.h"
#include "base/draw_target.h"

namespace velmaroon {
namespace {

AppState timingState(DrawTarget& target) {
    AppState state;
    initialiseState(state);
    state.drawSurface = &target;
    state.page.scaleTenths = 20;
    state.page.toolbarWidth = 0;
    state.currentView = Timing;
    state.natalChart = referenceChart();
    state.workChart = referenceChart();
    state.timing.from.day = 3;
    state.timing.from.month = 3;
    state.timing.from.year = 2000;
    state.timing.place.place = String("Utrecht");
    state.timing.place.latitude = 3125;
    state.timing.place.longitude = -307;
    state.timing.place.zoneOffset = -60;
    return state;
}

void repaintTiming(benchmark::State& run, bool kept) {
    PainterImageTarget target(1440, 1200);
    AppState state = timingState(target);
    TimingListMemo memo;
    for (auto _ : run) {
        ViewsInput input = viewsInputOf(state);
        if (kept) input.timingLists = &memo;
        drawCurrentView(drawContextOf(state), input);
        benchmark::DoNotOptimize(target.image().constBits());
    }
    run.counters["computed"] = double(kept ? memo.computations() : run.iterations()) / double(run.iterations());
}

}  // namespace
}  // namespace velmaroon

int main(int argc, char** argv) {
    using namespace velmaroon;
    benchmark::RegisterBenchmark("timing_repaint_computed", repaintTiming, false)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("timing_repaint_kept", repaintTiming, true)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
}
