// Times what the user sees, from outside the program, on an X server (Xvfb):
// every change of the screen's pixels comes as a damage report of the root
// window, and the clock stops at the last report before the screen stays still.
//
//   damage_clock start QUIET_MS PROGRAM [ARGS...]
//       starts the program and prints the milliseconds from its start to the
//       first damage report and to the last one before QUIET_MS without any, and
//       the program's resident size then (kB); then ends the program.
//   damage_clock keys QUIET_MS KEY...
//       waits until the screen is still for QUIET_MS, then for each key (an X
//       key name such as "p", or "ctrl+n") presses it on the X server and prints
//       the milliseconds from the key to the last damage before QUIET_MS without
//       any, and the number of reports, before the next key.
//
// Run it pinned with the program (taskset) and repeat it: one run is one sample.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <poll.h>

// The XTest call that presses and releases keys as the server's own keyboard
// would (libXtst.so.6; its header comes with libxtst-dev, which is not needed
// for this one function).
extern "C" int XTestFakeKeyEvent(Display* display, unsigned int keycode, Bool isPress, unsigned long delay);

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

struct Watcher {
    Display* display = nullptr;
    int eventBase = 0;
    bool open() {
        display = XOpenDisplay(nullptr);
        if (!display) return false;
        int errorBase = 0;
        if (!XDamageQueryExtension(display, &eventBase, &errorBase)) return false;
        XDamageCreate(display, DefaultRootWindow(display), XDamageReportRawRectangles);
        XSync(display, False);
        return true;
    }
    // Waits for damage reports until none came for quietMs (or untilMs passed);
    // returns the time of the first and last report and their number.
    struct Seen {
        Clock::time_point first, last;
        int reports = 0;
    };
    Seen collect(int quietMs, int untilMs = 30000) {
        Seen seen;
        const Clock::time_point start = Clock::now();
        for (;;) {
            while (XPending(display) > 0) {
                XEvent e;
                XNextEvent(display, &e);
                if (e.type == eventBase + XDamageNotify) {
                    const Clock::time_point now = Clock::now();
                    if (seen.reports++ == 0) seen.first = now;
                    seen.last = now;
                }
            }
            const Clock::time_point now = Clock::now();
            const Clock::time_point since = seen.reports > 0 ? seen.last : start;
            const double left = quietMs - msSince(since, now);
            if (left <= 0 && (seen.reports > 0 || msSince(start, now) >= untilMs)) return seen;
            if (msSince(start, now) >= untilMs) return seen;
            pollfd p{ConnectionNumber(display), POLLIN, 0};
            ::poll(&p, 1, left > 0 ? int(left) + 1 : 10);
        }
    }
};

long residentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

int start(Watcher& damage, int quietMs, char** program) {
    damage.collect(quietMs, quietMs);  // what was still being drawn
    const Clock::time_point begin = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(program[0], program);
        _exit(127);
    }
    const Watcher::Seen seen = damage.collect(quietMs);
    if (seen.reports == 0) {
        std::fprintf(stderr, "damage_clock: no damage within 30 s\n");
        kill(child, SIGKILL);
        return 1;
    }
    std::printf("first %.1f ms  last %.1f ms  reports %d  resident %ld kB\n", msSince(begin, seen.first),
                msSince(begin, seen.last), seen.reports, residentKb(child));
    std::fflush(stdout);
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    return 0;
}

// "ctrl+n": the modifiers' key codes and the key's, pressed in order and released
// in reverse.
std::vector<unsigned int> keyCodes(Display* display, const std::string& name) {
    std::vector<unsigned int> codes;
    std::size_t from = 0;
    for (;;) {
        const std::size_t plus = name.find('+', from);
        std::string part = name.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
        if (part == "ctrl") part = "Control_L";
        else if (part == "shift") part = "Shift_L";
        else if (part == "alt") part = "Alt_L";
        const KeySym sym = XStringToKeysym(part.c_str());
        if (sym == NoSymbol) return {};
        codes.push_back(XKeysymToKeycode(display, sym));
        if (plus == std::string::npos) return codes;
        from = plus + 1;
    }
}

int keys(Watcher& damage, int quietMs, int count, char** names) {
    damage.collect(quietMs, quietMs);
    for (int k = 0; k < count; ++k) {
        const std::vector<unsigned int> codes = keyCodes(damage.display, names[k]);
        if (codes.empty()) {
            std::fprintf(stderr, "damage_clock: unknown key %s\n", names[k]);
            return 1;
        }
        const Clock::time_point pressed = Clock::now();
        for (unsigned int code : codes) XTestFakeKeyEvent(damage.display, code, True, 0);
        for (auto it = codes.rbegin(); it != codes.rend(); ++it) XTestFakeKeyEvent(damage.display, *it, False, 0);
        XFlush(damage.display);
        const Watcher::Seen seen = damage.collect(quietMs, 10000);
        std::printf("%s: last %.1f ms  first %.1f ms  reports %d\n", names[k],
                    seen.reports ? msSince(pressed, seen.last) : -1.0,
                    seen.reports ? msSince(pressed, seen.first) : -1.0, seen.reports);
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || (std::strcmp(argv[1], "start") != 0 && std::strcmp(argv[1], "keys") != 0)) {
        std::fprintf(stderr,
                     "usage: damage_clock start QUIET_MS PROGRAM [ARGS...]\n"
                     "       damage_clock keys QUIET_MS KEY...\n");
        return 2;
    }
    Watcher damage;
    if (!damage.open()) {
        std::fprintf(stderr, "damage_clock: no X display with the damage extension\n");
        return 1;
    }
    const int quietMs = std::atoi(argv[2]);
    if (std::strcmp(argv[1], "start") == 0) return start(damage, quietMs, argv + 3);
    return keys(damage, quietMs, argc - 3, argv + 3);
}
