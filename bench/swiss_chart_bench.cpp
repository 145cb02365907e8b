// A chart computed with Swiss Ephemeris (castChart of a chart whose choices name
// it) against its floor: the bare library calls for the same charts, swe_calc_ut
// with the speed for the twelve bodies the chart takes from the library (Sun to
// Pluto, the true and the mean node) and swe_houses_ex in the chart's house
// system. The chart and its floor run in turn in every iteration, over 64
// charts of different dates (1900-2050) and places, and the figures printed are
// the medians of the repetitions.
//
// Goal: the chart within 1.2 × its floor.
#include <benchmark/benchmark.h>

#include <swephexp.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/chart_record.h"
#include "ephemeris/chart_ephemeris.h"

namespace {

using velmaroon::ChartRecord;
using Clock = std::chrono::steady_clock;

constexpr int chartsPerIteration = 64;
constexpr char houseLetters[velmaroon::houseSystemCount] = {'X', 'R', 'O', 'A', 'M', 'K', 'T', 'C', 'P'};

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
        c.choices.ephemeris = velmaroon::Ephemeris::Swiss;
    }
    return charts;
}

// The library's calls for one chart, as a program without the chart record would
// make them.
double bareLibrary(const ChartRecord& c) {
    const double julianDay = swe_julday(c.year, c.month, c.day, (c.localTime + c.zoneOffset) / 60.0, SE_GREG_CAL);
    constexpr int bodies[] = {SE_SUN,    SE_MOON,   SE_MERCURY, SE_VENUS, SE_MARS,      SE_JUPITER,
                              SE_SATURN, SE_URANUS, SE_NEPTUNE, SE_PLUTO, SE_TRUE_NODE, SE_MEAN_NODE};
    double sum = 0, x[6];
    char error[AS_MAXCH];
    for (int body : bodies) {
        swe_calc_ut(julianDay, body, SEFLG_SWIEPH | SEFLG_SPEED, x, error);
        sum += x[0];
    }
    double cusps[13], ascmc[10];
    swe_houses_ex(julianDay, 0, c.latitude / 60.0, -c.longitude / 60.0, houseLetters[c.houseSystem & 0x0F], cusps,
                  ascmc);
    return sum + cusps[1] + ascmc[0];
}

void chartAndFloor(benchmark::State& state) {
    std::vector<ChartRecord> charts = benchCharts(static_cast<int>(state.range(0)));
    for (ChartRecord& c : charts) velmaroon::castChart(c);  // the library opens its files
    Clock::duration chartTime{}, floorTime{};
    for (auto _ : state) {
        const auto start = Clock::now();
        for (ChartRecord& c : charts) benchmark::DoNotOptimize(velmaroon::castChart(c));
        const auto middle = Clock::now();
        for (const ChartRecord& c : charts) benchmark::DoNotOptimize(bareLibrary(c));
        const auto end = Clock::now();
        chartTime += middle - start;
        floorTime += end - middle;
    }
    const double charts_done = double(state.iterations()) * chartsPerIteration;
    state.counters["chart_us"] = std::chrono::duration<double, std::micro>(chartTime).count() / charts_done;
    state.counters["floor_us"] = std::chrono::duration<double, std::micro>(floorTime).count() / charts_done;
    state.counters["ratio"] = double(chartTime.count()) / double(floorTime.count());
}

}  // namespace

BENCHMARK(chartAndFloor)
    ->ArgName("houseSystem")
    ->Arg(velmaroon::Placidus)
    ->Arg(velmaroon::Koch)
    ->Arg(velmaroon::Porphyry)
    ->Arg(256 + velmaroon::Placidus)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
