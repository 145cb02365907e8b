#pragma once
// The program from start to end: window system, the data folder (a second session
// on it is told and may stop there; the running one's window comes forward), help,
// printer, defaults, the stored settings and the map, then the main window until
// it is closed (its close box), "Exit" quits, or the system ends the session
// (SIGTERM, SIGHUP); then the settings are written back (only the options this
// session changed), the printer and help let go and the window system ended. The
// desktop's session manager asking to save at a logout saves the settings too.
#include <functional>
#include <string>
#include <vector>

#include "base/strings.h"

namespace velmaroon {

class Platform;
class PrintBackend;
struct AppState;

// Where the program runs. The program itself passes nothing; tests give their own
// platform, data folder and print back end.
struct StartOptions {
    Platform* platform = nullptr;          // nullptr: the Qt platform
    std::string dataFolder;                // empty: the standard location, ~/.local/share/Velmaroon
    PrintBackend* printBackend = nullptr;  // nullptr: the system's print queues
    // Answers the question of a start that finds another session on the data
    // folder (given the question's text): true to open beside it. nullptr: the
    // user is asked.
    std::function<bool(const std::string& question)> goOnBesideOtherSession;
    // The program state the run works on, reset to the defaults at the start and
    // left as the end leaves it (for tests). nullptr: one of the run's own.
    AppState* state = nullptr;
};

// Runs the program; the arguments are kept and otherwise ignored. Answers the exit
// code (0).
int runProgram(const std::vector<String>& arguments, const StartOptions& options = {});

}  // namespace velmaroon
