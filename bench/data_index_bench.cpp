// Looking a name up in the birth-data file, as the person dialog does on every
// keystroke, in files of 50 000, 100 000 and 1 000 000 persons:
//   firstLoad   the first look-up after the file changed: the whole file read and
//               indexed (forced by moving the file's time back a nanosecond);
//   keystroke   a look-up of an unchanged file: the file's stamp checked, the name
//               found or not; "hit" finds the last person, "miss" a typed prefix
//               that no one has;
//   pickList    all names, for the pick list of the "Naam" button;
//   letterWhilePreparing  the first letter typed ("p", which no one is called)
//               while the person dialog's thread reads the changed file into
//               the index (started 2 ms before): the look-up does not wait for
//               that read but finds its line in the file itself;
//   wholeFile   for comparison, the look-up that reads and splits the whole file
//               every time (as the program did before it kept an index).
// The files are written once into a scratch folder and given a time an hour
// back, as a file the user edited earlier.
//
// At the end, the bytes of index a person (names, entries and table) for each size.
//
// Goals: a keystroke under 0.1 ms, the first load under 300 ms, the first letter
// while the dialog's thread reads under 20 ms, and at most 40 bytes of index a
// person, at a million.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <unistd.h>

#include <fcntl.h>
#include <sys/stat.h>

#include "data/birth_file.h"
#include "data/data_folder.h"
#include "data/data_lines.h"
#include "data/line_index.h"
#include "base/strings.h"
#include "engine/chart_record.h"

