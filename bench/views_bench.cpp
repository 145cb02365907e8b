// The text report, the element and aspect view, the midpoint list and the
// harmonics of the reference chart (hypothetical bodies shown: the longest lists),
// each drawn into a 1440 x 1200 image (scale 2) after clearing it, as every repaint
// does, beside clearing alone; and each view's drawing calls without painting, what
// the layout itself costs. The ratios to clearing are printed at the end.
// Goal: every view under 5 ms.
//
// Characters come from the painter target's glyph cache, which the repeated drawing
// fills once. Two more cases show what the cache leaves: "cold" empties it before
// every drawing (the first drawing of a view at a new window size), and "1224x1020"
// draws at scale 1.7, where the pen's sub-unit phases make many more distinct
// character images than at scale 2.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "analysis/elements.h"
#include "view_inputs/view_inputs.h"
#include "analysis/harmonics.h"
#include "analysis/midpoints.h"
#include "analysis/report.h"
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

AppState viewState(DrawTarget& target, int scaleTenths = 20) {
    AppState state;
    initialiseState(state);
    state.drawSurface = &target;
    state.page.scaleTenths = scaleTenths;  // 20: the smaller of 1440 * 10 / 720 and 1200 * 10 / 600
    state.page.toolbarWidth = 0;
    state.settings.showHypotheticals = 1;
    state.workChart = referenceChart();
    return state;
}

struct View {
    const char* name;
    std::function<void(AppState&)> draw;
};
const View views[] = {
    {"report", [](AppState& s) { drawReport(drawContextOf(s), s.workChart, reportOptionsOf(s, s.workChart)); }},
    {"elements", [](AppState& s) { drawElementsAndAspects(drawContextOf(s), s.workChart, pointOptionsOf(s)); }},
    {"midpoints", [](AppState& s) { drawMidpoints(drawContextOf(s), s.workChart, pointOptionsOf(s)); }},
    {"harmonics",
     [](AppState& s) {
         drawHarmonics(drawContextOf(s), s.workChart,
                       HarmonicOptions{s.settings.harmonicNumber, s.settings.showHypotheticals != 0, {}});
     }},
};

void drawViewImage(benchmark::State& run, const View* view) {
    PainterImageTarget target(imageWidth, imageHeight);
    AppState state = viewState(target);
    for (auto _ : run) {
        target.clear(0xEEEEEE);
        view->draw(state);
        benchmark::DoNotOptimize(target.image().constBits());
    }
}

void drawViewColdCache(benchmark::State& run, const View* view) {
    PainterImageTarget target(imageWidth, imageHeight);
    AppState state = viewState(target);
    for (auto _ : run) {
        clearPainterGlyphCache();
        target.clear(0xEEEEEE);
        view->draw(state);
        benchmark::DoNotOptimize(target.image().constBits());
    }
}

void drawViewScale17(benchmark::State& run, const View* view) {
    PainterImageTarget target(1224, 1020);
    AppState state = viewState(target, 17);
    for (auto _ : run) {
        target.clear(0xEEEEEE);
        view->draw(state);
        benchmark::DoNotOptimize(target.image().constBits());
    }
}

void viewLayoutOnly(benchmark::State& run, const View* view) {
    NullTarget target;
    AppState state = viewState(target);
    for (auto _ : run) view->draw(state);
    run.counters["lines"] = double(target.lines) / double(run.iterations());
}

}  // namespace
}  // namespace velmaroon

int main(int argc, char** argv) {
    using namespace velmaroon;
    benchmark::RegisterBenchmark("clear_1440x1200", clearImage)->Unit(benchmark::kMillisecond);
    for (const View& view : views) {
        benchmark::RegisterBenchmark((std::string(view.name) + "_1440x1200").c_str(), drawViewImage, &view)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string(view.name) + "_layout_only").c_str(), viewLayoutOnly, &view)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string(view.name) + "_1440x1200_cold").c_str(), drawViewColdCache, &view)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string(view.name) + "_1224x1020").c_str(), drawViewScale17, &view)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double clear = reporter.times["clear_1440x1200"];
    for (const View& view : views) {
        const double t = reporter.times[std::string(view.name) + "_1440x1200"];
        if (clear > 0 && t > 0)
            std::printf(
                "%s (with clearing) / clearing = %.1f; %s %.2f ms, goal under 5 ms (cold cache %.2f ms, "
                "1224x1020 %.2f ms)\n",
                view.name, t / clear, view.name, t, reporter.times[std::string(view.name) + "_1440x1200_cold"],
                reporter.times[std::string(view.name) + "_1224x1020"]);
    }
    benchmark::Shutdown();
    return 0;
}
