// The computation that one drawing of the timing list makes: the direction arc
// of the true solar arc (three solar longitudes), one solar return search and
// twelve lunar return searches, each started on the fourth day after the return
// before, as the list does. Beside it, in turn in every iteration of the same
// run, its floor: the very calls to the mathematics library that the set makes,
// recorded with their arguments and replayed straight into the library (see
// bench/support/math_calls.h). Then the solar and the lunar return search alone,
// and a return told in the legal time of its place.
// Every figure printed is the median of the repetitions.
//
// Goals: the whole set in under a millisecond here, well under a 16 ms frame on a
// slow machine; a lunar return search under 6 µs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "engine/calendar.h"
#include "engine/chart.h"
#include "engine/return_search.h"
#include "timing/directions.h"
#include "timing/returns.h"
#include "support/math_calls.h"
#include "engine/chart_record.h"

namespace {

using namespace velmaroon;
using Clock = std::chrono::steady_clock;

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
double timingSet(const Person& p, const ChartRecord& natal, ChartRecord& work) {
    const DirectionArc arc = directionArc(p.day, p.month, p.year, p.startDay, p.startMonth, p.startYear, DayForAYear);

    const int year = solarReturnYear(p.startDay, p.startMonth, p.startYear, p.day, p.month);
    double solarDay = dayNumber(p.day, p.month, year) + 0.5;
    const double f = solarReturnSearch(natal.julianCenturies, solarDay, false);
    returnMoment(work, f, solarDay);

    double sum = arc.arc + f;
    double lunarDay = dayNumber(p.startDay, p.startMonth, p.startYear);
    for (int k = 0; k < 12; ++k) {
        const double g = lunarReturnSearch(natal.julianCenturies, lunarDay, false);
        returnMoment(work, g, lunarDay);
        sum += g;
        lunarDay += 3.5;  // the day number of the fourth day after the return's date
    }
    return sum;
}

constexpr int repetitions = 9;
constexpr int personCount = static_cast<int>(sizeof people / sizeof people[0]);

void timingSetAndFloor(benchmark::State& state) {
    const Person& p = people[state.range(0)];
    const ChartRecord natal = natalOf(p);
    ChartRecord work = natal;
    const bench::MathCalls calls = bench::recordMathCalls([&] { timingSet(p, natal, work); });
    Clock::duration setTime{}, floorTime{};
    long sets = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(timingSet(p, natal, work));
        benchmark::ClobberMemory();
        const auto middle = Clock::now();
        benchmark::DoNotOptimize(bench::replayMathCalls(calls));
        const auto end = Clock::now();
        setTime += middle - start;
        floorTime += end - middle;
        ++sets;
    }
    const auto perSet = [&](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() / static_cast<double>(sets);
    };
    state.counters["set_us"] = perSet(setTime);
    state.counters["floor_us"] = perSet(floorTime);
    state.counters["ratio"] = perSet(setTime) / perSet(floorTime);
    state.counters["calls"] = static_cast<double>(calls.count());
}

// The searches on their own.
void solarSearchBench(benchmark::State& state) {
    const ChartRecord natal = natalOf(people[0]);
    for (auto _ : state) {
        double day = dayNumber(5, 3, 2025) + 0.5;
        benchmark::DoNotOptimize(solarReturnSearch(natal.julianCenturies, day, true));
    }
}
void lunarSearchBench(benchmark::State& state) {
    const ChartRecord natal = natalOf(people[0]);
    double start = dayNumber(1, 6, 2024);
    for (auto _ : state) {
        double day = start;
        benchmark::DoNotOptimize(lunarReturnSearch(natal.julianCenturies, day, true));
        start += 1;  // every phase of the month in turn
        if (start > dayNumber(1, 6, 2024) + 30) start -= 30;
    }
}

// A return told in the legal time of its place (the zone rules): the timing list
// does this for each of its thirteen returns. Moments through a whole year, so
// that summer and winter time both come up.
void legalClockTimeBench(benchmark::State& state) {
    ChartRecord moment;
    moment.month = 1, moment.year = 2027, moment.localTime = 600, moment.zoneOffset = -60;
    int day = 0;
    for (auto _ : state) {
        ChartRecord shown = moment;
        shown.day = static_cast<std::int16_t>(1 + day % 28);
        shown.month = static_cast<std::int16_t>(1 + day / 28 % 12);
        takeLegalClockTime(shown, "Europe/Amsterdam");
        benchmark::DoNotOptimize(shown.localTime);
        ++day;
    }
}

BENCHMARK(timingSetAndFloor)->DenseRange(0, personCount - 1)->Repetitions(repetitions)->ReportAggregatesOnly(true);
BENCHMARK(solarSearchBench)->Repetitions(repetitions)->ReportAggregatesOnly(true);
BENCHMARK(lunarSearchBench)->Repetitions(repetitions)->ReportAggregatesOnly(true);
BENCHMARK(legalClockTimeBench)->Repetitions(repetitions)->ReportAggregatesOnly(true);

// Prints the usual table, then the medians: the set against its floor for each
// person, and the two searches.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
            if (run.run_name.function_name == "timingSetAndFloor") {
                Row& row = rows_[std::stoi(run.run_name.args)];
                row.set = run.counters.at("set_us").value;
                row.floor = run.counters.at("floor_us").value;
                row.ratio = run.counters.at("ratio").value;
                row.calls = run.counters.at("calls").value;
            } else {
                searches_[run.run_name.function_name] = run.GetAdjustedCPUTime();
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nmedians of %d repetitions, set and floor measured in turn in one run\n", repetitions);
        std::printf("%-8s %13s %9s %7s %7s\n", "born", "timing set us", "floor us", "ratio", "calls");
        double slowest = 0;
        for (const auto& [person, row] : rows_) {
            if (row.set > slowest) slowest = row.set;
            std::printf("%-8s %13.1f %9.1f %7.2f %7.0f\n", people[person].label, row.set, row.floor, row.ratio,
                        row.calls);
        }
        std::printf("slowest timing set: %.3f ms (goal: under 1 ms here, well under 16 ms anywhere)\n", slowest / 1000);
        std::printf(
            "solar return search %.2f us, lunar return search %.2f us (goal: under 6 us), "
            "both precessed\n",
            searches_["solarSearchBench"] / 1000, searches_["lunarSearchBench"] / 1000);
        std::printf("a return in the legal time of its place: %.2f us (the list tells thirteen)\n",
                    searches_["legalClockTimeBench"] / 1000);
    }

private:
    struct Row {
        double set = 0, floor = 0, ratio = 0, calls = 0;
    };
    std::map<int, Row> rows_;
    std::map<std::string, double> searches_;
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
