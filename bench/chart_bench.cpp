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

namespace {
long trigCalls = 0;
}

extern "C" {
long double __real_sinl(long double);
long double __real_cosl(long double);
long double __real_tanl(long double);
long double __real_atanl(long double);
long double __real_asinl(long double);
long double __real_acosl(long double);
long double __real_atan2l(long double, long double);
void __real_sincosl(long double, long double*, long double*);

long double __wrap_sinl(long double x) { ++trigCalls; return __real_sinl(x); }
long double __wrap_cosl(long double x) { ++trigCalls; return __real_cosl(x); }
long double __wrap_tanl(long double x) { ++trigCalls; return __real_tanl(x); }
long double __wrap_atanl(long double x) { ++trigCalls; return __real_atanl(x); }
long double __wrap_asinl(long double x) { ++trigCalls; return __real_asinl(x); }
long double __wrap_acosl(long double x) { ++trigCalls; return __real_acosl(x); }
long double __wrap_atan2l(long double y, long double x) { ++trigCalls; return __real_atan2l(y, x); }
void __wrap_sincosl(long double x, long double* s, long double* c) {
    trigCalls += 2;
    __real_sincosl(x, s, c);
}
}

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
    const long before = trigCalls;
    velmaroon::computeChart(chart);
    return trigCalls - before;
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
        long double sum = 0;
        for (long k = 0; k < calls; ++k) {
            switch (k % 3) {
                case 0: sum += std::sin(x); break;
                case 1: sum += std::cos(x + 0.7L); break;
                default: sum += std::atan(x - 1.1L); break;
            }
            x += 0.37L;
            if (x > 6.2L) x -= 6.2L;
        }
        benchmark::DoNotOptimize(sum);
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
