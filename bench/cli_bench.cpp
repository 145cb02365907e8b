// Batch throughput of velmaroon-cli chart as a whole process: 10 000 and 100 000
// lines of birth data (dates 1600 to 2400, every house system, both zodiacs) from
// a file, the answers to /dev/null. Printed are the median of the runs in charts
// per second and the largest peak memory of each size: the same peak for ten
// times the lines is flat memory. Goal: at least 80 000 charts a second.
//
//   build/bench/bench_cli_bench [runs [another velmaroon-cli to measure]]
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Handed to posix_spawn so that the measured process runs with the environment of this one.
extern char** environ;

namespace {

#ifdef VELMAROON_CLI
std::string cli = VELMAROON_CLI;
#else
// Without a path from the build, the program to measure must come as the second argument; left
// empty, main stops with "not found".
std::string cli;
#endif

// The generator restarts from the same seed on each call, so the small file holds the same lines
// as the beginning of the large one and the two sizes differ in length only.
void writeLines(const std::string& path, int count) {
    std::ofstream out(path);
    std::uint64_t r = 88172645463325252ULL;
    const auto next = [&](int n) {
        // A xorshift step: a state of zero would stay zero for ever, so the seed must not be zero.
        r ^= r << 13, r ^= r >> 7, r ^= r << 17;
        return static_cast<int>(r % static_cast<std::uint64_t>(n));
    };
    for (int k = 0; k < count; ++k)
        out << "{\"day\":" << 1 + next(28) << ",\"month\":" << 1 + next(12) << ",\"year\":" << 1600 + next(801)
            << ",\"localTime\":" << next(1440) << ",\"latitude\":" << next(10799) - 5399
            << ",\"longitude\":" << next(21601) - 10800 << ",\"zoneOffset\":" << 15 * (next(105) - 56)
            << ",\"houseSystem\":" << (next(9) | (next(2) << 8)) << "}\n";
}

// A negative time marks a run that failed; main takes only a time above zero as a result.
struct Run {
    double seconds = -1;
    long peakKiB = 0;
};

Run runOnce(const std::string& input) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // The argument vector wants writable char pointers, hence named strings, which must outlive
    // the spawn call.
    std::string arg0 = cli, arg1 = "chart";
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, cli.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    Run run;
    if (failed) return run;
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this one child, so the peak of an earlier, larger run cannot leak
    // into a later one. A child killed by a signal or ending with a nonzero status leaves the time
    // at -1.
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakKiB = usage.ru_maxrss;
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    // Text that is no number reads as 0 and is raised to one run.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    if (argc > 2) cli = argv[2];
    if (cli.empty() || !std::filesystem::exists(cli)) {
        std::printf("velmaroon-cli not found\n");
        return 1;
    }
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("velmaroon-cli-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    bool ok = true;
    std::printf("velmaroon-cli chart, lines from a file, answers to /dev/null; median of %d runs after one more:\n",
                runs);
    for (int lines : {10000, 100000}) {
        const std::string input = (folder / (std::to_string(lines) + ".jsonl")).string();
        writeLines(input, lines);
        std::vector<double> rates;
        long peak = 0;
        // Run -1 warms up the caches and is not counted.
        for (int k = -1; k < runs && ok; ++k) {
            const Run run = runOnce(input);
            ok = run.seconds > 0;
            if (k < 0 || !ok) continue;
            rates.push_back(lines / run.seconds);
            peak = std::max(peak, run.peakKiB);
        }
        if (!ok) break;
        std::sort(rates.begin(), rates.end());
        // With 5 runs this is index 2, the middle one; with 4 it is also index 2, the higher of
        // the two middle rates.
        std::printf("  %6d lines: %7.0f charts a second, peak memory %ld KiB\n", lines, rates[rates.size() / 2], peak);
    }
    std::filesystem::remove_all(folder);
    if (!ok) std::printf("velmaroon-cli chart did not end well\n");
    else std::printf("goal: at least 80000 charts a second over 100000 lines, the same peak memory for both\n");
    return ok ? 0 : 1;
}
