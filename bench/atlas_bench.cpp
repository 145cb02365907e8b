// The atlas: reading it (what its first use costs), looking names up (a pick
// list follows every keystroke) and the legal zone offset of a date.
// Goals: a lookup under 1 ms in the worst case, reading under 30 ms, the names
// spelt nearest to one the atlas does not know under 20 ms (the longest names
// allow the most edits and are the slowest).
//
// The worst lookups are the shortest beginnings: one letter begins thousands of
// names, all of which are looked at. Every letter is measured, and beside them a
// beginning whose province or country matches nothing (every name with that
// letter is looked at and none kept), a country's name (its places are listed)
// and a name that is nowhere.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "atlas/atlas.h"
#include "atlas/zone_offset.h"

namespace velmaroon {
namespace {

void readAtlas(benchmark::State& state) {
    const std::string_view text = builtinAtlasText();
    for (auto _ : state) {
        const Atlas atlas{std::string(text)};
        benchmark::DoNotOptimize(atlas.placeCount());
    }
    state.counters["places"] = double(builtinAtlas().placeCount());
    state.counters["dataBytes"] = double(text.size());
}
BENCHMARK(readAtlas)->Unit(benchmark::kMillisecond)->Iterations(10);

void lookUp(benchmark::State& state, const std::string& query) {
    const Atlas& atlas = builtinAtlas();
    std::size_t found = 0;
    for (auto _ : state) {
        const std::vector<AtlasPlace> places = atlas.find(query, 20);
        found = places.size();
        benchmark::DoNotOptimize(places.data());
    }
    state.counters["found"] = double(found);
}

void suggest(benchmark::State& state, const std::string& query) {
    const Atlas& atlas = builtinAtlas();
    std::size_t found = 0;
    for (auto _ : state) {
        const std::vector<AtlasPlace> places = atlas.suggest(query);
        found = places.size();
        benchmark::DoNotOptimize(places.data());
    }
    state.counters["found"] = double(found);
}

void zoneOffset(benchmark::State& state) {
    int day = 1;
    for (auto _ : state) {
        const ZoneOffset offset = zoneOffsetAt("Europe/Amsterdam", day, 7, 1943, 720);
        benchmark::DoNotOptimize(offset.offsetMinutes);
        day = day % 28 + 1;
    }
}
BENCHMARK(zoneOffset)->Unit(benchmark::kMicrosecond);

const bool registered = [] {
    std::vector<std::string> queries = {"Den Haag",         "den h", "liège", "sint michielsgestel", "s, zzz", "a, zzz",
                                        "verenigde staten", "xqzwvk"};
    for (char letter = 'a'; letter <= 'z'; ++letter) queries.push_back(std::string(1, letter));
    for (const std::string& query : queries)
        benchmark::RegisterBenchmark(("lookUp/\"" + query + "\"").c_str(), lookUp, query)
            ->Unit(benchmark::kMicrosecond);
    for (const std::string query : {"Antwerpn", "Amstrdam", "Luyk", "Sint Michielsgestl", "Xqzwvkjqxqzwvkjq"})
        benchmark::RegisterBenchmark(("suggest/\"" + query + "\"").c_str(), suggest, query)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
}  // namespace velmaroon

BENCHMARK_MAIN();
