// The transit search as the Transits list asks it: Sun .. Pluto over the twelve
// default natal points with the five default aspects, for a year and for a
// century, with the program's own theories; beside it the plain hourly scan with
// halving over the same periods. Each prints, as counters, how many exact
// transits it found (the scan misses what happens within one hour near a station,
// so its count may be lower, never higher).
//
// Goals: a year under 5 ms, a century under 300 ms, on one core.
#include <benchmark/benchmark.h>

#include "engine/chart.h"
#include "engine/chart_record.h"
#include "transits/transit_search.h"

namespace {

using namespace velmaroon;

TransitQuery defaultQuery(int fromYear, int toYear) {
    TransitQuery q;
    ChartRecord& n = q.natal;
    n.day = 14;
    n.month = 3;
    n.year = 1975;
    n.localTime = 510;
    n.zoneOffset = -60;
    n.latitude = 3142;
    n.longitude = -294;
    computeChart(n);
    n.status = validStatus;
    q.from = {1, 1, fromYear};
    q.to = {31, 12, toYear};
    q.clock = {"Europe/Amsterdam", -60};
    return q;
}

void searchYear(benchmark::State& state) {
    const TransitQuery q = defaultQuery(2025, 2025);
    std::size_t found = 0;
    for (auto _ : state) {
        const TransitResult r = searchTransits(q);
        found = r.transits.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["transits"] = static_cast<double>(found);
}
BENCHMARK(searchYear)->Unit(benchmark::kMillisecond);

void searchCentury(benchmark::State& state) {
    const TransitQuery q = defaultQuery(2000, 2099);
    std::size_t found = 0;
    for (auto _ : state) {
        const TransitResult r = searchTransits(q);
        found = r.transits.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["transits"] = static_cast<double>(found);
}
BENCHMARK(searchCentury)->Unit(benchmark::kMillisecond);

void hourlyScanYear(benchmark::State& state) {
    const TransitQuery q = defaultQuery(2025, 2025);
    std::size_t found = 0;
    for (auto _ : state) {
        found = scanTransits(q, 1.0 / 24).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["transits"] = static_cast<double>(found);
}
BENCHMARK(hourlyScanYear)->Unit(benchmark::kMillisecond);

void hourlyScanCentury(benchmark::State& state) {
    const TransitQuery q = defaultQuery(2000, 2099);
    std::size_t found = 0;
    for (auto _ : state) {
        found = scanTransits(q, 1.0 / 24).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["transits"] = static_cast<double>(found);
}
BENCHMARK(hourlyScanCentury)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
