// The cost of computeChart in each house system against a floor measured in the
// same run: as many long double sine, cosine and arctangent evaluations as one
// chart of that system makes. The ratio chart/floor shows what the chart spends
// beyond its trigonometry; it should stay at 3 or below.
//
// The trigonometric functions are linked through counting wrappers (see
// bench/CMakeLists.txt), so the number of evaluations is measured, not guessed.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "engine/chart.h"
#include "support/trig_count.h"

namespace {

using velmaroon::ChartRecord;

// The reference chart: 1 January 2000, 12:00 Greenwich time, 52°22' N 4°54' E.
ChartRecord benchChart(int houseSystem) {
    ChartRecord chart;
    chart.day = 1;
    chart.month = 1;
    chart.year = 2000;
    chart.localTime = 720;
    chart.zoneOffset = 0;
    chart.latitude = 3142;
    chart.longitude = -294;
    chart.houseSystem = houseSystem;
    return chart;
}

long trigCallsPerChart(int houseSystem) {
    ChartRecord chart = benchChart(houseSystem);
    const long before = velmaroon::bench::trigCalls();
    velmaroon::computeChart(chart);
    return velmaroon::bench::trigCalls() - before;
}

void computeChartBench(benchmark::State& state) {
    ChartRecord chart = benchChart(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        velmaroon::computeChart(chart);
        benchmark::DoNotOptimize(chart.cusps);
        benchmark::ClobberMemory();
    }
    state.counters["trig"] = static_cast<double>(trigCallsPerChart(static_cast<int>(state.range(0))));
}

// The same number of evaluations, cycling through sine, cosine and arctangent
// of arguments that change like those of a chart.
void trigFloorBench(benchmark::State& state) {
    const long calls = trigCallsPerChart(static_cast<int>(state.range(0)));
    long double x = 0.3L;
    for (auto _ : state) {
        benchmark::DoNotOptimize(velmaroon::bench::trigFloor(calls, x));
    }
    state.counters["trig"] = static_cast<double>(calls);
}

BENCHMARK(computeChartBench)->DenseRange(0, velmaroon::houseSystemCount - 1);
BENCHMARK(trigFloorBench)->DenseRange(0, velmaroon::houseSystemCount - 1);

// Prints the usual table, then chart/floor for each house system.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration) nanoseconds_[run.benchmark_name()] = run.GetAdjustedCPUTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        static const char* names[velmaroon::houseSystemCount] = {
            "Meridian", "Regiomontanus", "Porphyry", "Equal", "Morinus", "Koch", "Topocentric", "Campanus",
            "Placidus"};
        std::printf("\n%-14s %10s %10s %6s %7s\n", "house system", "chart ns", "floor ns", "trig", "ratio");
        double worst = 0;
        for (int s = 0; s < velmaroon::houseSystemCount; ++s) {
            const std::string arg = "/" + std::to_string(s);
            const auto chart = nanoseconds_.find("computeChartBench" + arg);
            const auto floor = nanoseconds_.find("trigFloorBench" + arg);
            if (chart == nanoseconds_.end() || floor == nanoseconds_.end()) continue;
            const double ratio = chart->second / floor->second;
            if (ratio > worst) worst = ratio;
            std::printf("%-14s %10.0f %10.0f %6ld %7.2f\n", names[s], chart->second, floor->second,
                        trigCallsPerChart(s), ratio);
        }
        std::printf("worst ratio chart/floor: %.2f (goal: at most 3)\n", worst);
    }

private:
    std::map<std::string, double> nanoseconds_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
