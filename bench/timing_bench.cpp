// The computation that one drawing of the timing list makes: the direction arc
// of the true solar arc (three solar longitudes), one solar return search and
// twelve lunar return searches, each started on the fourth day after the return
// before, as the list does. Beside it the same floor as the chart benchmark: as
// many long double sine, cosine and arctangent evaluations as the set makes,
// counted through linker wrappers (see bench/CMakeLists.txt). It prints the
// time of the whole set and the ratio set/floor.
//
// Goal: the whole set in under a millisecond here, well under a 16 ms frame on a
// slow machine.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "engine/calendar.h"
#include "engine/chart.h"
#include "engine/return_search.h"
#include "timing/directions.h"
#include "timing/returns.h"
#include "support/trig_count.h"

namespace {

using namespace velmaroon;

struct Person {
    const char* label;
    int day, month, year, localTime, zoneOffset;
    int startDay, startMonth, startYear;
};

// A person of today and one born before 1900, where the mean Moon and the
// reductions below zero come into play.
constexpr Person people[] = {
    {"1970", 5, 3, 1970, 600, -60, 1, 6, 2024},
    {"1850", 12, 8, 1850, 1200, -20, 1, 9, 1900},
};

ChartRecord natalOf(const Person& p) {
    ChartRecord chart;
    chart.day = static_cast<std::int16_t>(p.day);
    chart.month = static_cast<std::int16_t>(p.month);
    chart.year = static_cast<std::int16_t>(p.year);
    chart.localTime = static_cast<std::int16_t>(p.localTime);
    chart.zoneOffset = static_cast<std::int16_t>(p.zoneOffset);
    chart.latitude = 3142;
    chart.longitude = -294;
    computeChart(chart);
    return chart;
}

// One drawing's worth of timing computation; returns something to keep.
long double timingSet(const Person& p, const ChartRecord& natal, ChartRecord& work) {
    const DirectionArc arc = directionArc(p.day, p.month, p.year, p.startDay, p.startMonth, p.startYear, DayForAYear);

    const int year = solarReturnYear(p.startDay, p.startMonth, p.startYear, p.day, p.month);
    long double solarDay = dayNumber(p.day, p.month, year) + 0.5L;
    const long double f = solarReturnSearch(natal.julianCenturies, solarDay, false);
    returnMoment(work, f, solarDay);

    long double sum = arc.arc + f;
    long double lunarDay = dayNumber(p.startDay, p.startMonth, p.startYear);
    for (int k = 0; k < 12; ++k) {
        const long double g = lunarReturnSearch(natal.julianCenturies, lunarDay, false);
        returnMoment(work, g, lunarDay);
        sum += g;
        lunarDay += 3.5L;  // the day number of the fourth day after the return's date
    }
    return sum;
}

long trigCallsPerSet(int person) {
    const ChartRecord natal = natalOf(people[person]);
    ChartRecord work = natal;
    const long before = velmaroon::bench::trigCalls();
    timingSet(people[person], natal, work);
    return velmaroon::bench::trigCalls() - before;
}

void timingSetBench(benchmark::State& state) {
    const Person& p = people[state.range(0)];
    const ChartRecord natal = natalOf(p);
    ChartRecord work = natal;
    for (auto _ : state) {
        benchmark::DoNotOptimize(timingSet(p, natal, work));
        benchmark::ClobberMemory();
    }
    state.counters["trig"] = static_cast<double>(trigCallsPerSet(static_cast<int>(state.range(0))));
}

// The same number of evaluations, cycling through sine, cosine and arctangent.
void trigFloorBench(benchmark::State& state) {
    const long calls = trigCallsPerSet(static_cast<int>(state.range(0)));
    long double x = 0.3L;
    for (auto _ : state) {
        benchmark::DoNotOptimize(velmaroon::bench::trigFloor(calls, x));
    }
    state.counters["trig"] = static_cast<double>(calls);
}

// The parts on their own.
void solarSearchBench(benchmark::State& state) {
    const ChartRecord natal = natalOf(people[0]);
    for (auto _ : state) {
        long double day = dayNumber(5, 3, 2025) + 0.5L;
        benchmark::DoNotOptimize(solarReturnSearch(natal.julianCenturies, day, true));
    }
}
void lunarSearchBench(benchmark::State& state) {
    const ChartRecord natal = natalOf(people[0]);
    long double start = dayNumber(1, 6, 2024);
    for (auto _ : state) {
        long double day = start;
        benchmark::DoNotOptimize(lunarReturnSearch(natal.julianCenturies, day, true));
        start += 1;  // every phase of the month in turn
        if (start > dayNumber(1, 6, 2024) + 30) start -= 30;
    }
}

constexpr int personCount = static_cast<int>(sizeof people / sizeof people[0]);

BENCHMARK(timingSetBench)->DenseRange(0, personCount - 1);
BENCHMARK(trigFloorBench)->DenseRange(0, personCount - 1);
BENCHMARK(solarSearchBench);
BENCHMARK(lunarSearchBench);

// Prints the usual table, then the set against its floor for each person.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration) nanoseconds_[run.benchmark_name()] = run.GetAdjustedCPUTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-8s %12s %10s %6s %7s\n", "born", "timing set us", "floor us", "trig", "ratio");
        double slowest = 0;
        for (int p = 0; p < personCount; ++p) {
            const std::string arg = "/" + std::to_string(p);
            const auto set = nanoseconds_.find("timingSetBench" + arg);
            const auto floor = nanoseconds_.find("trigFloorBench" + arg);
            if (set == nanoseconds_.end() || floor == nanoseconds_.end()) continue;
            if (set->second > slowest) slowest = set->second;
            std::printf("%-8s %12.1f %10.1f %6ld %7.2f\n", people[p].label, set->second / 1000,
                        floor->second / 1000, trigCallsPerSet(p), set->second / floor->second);
        }
        std::printf("slowest timing set: %.3f ms (goal: under 1 ms here, well under 16 ms anywhere)\n",
                    slowest / 1e6);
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
