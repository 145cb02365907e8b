// The start screen, the legend, the relationship aspects and the timing list of
// the reference chart drawn by the view dispatcher into a 1440 x 1200 image
// (scale 2), beside clearing that image, each also with the glyph cache emptied
// before every drawing; each view's time and its ratio to the clearing are printed
// at the end. Goal: every view under 5 ms.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdio>
#include <map>
#include <string>

#include "aspects/aspects.h"
#include "view_inputs/view_inputs.h"
#include "analysis/views.h"
#include "engine/chart.h"
#include "platform/painter_target.h"
#include "support/reference_chart.h"
#include "support/drawing.h"
#include "base/draw_target.h"
#include "engine/chart_record.h"
#include "state/app_state.h"

namespace velmaroon {
namespace {

using bench::clearImage;
using bench::imageHeight;
using bench::imageWidth;
using bench::NullTarget;
using bench::RatioReporter;

ChartRecord computed(ChartRecord chart) {
    computeChart(chart);
    chart.status = validStatus;
    return chart;
}

AppState viewState(DrawTarget& target, int view, bool hypotheticals) {
    AppState state;
    initialiseState(state);
    state.drawSurface = &target;
    state.page.clientWidth = imageWidth, state.page.clientHeight = imageHeight;
    state.page.scaleTenths = 20;  // the smaller of 1440 * 10 / 720 and 1200 * 10 / 600
    state.page.toolbarWidth = 0;
    state.settings.showHypotheticals = hypotheticals ? 1 : 0;
    state.natalChart = computed(referenceChart());
    state.workChart = state.natalChart;
    state.partnerChart1 = state.natalChart;
    ChartRecord second = referenceChart();
    second.day = 21, second.month = 12, second.year = 1965, second.localTime = 1200;
    state.partnerChart2 = computed(second);
    state.timing.from.day = 1, state.timing.from.month = 3, state.timing.from.year = 2020;
    state.timing.place.place = "Utrecht";
    state.timing.place.latitude = 3125, state.timing.place.longitude = -307, state.timing.place.zoneOffset = -60;
    state.currentView = static_cast<std::int16_t>(view);
    return state;
}

// The whole repaint: the dispatcher clears the drawing area and draws the view.
// Cold, the painter's glyph cache is emptied before every drawing (the first
// drawing of a view at a new window size).
void drawView(benchmark::State& run, int view, bool hypotheticals, bool cold) {
    PainterImageTarget target(imageWidth, imageHeight);
    AppState state = viewState(target, view, hypotheticals);
    for (auto _ : run) {
        if (cold) clearPainterGlyphCache();
        drawCurrentView(drawContextOf(state), viewsInputOf(state));
        benchmark::DoNotOptimize(target.image().constBits());
    }
}

void timingWithoutPainting(benchmark::State& run) {
    NullTarget target;
    AppState state = viewState(target, Timing, false);
    for (auto _ : run) drawCurrentView(drawContextOf(state), viewsInputOf(state));
}

}  // namespace
}  // namespace velmaroon

int main(int argc, char** argv) {
    using namespace velmaroon;
    // The start screen's text is drawn in the system font, which needs a GUI application.
    if (!std::getenv("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    struct Entry {
        const char* name;
        int view;
        bool hypotheticals;
    };
    static const Entry entries[] = {
        {"dispatcher_clear_only_1440x1200", 9, false},  // a view that draws nothing: the clearing box
        {"start_1440x1200", Start, false},
        {"legend_1440x1200", Legend, false},
        {"relationship_1440x1200", Relationship, false},
        {"relationship_hypotheticals_1440x1200", Relationship, true},
        {"timing_1440x1200", Timing, false},
    };
    benchmark::RegisterBenchmark("clear_1440x1200", clearImage)->Unit(benchmark::kMillisecond);
    for (const Entry& e : entries)
        benchmark::RegisterBenchmark(e.name, [e](benchmark::State& run) {
            drawView(run, e.view, e.hypotheticals, false);
        })->Unit(benchmark::kMillisecond);
    for (const Entry& e : entries)
        benchmark::RegisterBenchmark((std::string(e.name) + "_cold").c_str(), [e](benchmark::State& run) {
            drawView(run, e.view, e.hypotheticals, true);
        })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("timing_without_painting", timingWithoutPainting)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double clear = reporter.times["clear_1440x1200"];
    for (const Entry& e : entries) {
        const double t = reporter.times[e.name];
        if (clear > 0 && t > 0)
            std::printf("%-40s %6.2f ms, %5.1f x clearing; goal under 5 ms (cold cache %.2f ms)\n", e.name, t,
                        t / clear, reporter.times[std::string(e.name) + "_cold"]);
    }
    benchmark::Shutdown();
    return 0;
}
