// The name list of the person dialog ("Naam") on velto.bse files of 100 000 and
// 1 000 000 persons, on the offscreen platform, the window drawn each time:
//   firstOpen   the list opened after the file changed: the file read and indexed,
//               the names sorted and folded, the window made, filled and drawn;
//   open        the list opened again, the file unchanged;
//   prepared    the list opened after the file changed, once the person dialog
//               has made the sorted names ready in its thread (not timed), as
//               when "Naam" is pressed some 0.3 s after the dialog opened;
//   afterSave   the list opened right after a person was saved (one line appended
//               to the file by this program, not timed): the kept names take the
//               new one, nothing is read or sorted again;
//   keystroke   one filter typed into the open list's search field: the names
//               searched, the list shown anew and drawn ("p" keeps every name,
//               "9" about half, "12345" eleven, "jan dijk" none);
//   nameField   for comparison, the look-up of the first keystroke in the person
//               dialog's name field after the file changed (read and indexed).
// The memory the list costs is measured first, in a process that has read no file
// yet: what the resident size grew by from before the first look-up to the list
// on screen, per person; and the peak of the resident size, which the reading of
// the file raises for a moment.
//
// Goals at a million: the list open and a keystroke under 50 ms, the list costing
// at most 100 bytes a person.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>

#include <fcntl.h>
#include <sys/stat.h>

#include "app/dialog_centring.h"
#include "app/main_window.h"
#include "app/name_list.h"
#include "state/app_state.h"
#include "data/birth_file.h"
#include "data/data_folder.h"
#include "data/data_lines.h"
#include "data/line_index.h"
#include "platform/qt_platform.h"
#include "runtime/controls.h"
#include "runtime/window.h"
#include "runtime/windows.h"
#include "base/strings.h"
#include "engine/chart_record.h"
#include "runtime/platform_interface.h"

namespace {

using namespace velmaroon;

constexpr long sizes[] = {100'000, 1'000'000};
const char* const filters[] = {"p", "9", "12345", "jan dijk"};

std::filesystem::path scratchRoot() {
    static const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("velmaroon_name_list_bench_" + std::to_string(::getpid()));
    return root;
}

void setTime(const std::string& path, long nanosecondsBack) {
    timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    const timespec t = {now.tv_sec - 3600 - nanosecondsBack / 1'000'000'000, nanosecondsBack % 1'000'000'000};
    const timespec times[2] = {t, t};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// The folder holding a velto.bse of `persons` lines, written on first use, made
// the data folder.
std::string folderWith(long persons) {
    const std::filesystem::path folder = scratchRoot() / std::to_string(persons);
    const std::string file = (folder / birthFileName).string();
    if (!std::filesystem::exists(file)) {
        std::filesystem::create_directories(folder);
        std::FILE* out = std::fopen(file.c_str(), "wb");
        for (long n = 0; n < persons; ++n)
            std::fprintf(out, "Persoon %ld van Dijk*%ld,%ld,%ld*%ld*Utrecht*3125,-307*-60*%c\n", n, 1 + n % 28,
                         1 + n % 12, 1900 + n % 120, n % 1440, n % 2 ? 'V' : 'M');
        std::fclose(out);
        setTime(file, 0);
    }
    setDataFolder(folder.string());
    return file;
}

long statusKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field) + 1);
    return 0;
}

// Runs `whileOpen` each time the name list starts its loop, then closes it.
void onNameList(std::function<void()> whileOpen) {
    setModalObserver([whileOpen = std::move(whileOpen)](WindowDescriptor& d) {
        if (d.id != nameListTemplate) return;
        processPendingEvents();  // shown and drawn
        if (whileOpen) whileOpen();
        closeWindow(d, cancelledResult);
    });
}

void memory(benchmark::State& state) {
    const std::string file = folderWith(state.range(0));
    const long before = statusKilobytes("VmRSS:"), peakBefore = statusKilobytes("VmHWM:");
    long open = 0;
    onNameList([&] { open = statusKilobytes("VmRSS:"); });
    for (auto _ : state) runNameList(mainWindowDescriptor());
    state.counters["bytes_per_person"] =
        1024.0 * static_cast<double>(open - before) / static_cast<double>(state.range(0));
    state.counters["peak_bytes_per_person"] =
        1024.0 * static_cast<double>(statusKilobytes("VmHWM:") - std::max(before, peakBefore)) /
        static_cast<double>(state.range(0));
}

void firstOpen(benchmark::State& state) {
    const std::string file = folderWith(state.range(0));
    onNameList(nullptr);
    long step = 0;
    for (auto _ : state) {
        setTime(file, ++step);  // another stamp: the list reads the file again
        runNameList(mainWindowDescriptor());
    }
}

void prepared(benchmark::State& state) {
    const std::string file = folderWith(state.range(0));
    onNameList(nullptr);
    long step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        setTime(file, ++step);
        prepareNameTable(file);
        state.ResumeTiming();
        runNameList(mainWindowDescriptor());
    }
}