namespace {

using namespace velmaroon;

constexpr long sizes[] = {50'000, 100'000, 1'000'000};

std::string personName(long n) { return "Persoon " + std::to_string(n) + " van Dijk"; }

std::filesystem::path scratchRoot() {
    static const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("velmaroon_index_bench_" + std::to_string(::getpid()));
    return root;
}

void setTime(const std::string& path, long nanosecondsBack) {
    timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    const timespec t = {now.tv_sec - 3600 - nanosecondsBack / 1'000'000'000, nanosecondsBack % 1'000'000'000};
    const timespec times[2] = {t, t};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// The folder holding a velto.bse of `persons` lines, written on first use.
std::string folderWith(long persons) {
    const std::filesystem::path folder = scratchRoot() / std::to_string(persons);
    const std::string file = (folder / birthFileName).string();
    if (!std::filesystem::exists(file)) {
        std::filesystem::create_directories(folder);
        std::FILE* out = std::fopen(file.c_str(), "wb");
        for (long n = 0; n < persons; ++n)
            std::fprintf(out, "%s*%ld,%ld,%ld*%ld*Utrecht*3125,-307*-60*%c\n", personName(n).c_str(), 1 + n % 28,
                         1 + n % 12, 1900 + n % 120, n % 1440, n % 2 ? 'V' : 'M');
        std::fclose(out);
        setTime(file, 0);
    }
    setDataFolder(folder.string());
    return file;
}

void firstLoad(benchmark::State& state) {
    const std::string file = folderWith(state.range(0));
    const String key = String(personName(state.range(0) - 1)).lower();
    long step = 0;
    for (auto _ : state) {
        setTime(file, ++step);  // another stamp: the next look-up reads the file again
        benchmark::DoNotOptimize(findIndexedLine(file, key));
    }
}

void keystrokeHit(benchmark::State& state) {
    folderWith(state.range(0));
    const String typed = String(personName(state.range(0) - 1));
    ChartRecord chart;
    findBirthEntry(typed, chart);
    for (auto _ : state) benchmark::DoNotOptimize(findBirthEntry(typed, chart));
}

void keystrokeMiss(benchmark::State& state) {
    folderWith(state.range(0));
    const String typed = String("Persoon 12");
    ChartRecord chart;
    findBirthEntry(typed, chart);
    for (auto _ : state) benchmark::DoNotOptimize(findBirthEntry(typed, chart));
}

void pickList(benchmark::State& state) {
    folderWith(state.range(0));
    listBirthNames();
    for (auto _ : state) benchmark::DoNotOptimize(listBirthNames());
}

void letterWhilePreparing(benchmark::State& state) {
    const std::string file = folderWith(state.range(0));
    const String key("p");
    long step = 0;
    for (auto _ : state) {
        setTime(file, ++step);
        std::thread preparing([&file] { prepareNameTable(file); });
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(findIndexedLine(file, key));
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        preparing.join();
    }
}

void letterWithoutIndex(benchmark::State& state) {
    const std::string file = folderWith(state.range(0));
    const String key("p");
    for (auto _ : state) benchmark::DoNotOptimize(findLineInFile(file, key));
}

// The look-up without an index: every line read, split and compared.
void wholeFile(benchmark::State& state) {
    const std::string file = folderWith(state.range(0));
    const String key = String(personName(state.range(0) - 1)).lower();
    for (auto _ : state) {
        const std::optional<std::vector<String>> lines = readDataLines(file);
        for (const String& line : *lines)
            if (lineName(line).lower() == key) {
                benchmark::DoNotOptimize(line);
                break;
            }
    }
}

void registerAll() {
    for (long n : sizes) {
        benchmark::RegisterBenchmark("firstLoad", firstLoad)->Arg(n)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("keystrokeHit", keystrokeHit)->Arg(n)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("keystrokeMiss", keystrokeMiss)->Arg(n)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("pickList", pickList)->Arg(n)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("letterWhilePreparing", letterWhilePreparing)
            ->Arg(n)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("letterWithoutIndex", letterWithoutIndex)->Arg(n)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("wholeFile", wholeFile)->Arg(n)->Unit(benchmark::kMillisecond);
    }
}

// The memory of the index of the file of `persons` lines, per person.
double indexBytesPerPerson(long persons) {
    const std::optional<std::string> bytes = readPlainFile(folderWith(persons));
    if (!bytes) return 0;
    LineIndex index;
    index.assign(*bytes);
    return double(index.heldBytes()) / double(persons);
}

// Prints the usual table, then one line per file size.
class IndexReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                nanoseconds_[run.run_name.function_name + "/" + run.run_name.args] =
                    run.GetAdjustedRealTime() * scale(run.time_unit);
            else if (run.aggregate_name == "median")  // with repetitions, the medians stand for the runs
                medians_[run.run_name.function_name + "/" + run.run_name.args] =
                    run.GetAdjustedRealTime() * scale(run.time_unit);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%10s %14s %14s %15s %12s %14s %16s %14s\n", "persons", "first load ms", "keystroke us",
                    "no match us", "pick list ms", "whole file ms", "letter, read ms", "index B/person");
        for (long n : sizes) {
            const std::string arg = "/" + std::to_string(n);
            std::printf("%10ld %14.1f %14.2f %15.2f %12.1f %14.1f %16.1f %14.1f\n", n, at("firstLoad" + arg) / 1e6,
                        at("keystrokeHit" + arg) / 1e3, at("keystrokeMiss" + arg) / 1e3, at("pickList" + arg) / 1e6,
                        at("wholeFile" + arg) / 1e6, at("letterWhilePreparing" + arg) / 1e6, indexBytesPerPerson(n));
        }
    }

private:
    static double scale(benchmark::TimeUnit unit) {
        switch (unit) {
        case benchmark::kSecond: return 1e9;
        case benchmark::kMillisecond: return 1e6;
        case benchmark::kMicrosecond: return 1e3;
        default: return 1;
        }
    }
    double at(const std::string& name) const {
        if (const auto median = medians_.find(name); median != medians_.end()) return median->second;
        const auto found = nanoseconds_.find(name);
        return found == nanoseconds_.end() ? 0 : found->second;
    }
    std::map<std::string, double> nanoseconds_, medians_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    registerAll();
    IndexReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    setDataFolder("");
    std::error_code error;
    std::filesystem::remove_all(scratchRoot(), error);
    return 0;
}
