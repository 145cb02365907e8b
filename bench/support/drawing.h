#pragma once
// What the drawing benchmarks share: the floor they compare with (clearing a
// 1440 x 1200 window picture), a target that paints nothing (what a view's
// layout costs alone) and a reporter that keeps every benchmark's time for the
// summary lines at the end.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "platform/painter_target.h"
#include "base/draw_target.h"
#include "base/image.h"

namespace velmaroon::bench {

inline constexpr int imageWidth = 1440, imageHeight = 1200;

inline void clearImage(benchmark::State& run) {
    PainterImageTarget target(imageWidth, imageHeight);
    for (auto _ : run) {
        target.clear(0xEEEEEE);
        benchmark::DoNotOptimize(target.image().constBits());
    }
}

struct NullTarget : DrawTarget {
    void moveTo(int, int) override {}
    void line(int, int, int, int) override { ++lines; }
    void box(int, int, int, bool) override {}
    void circle(int, bool) override {}
    void text(std::string_view) override {}
    void drawImage(const Image&, int) override {}
    void setColour(std::uint32_t rgb) override { colour_ = rgb; }
    std::uint32_t colour() const override { return colour_; }
    void setBackColour(std::uint32_t) override {}
    void setLineType(int) override {}
    void setLineWidth(LineWidth) override {}
    std::uint32_t colour_ = 0;
    long lines = 0;  // segments drawn
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;  // by benchmark name, in the benchmark's unit
};

}  // namespace velmaroon::bench
