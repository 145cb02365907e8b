// The report, the wheel, the aspects, the midpoints and the legend of the reference
// chart drawn by the view dispatcher at 1440 x 1200 (scale 2) three ways:
//   image    on a PainterImageTarget, as the other view benchmarks draw;
//   window   through the drawing surface of a frame client on the offscreen
//            platform, into its backing image, and the painter put away, as a
//            repaint of the main window draws;
//   shown    the same, and the client widget repainted from its backing image, as
//            the user sees it.
// The ratios window / image and shown / image are printed at the end.
// Goal: a view through the window within 2 x its drawing on an image.
#include <benchmark/benchmark.h>

#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "analysis/output_view.h"
#include "analysis/views.h"
#include "base/draw_target.h"
#include "engine/chart.h"
#include "platform/painter_target.h"
#include "platform/qt_platform.h"
#include "platform/qt_platform_internal.h"
#include "platform/window_surface.h"
#include "runtime/messages.h"
#include "runtime/platform_interface.h"
#include "runtime/templates.h"
#include "runtime/window.h"
#include "runtime/windows.h"
#include "state/app_state.h"
#include "support/drawing.h"
#include "support/reference_chart.h"
#include "view_inputs/view_inputs.h"

namespace velmaroon {
namespace {

using bench::imageHeight;
using bench::imageWidth;
using bench::RatioReporter;

constexpr WindowTemplate benchWindows[] = {
    {300, TemplateKind::Frame, "Tekenen", 0, 0, 400, 300, frame::standard, "BenchFrame", {}},
};
const ModuleResources benchModule{benchWindows};
WindowDescriptor frameWindow;

MessageResult frameProcedure(WindowHandle w, Message m, MessageParam a, MessageParam b) {
    return defaultProcessing(w, m, a, b);
}

AppState viewState(DrawTarget& target, OutputView view) {
    AppState state;
    initialiseState(state);
    state.drawSurface = &target;
    state.page.clientWidth = imageWidth, state.page.clientHeight = imageHeight;
    state.page.scaleTenths = 20;  // the smaller of 1440 * 10 / 720 and 1200 * 10 / 600
    state.page.toolbarWidth = 0;
    state.settings.showHypotheticals = 1;
    state.natalChart = referenceChart();
    computeChart(state.natalChart);
    state.natalChart.status = validStatus;
    state.workChart = state.natalChart;
    state.currentView = view;
    return state;
}

struct View {
    const char* name;
    OutputView view;
};
const View views[] = {
    {"report", Report}, {"wheel", Wheel}, {"aspects", Aspects}, {"midpoints", Midpoints}, {"legend", Legend},
};

void onImage(benchmark::State& run, OutputView view) {
    PainterImageTarget target(imageWidth, imageHeight);
    AppState state = viewState(target, view);
    for (auto _ : run) {
        drawCurrentView(drawContextOf(state), viewsInputOf(state));
        benchmark::DoNotOptimize(target.image().constBits());
    }
}

void onWindow(benchmark::State& run, OutputView view, bool shown) {
    std::unique_ptr<DrawTarget> surface = createWindowSurface(frameWindow.client);
    QWidget* client = QtPlatform::instance()->widget(frameWindow.client);
    if (!surface || !client || client->width() != imageWidth || client->height() != imageHeight) {
        run.SkipWithError("no client window of 1440 x 1200");
        return;
    }
    AppState state = viewState(*surface, view);
    for (auto _ : run) {
        drawCurrentView(drawContextOf(state), viewsInputOf(state));
        finishWindowDrawing(frameWindow.client);
        if (shown) client->repaint();
    }
}

}  // namespace
}  // namespace velmaroon

int main(int argc, char** argv) {
    using namespace velmaroon;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("QT_LOGGING_RULES", "default.warning=false", 0);
    benchmark::Initialize(&argc, argv);
    std::unique_ptr<Platform> platform = createQtPlatform();
    startApplication(*platform);
    setNames("velto", "Velmaroon");
    setProgramResources(benchModule);
    registerWindowClass("BenchFrame", frameProcedure);
    prepareWindow(frameWindow, 300, "Frame", nullptr);
    if (!loadWindow(frameWindow, desktopDescriptor())) return 1;
    // The frame has no menu: its client is as large as the frame.
    setProperty(frameWindow, property::width, imageWidth);
    setProperty(frameWindow, property::height, imageHeight);
    setProperty(frameWindow, property::visible, 1);
    processPendingEvents();

    for (const View& v : views) {
        const OutputView view = v.view;
        benchmark::RegisterBenchmark((std::string(v.name) + "_image").c_str(), [view](benchmark::State& run) {
            onImage(run, view);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string(v.name) + "_window").c_str(), [view](benchmark::State& run) {
            onWindow(run, view, false);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string(v.name) + "_shown").c_str(), [view](benchmark::State& run) {
            onWindow(run, view, true);
        })->Unit(benchmark::kMillisecond);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // With repetitions the medians stand for the runs.
    auto time = [&reporter](const std::string& name) {
        auto it = reporter.times.find(name + "_median");
        return it != reporter.times.end() ? it->second : reporter.times[name];
    };
    for (const View& v : views) {
        const std::string name(v.name);
        const double image = time(name + "_image"), window = time(name + "_window"), shown = time(name + "_shown");
        if (image > 0 && window > 0)
            std::printf("%-10s image %5.2f ms, window %5.2f ms (%4.2f x), shown %5.2f ms (%4.2f x); goal within 2 x\n",
                        v.name, image, window, window / image, shown, shown / image);
    }
    benchmark::Shutdown();
    destroyWindow(frameWindow);
    return 0;
}
