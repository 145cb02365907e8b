// The bi-wheel (a second person round the reference chart), the transit graph and
// the transit list of the reference chart, twelve months from 1 March 2020, drawn
// by the view dispatcher into a 1440 x 1200 image (scale 2), beside clearing that
// image. The list and the graph are drawn as a repaint draws them, from the
// transits the window keeps (TransitMemo), and also with the search made again
// for every drawing (the first drawing after a change of person, period or
// filter). Goal: the bi-wheel and the graph within a frame, 16 ms.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdio>
#include <string>

#include "analysis/transit_views.h"
#include "analysis/views.h"
#include "base/draw_target.h"
#include "engine/chart.h"
#include "engine/chart_record.h"
#include "platform/painter_target.h"
#include "state/app_state.h"
#include "support/drawing.h"
#include "support/reference_chart.h"
#include "view_inputs/view_inputs.h"

namespace velmaroon {
namespace {

using bench::clearImage;
using bench::imageHeight;
using bench::imageWidth;
using bench::RatioReporter;

ChartRecord computed(ChartRecord chart) {
    computeChart(chart);
    chart.status = validStatus;
    return chart;
}

AppState viewState(DrawTarget& target, int view) {
    AppState state;
    initialiseState(state);
    state.drawSurface = &target;
    state.page.clientWidth = imageWidth, state.page.clientHeight = imageHeight;
    state.page.scaleTenths = 20;
    state.page.toolbarWidth = 0;
    state.natalChart = computed(referenceChart());
    state.workChart = state.natalChart;
    ChartRecord second = referenceChart();
    second.name = "Bram";
    second.day = 21, second.month = 12, second.year = 1965, second.localTime = 1200;
    state.outerChart = computed(second);
    state.transits.start = {1, 3, 2020};
    state.currentView = static_cast<std::int16_t>(view);
    return state;
}

// The repaint of the view; with kept the transits come from the memo, as in the
// main window, else they are searched for each drawing.
void drawView(benchmark::State& run, int view, bool kept) {
    PainterImageTarget target(imageWidth, imageHeight);
    AppState state = viewState(target, view);
    TransitMemo memo;
    for (auto _ : run) {
        ViewsInput input = viewsInputOf(state);
        if (kept) input.transitSearches = &memo;
        drawCurrentView(drawContextOf(state), input);
        benchmark::DoNotOptimize(target.image().constBits());
    }
}

}  // namespace
}  // namespace velmaroon

int main(int argc, char** argv) {
    using namespace velmaroon;
    if (!std::getenv("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    struct Entry {
        const char* name;
        int view;
        bool kept;
    };
    static const Entry entries[] = {
        {"biwheel_1440x1200", BiWheel, true},
        {"transitgraph_1440x1200", TransitGraph, true},
        {"transitgraph_with_search_1440x1200", TransitGraph, false},
        {"transits_1440x1200", Transits, true},
        {"transits_with_search_1440x1200", Transits, false},
    };
    benchmark::RegisterBenchmark("clear_1440x1200", clearImage)->Unit(benchmark::kMillisecond);
    for (const Entry& e : entries)
        benchmark::RegisterBenchmark(e.name, [e](benchmark::State& run) {
            drawView(run, e.view, e.kept);
        })->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const Entry& e : entries)
        if (const double t = reporter.times[e.name]; t > 0)
            std::printf("%-40s %6.2f ms; goal within a frame, 16 ms\n", e.name, t);
    benchmark::Shutdown();
    return 0;
}
