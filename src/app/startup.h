#pragma once
// The program from start to end: window system, help, printer, defaults, the
// stored settings and the map, then the main window until it is closed (its close
// box) or "Exit" quits; then the settings are written back, the printer and help
// let go and the window system ended.
#include <string>
#include <vector>

#include "base/strings.h"

namespace velmaroon {

class Platform;
class PrintBackend;

// Where the program runs. The program itself passes nothing; tests give their own
// platform, data folder and print back end.
struct StartOptions {
    Platform* platform = nullptr;          // nullptr: the Qt platform
    std::string dataFolder;                // empty: the standard location, ~/.local/share/Velmaroon
    PrintBackend* printBackend = nullptr;  // nullptr: the system's print queues
};

// Runs the program; the arguments are kept and otherwise ignored. Answers the exit
// code (0).
int runProgram(const std::vector<String>& arguments, const StartOptions& options = {});

}  // namespace velmaroon