void open(benchmark::State& state) {
    folderWith(state.range(0));
    onNameList(nullptr);
    runNameList(mainWindowDescriptor());
    for (auto _ : state) runNameList(mainWindowDescriptor());
}

void afterSave(benchmark::State& state) {
    const std::string file = folderWith(state.range(0));
    onNameList(nullptr);
    runNameList(mainWindowDescriptor());
    long saved = 0;
    double saveSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string line = "Nieuw " + std::to_string(++saved) + "*1,1,1950*720*Ede*3122,-340*-60*V";
        const auto start = std::chrono::steady_clock::now();
        if (appendDataLine(file, line) != 0) state.SkipWithError("the line could not be appended");
        saveSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.ResumeTiming();
        runNameList(mainWindowDescriptor());
    }
    // What the append itself took, the names put into the kept table included.
    state.counters["save_ms"] = 1e3 * saveSeconds / static_cast<double>(saved);
}

void keystroke(benchmark::State& state) {
    folderWith(state.range(0));
    const String filter(filters[state.range(1)]);
    int shown = 0;
    onNameList([&] {
        const WindowDescriptor field = findChild(nameListWindow(), name_list::searchField, "");
        const WindowDescriptor list = findChild(nameListWindow(), name_list::list, "");
        for (auto _ : state) {
            setTextProperty(field, filter);
            processPendingEvents();
            state.PauseTiming();
            shown = static_cast<int>(getProperty(list, property::itemCount));
            setTextProperty(field, String(""));
            processPendingEvents();
            state.ResumeTiming();
        }
    });
    runNameList(mainWindowDescriptor());
    state.counters["names_shown"] = shown;
}

void nameField(benchmark::State& state) {
    const std::string file = folderWith(state.range(0));
    ChartRecord chart;
    long step = 0;
    for (auto _ : state) {
        setTime(file, ++step);
        benchmark::DoNotOptimize(findBirthEntry(String("persoon 12"), chart));
    }
}

void registerAll() {
    benchmark::RegisterBenchmark("memory", memory)->Arg(1'000'000)->Iterations(1)->Unit(benchmark::kMillisecond);
    for (long n : sizes) {
        benchmark::RegisterBenchmark("firstOpen", firstOpen)->Arg(n)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("prepared", prepared)->Arg(n)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("open", open)->Arg(n)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("afterSave", afterSave)->Arg(n)->Unit(benchmark::kMillisecond);
        for (long f = 0; f < static_cast<long>(std::size(filters)); ++f)
            benchmark::RegisterBenchmark("keystroke", keystroke)->Args({n, f})->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("nameField", nameField)->Arg(n)->Unit(benchmark::kMillisecond);
    }
}

// Prints the usual table, then one line per file size.
class NameListReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration) continue;
            milliseconds_[run.benchmark_name()] = run.GetAdjustedRealTime() * scale(run.time_unit);
            for (const auto& [name, counter] : run.counters) counters_[name] = counter.value;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nthe list at a million persons: %.0f bytes a person on screen, peak %.0f bytes a person\n",
                    counters_["bytes_per_person"], counters_["peak_bytes_per_person"]);
        std::printf("%10s %14s %11s %9s %15s", "persons", "first open ms", "prepared ms", "open ms", "after save ms");
        for (const char* f : filters) std::printf(" %12s", ("\"" + std::string(f) + "\" ms").c_str());
        std::printf(" %15s\n", "name field ms");
        for (long n : sizes) {
            const std::string arg = "/" + std::to_string(n);
            std::printf("%10ld %14.1f %11.1f %9.1f %15.1f", n, at("firstOpen" + arg), at("prepared" + arg),
                        at("open" + arg), at("afterSave" + arg));
            for (std::size_t f = 0; f < std::size(filters); ++f)
                std::printf(" %12.1f", at("keystroke" + arg + "/" + std::to_string(f)));
            std::printf(" %15.1f\n", at("nameField" + arg));
        }
    }

private:
    static double scale(benchmark::TimeUnit unit) {
        switch (unit) {
        case benchmark::kSecond: return 1e3;
        case benchmark::kMillisecond: return 1;
        case benchmark::kMicrosecond: return 1e-3;
        default: return 1e-6;
        }
    }
    double at(const std::string& name) const {
        const auto found = milliseconds_.find(name);
        return found == milliseconds_.end() ? 0 : found->second;
    }
    std::map<std::string, double> milliseconds_;
    std::map<std::string, double> counters_;
};

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("QT_LOGGING_RULES", "default.warning=false", 0);  // "This plugin does not support raise()"
    benchmark::Initialize(&argc, argv);
    std::unique_ptr<Platform> platform = createQtPlatform();
    startApplication(*platform);
    setNames("velto", "Velmaroon");
    AppState state;
    initialiseState(state);
    auto window = std::make_unique<MainWindow>(state);
    if (!window->load()) return 1;
    registerAll();
    NameListReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    window.reset();
    setDataFolder("");
    std::error_code error;
    std::filesystem::remove_all(scratchRoot(), error);
    return 0;
}
