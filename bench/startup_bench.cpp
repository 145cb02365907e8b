// Start-up as the user feels it: the time from launching the program to its first
// painted main window, against the same for the smallest program with a window of
// the toolkit, all as whole processes (bench/startup/). The smallest program runs
// three times: with a window of the program's size (three quarters of the screen),
// with one of 640 x 480, and with the program's size and a menu bar of five titles,
// which shows what any window with text costs before the program's own work
// begins (the toolkit's font set-up). The four are started in turn, each on a fresh empty
// data folder and home, after one warm-up run of each; printed are the median of
// each and the medians of the ratios pair by pair, which hold when the machine's
// speed drifts.
//
// Runs on the display of the environment; without one (DISPLAY and
// WAYLAND_DISPLAY unset) on the toolkit's offscreen platform.
//
//   build/bench/bench_startup_bench [rounds]
//
// Goal: the program's first window within 1.3 times the smallest program's.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

#ifdef FIRST_PAINT_DIR
const std::string programDir = FIRST_PAINT_DIR;
#else
const std::string programDir;
#endif

// Milliseconds from the launch of program (with one argument) to its end; a
// negative value when it could not be started or did not end well.
double runOnce(const std::string& program, const std::string& argument, const std::string& home) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("HOME=", 0) == 0 || entry.rfind("XDG_", 0) == 0) continue;
        env.push_back(entry);
    }
    env.push_back("HOME=" + home);
    env.push_back("XDG_RUNTIME_DIR=" + home);
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        env.push_back("QT_QPA_PLATFORM=offscreen");
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string arg0 = program, arg1 = argument;
    char* argv[] = {arg0.data(), arg1.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double, std::milli>(end - start).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    const int pairs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const std::string program = programDir + "/first_paint_velmaroon";
    const std::string minimal = programDir + "/first_paint_minimal";
    if (programDir.empty() || !std::filesystem::exists(program) || !std::filesystem::exists(minimal)) {
        std::printf("start-up: not measured, this build has no program (VELMAROON_GUI is off)\n");
        return 0;
    }
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("velmaroon-startup-" + std::to_string(getpid()));
    std::vector<double> programTimes, sameSizeTimes, smallTimes, menuTimes, sameSizeRatios, smallRatios, menuRatios;
    bool ok = true;
    for (int k = -1; k < pairs && ok; ++k) {  // k = -1: the warm-up round
        const std::filesystem::path home = scratch / std::to_string(k + 1);
        std::filesystem::create_directories(home);
        const double a = runOnce(program, (home / "data").string(), home.string());
        const double b = runOnce(minimal, "program-size", home.string());
        const double c = runOnce(minimal, "", home.string());
        const double d = runOnce(minimal, "program-size-menu", home.string());
        ok = a > 0 && b > 0 && c > 0 && d > 0;
        if (k < 0 || !ok) continue;
        programTimes.push_back(a);
        sameSizeTimes.push_back(b);
        smallTimes.push_back(c);
        menuTimes.push_back(d);
        sameSizeRatios.push_back(a / b);
        smallRatios.push_back(a / c);
        menuRatios.push_back(a / d);
    }
    std::filesystem::remove_all(scratch);
    if (!ok) {
        std::printf("start-up: a program did not start or did not end by itself\n");
        return 1;
    }
    std::printf("first painted window, %d rounds in turn on the %s platform, medians:\n", pairs,
                std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") ? "display's" : "offscreen");
    std::printf("  the program                              %7.1f ms\n", median(programTimes));
    std::printf("  smallest toolkit window, program's size  %7.1f ms, ratio %.2f pair by pair\n", median(sameSizeTimes),
                median(sameSizeRatios));
    std::printf("  smallest toolkit window, 640 x 480       %7.1f ms, ratio %.2f pair by pair\n", median(smallTimes),
                median(smallRatios));
    std::printf("  the same with a menu bar, program's size  %7.1f ms, ratio %.2f pair by pair\n", median(menuTimes),
                median(menuRatios));
    std::printf("goal: a ratio of at most 1.3\n");
    return 0;
}
