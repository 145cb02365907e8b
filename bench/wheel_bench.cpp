// The chart wheel of the reference chart drawn into a 1440 x 1200 image (scale 2),
// beside clearing that image, with the ratio of the two printed at the end.
// Goal: a whole wheel in under 5 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "graphics/wheel.h"
#include "view_inputs/view_inputs.h"
#include "platform/painter_target.h"
#include "support/reference_chart.h"
#include "support/drawing.h"
#include "base/draw_target.h"
#include "state/app_state.h"

namespace velmaroon {
namespace {

using bench::clearImage;
using bench::imageHeight;
using bench::imageWidth;
using bench::NullTarget;
using bench::RatioReporter;

AppState wheelState(DrawTarget& target) {
    AppState state;
    initialiseState(state);
    state.drawSurface = &target;
    state.page.scaleTenths = 20;  // the smaller of 1440 * 10 / 720 and 1200 * 10 / 600
    state.page.toolbarWidth = 0;
    state.settings.showHypotheticals = 1;
    state.workChart = referenceChart();
    return state;
}

void drawWheelImage(benchmark::State& run) {
    PainterImageTarget target(imageWidth, imageHeight);
    AppState state = wheelState(target);
    for (auto _ : run) {
        target.clear(0xEEEEEE);
        drawWheel(drawContextOf(state), state.workChart, wheelOptionsOf(state, state.workChart));
        benchmark::DoNotOptimize(target.image().constBits());
    }
}

void wheelLayoutOnly(benchmark::State& run) {
    NullTarget target;
    AppState state = wheelState(target);
    for (auto _ : run) drawWheel(drawContextOf(state), state.workChart, wheelOptionsOf(state, state.workChart));
}

}  // namespace
}  // namespace velmaroon

int main(int argc, char** argv) {
    using namespace velmaroon;
    benchmark::RegisterBenchmark("clear_1440x1200", clearImage)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("wheel_1440x1200", drawWheelImage)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("wheel_layout_only", wheelLayoutOnly)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double clear = reporter.times["clear_1440x1200"], wheel = reporter.times["wheel_1440x1200"];
    if (clear > 0 && wheel > 0)
        std::printf("wheel (with clearing) / clearing = %.1f; wheel %.2f ms, goal under 5 ms\n", wheel / clear, wheel);
    benchmark::Shutdown();
    return 0;
}
