// PNG export of the chart wheel at 1440 x 1200 and at 3840 x 2160, as
// velmaroon-cli render writes it: drawn onto white and written by the program's
// encoder (writePictureFile), against the same picture written by the toolkit's
// PNG writer at its default level, the way the program wrote it before. Printed
// at the end: the medians of both and the size of each file.
//
// Goals: the 4K file written in under 60 ms, drawing included, at most 20 %
// larger than the toolkit's.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <utility>
#include <string>
#include <unistd.h>

#include "graphics/wheel.h"
#include "view_inputs/view_inputs.h"
#include "platform/painter_target.h"
#include "platform/picture_file.h"
#include "support/drawing.h"
#include "support/reference_chart.h"
#include "base/draw_target.h"
#include "state/app_state.h"

namespace velmaroon {
namespace {

constexpr int repetitions = 5;

std::string scratchFile(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "_" + name)).string();
}

struct Size {
    int width, height;
};
constexpr Size sizes[] = {{bench::imageWidth, bench::imageHeight}, {3840, 2160}};

// The wheel on a page as large as fits the picture (1440 x 1200 is the 720 x 600
// page at scale 2).
void drawWheelOn(DrawTarget& target, Size size) {
    AppState state;
    initialiseState(state);
    state.drawSurface = &target;
    state.page.scaleTenths = std::int16_t(std::min(size.width * 10 / 720, size.height * 10 / 600));
    state.page.toolbarWidth = 0;
    state.settings.showHypotheticals = 1;
    state.workChart = referenceChart();
    drawWheel(drawContextOf(state), state.workChart, wheelOptionsOf(state, state.workChart));
}

void programPng(benchmark::State& run, Size size) {
    const std::string file = scratchFile("program.png");
    for (auto _ : run) {
        if (!writePictureFile(file, PictureFormat::Png, size.width, size.height, [size](DrawTarget& target) {
                 drawWheelOn(target, size);
             }).empty())
            run.SkipWithError("the PNG could not be written");
    }
    run.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
    std::filesystem::remove(file);
}

void toolkitPng(benchmark::State& run, Size size) {
    const std::string file = scratchFile("toolkit.png");
    for (auto _ : run) {
        PainterImageTarget target(size.width, size.height);
        drawWheelOn(target, size);
        if (!target.image().save(QString::fromStdString(file), "PNG"))
            run.SkipWithError("the PNG could not be written");
    }
    run.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
    std::filesystem::remove(file);
}

void drawingOnly(benchmark::State& run, Size size) {
    for (auto _ : run) {
        PainterImageTarget target(size.width, size.height);
        drawWheelOn(target, size);
        benchmark::DoNotOptimize(target.image().constBits());
    }
    run.counters["bytes"] = 0;
}

class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                rows[r.run_name.function_name] = {r.GetAdjustedRealTime(), r.counters.at("bytes").value};
    }
    struct Row {
        double ms = 0, bytes = 0;
    };
    std::map<std::string, Row> rows;
};

}  // namespace
}  // namespace velmaroon

int main(int argc, char** argv) {
    using namespace velmaroon;
    static int qtArgc = 1;
    static char name[] = "png_bench";
    static char* qtArgv[] = {name, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(qtArgc, qtArgv);
    using Bench = void (*)(benchmark::State&, Size);
    const std::pair<const char*, Bench> benches[] = {
        {"program_png", programPng}, {"toolkit_png", toolkitPng}, {"drawing_only", drawingOnly}};
    const auto labelOf = [](const char* what, Size size) {
        return std::string(what) + "_" + std::to_string(size.width) + "x" + std::to_string(size.height);
    };
    for (Size size : sizes)
        for (const auto& [what, function] : benches)
            benchmark::RegisterBenchmark(labelOf(what, size).c_str(), function, size)
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(repetitions)
                ->ReportAggregatesOnly(true);
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (Size size : sizes) {
        const auto program = reporter.rows[labelOf("program_png", size)];
        const auto toolkit = reporter.rows[labelOf("toolkit_png", size)];
        const double drawing = reporter.rows[labelOf("drawing_only", size)].ms;
        if (program.ms > 0 && toolkit.ms > 0)
            std::printf(
                "wheel to PNG at %d x %d, medians of %d: %.1f ms in all (drawing %.1f ms, the program's writer "
                "%.1f ms more), %.0f bytes; the toolkit's writer %.1f ms more, %.0f bytes; size %+.1f %%\n",
                size.width, size.height, repetitions, program.ms, drawing, program.ms - drawing, program.bytes,
                toolkit.ms - drawing, toolkit.bytes, 100 * (program.bytes / toolkit.bytes - 1));
    }
    benchmark::Shutdown();
    return 0;
}
