// The cost of computeChart in each house system against its floor: the very calls
// to the mathematics library (sine, cosine, sincos, tangent, arctangents,
// remainders, ...) that those charts make, with their arguments, recorded once
// and replayed straight into the library. The chart and its floor run in turn in
// every iteration of one run, over 64 charts of different dates and places, and
// each figure printed is the median of the repetitions.
//
// The calls are recorded through linker wrappers (see bench/CMakeLists.txt); the
// charts measured still go through those wrappers, which adds a test of a flag to
// every call, and the replay makes each function's calls back to back without
// the dependencies between them. Both make the floor a true floor and the ratio
// chart/floor, if anything, too high.
//
// Goal: a chart in under 10 µs in every house system.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/chart.h"
#include "support/math_calls.h"
#include "engine/chart_record.h"

namespace {

using velmaroon::ChartRecord;
using Clock = std::chrono::steady_clock;

constexpr int chartsPerIteration = 64;
constexpr int repetitions = 9;

// 64 birth moments from 1900 to 2050 at latitudes from 60° S to 60° N.
std::vector<ChartRecord> benchCharts(int houseSystem) {
    std::vector<ChartRecord> charts(chartsPerIteration);
    for (int k = 0; k < chartsPerIteration; ++k) {
        ChartRecord& c = charts[k];
        c.day = static_cast<std::int16_t>(1 + (k * 7) % 28);
        c.month = static_cast<std::int16_t>(1 + (k * 5) % 12);
        c.year = static_cast<std::int16_t>(1900 + (k * 37) % 151);
        c.localTime = static_cast<std::int16_t>((k * 613) % 1440);
        c.zoneOffset = static_cast<std::int16_t>(-60 * ((k % 5) - 2));
        c.latitude = static_cast<std::int16_t>(-3600 + (k * 1129) % 7200);
        c.longitude = static_cast<std::int16_t>(-294 + (k * 331) % 2000);
        c.houseSystem = houseSystem;
    }
    return charts;
}

void chartAndFloor(benchmark::State& state) {
    std::vector<ChartRecord> charts = benchCharts(static_cast<int>(state.range(0)));
    const velmaroon::bench::MathCalls calls = velmaroon::bench::recordMathCalls([&] {
        for (ChartRecord& c : charts) velmaroon::computeChart(c);
    });
    Clock::duration chartTime{}, floorTime{};
    long charts_done = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (ChartRecord& c : charts) {
            velmaroon::computeChart(c);
            benchmark::DoNotOptimize(c.cusps);
            benchmark::ClobberMemory();
        }
        const auto middle = Clock::now();
        benchmark::DoNotOptimize(velmaroon::bench::replayMathCalls(calls));
        const auto end = Clock::now();
        chartTime += middle - start;
        floorTime += end - middle;
        charts_done += chartsPerIteration;
    }
    const auto perChart = [&](Clock::duration d) {
        return std::chrono::duration<double, std::nano>(d).count() / static_cast<double>(charts_done);
    };
    state.counters["chart_ns"] = perChart(chartTime);
    state.counters["floor_ns"] = perChart(floorTime);
    state.counters["ratio"] = perChart(chartTime) / perChart(floorTime);
    state.counters["calls"] = static_cast<double>(calls.count()) / chartsPerIteration;
}

BENCHMARK(chartAndFloor)
    ->DenseRange(0, velmaroon::houseSystemCount - 1)
    ->Repetitions(repetitions)
    ->ReportAggregatesOnly(true);

// Prints the usual table, then the medians of chart, floor and ratio for each
// house system and the calls one chart of it makes.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
            const int system = std::stoi(run.run_name.args);
            Row& row = rows_[system];
            row.chart = run.counters.at("chart_ns").value;
            row.floor = run.counters.at("floor_ns").value;
            row.ratio = run.counters.at("ratio").value;
            row.calls = run.counters.at("calls").value;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        static const char* names[velmaroon::houseSystemCount] = {"Meridian", "Regiomontanus", "Porphyry",    "Equal",
                                                                 "Morinus",  "Koch",          "Topocentric", "Campanus",
                                                                 "Placidus", "Hele tekens"};
        std::printf("\nmedians of %d repetitions, chart and floor measured in turn in one run\n", repetitions);
        std::printf("%-14s %9s %9s %7s %10s\n", "house system", "chart us", "floor us", "ratio", "calls");
        double slowest = 0;
        for (const auto& [system, row] : rows_) {
            if (row.chart > slowest) slowest = row.chart;
            std::printf("%-14s %9.2f %9.2f %7.2f %10.1f\n", names[system], row.chart / 1000, row.floor / 1000,
                        row.ratio, row.calls);
        }
        const velmaroon::bench::MathCalls placidus = velmaroon::bench::recordMathCalls([] {
            for (ChartRecord& c : benchCharts(velmaroon::Placidus)) velmaroon::computeChart(c);
        });
        std::printf("calls of %d Placidus charts: %s\n", chartsPerIteration, placidus.summary().c_str());
        std::printf("slowest chart: %.2f us (goal: under 10 us)\n", slowest / 1000);
    }

private:
    struct Row {
        double chart = 0, floor = 0, ratio = 0, calls = 0;
    };
    std::map<int, Row> rows_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
