#pragma once
// Where the program's dialogs appear: centred over the main window.
#include "runtime/window.h"

namespace velmaroon {

// The descriptor of the main window, the owner of every dialog; the desktop's
// while there is no main window (a dialog run on its own).
WindowDescriptor mainWindowDescriptor();

// Moves a loaded window so that its centre lies over the main window's centre
// (the desktop's when there is none): x = main x + main width / 2 - own width / 2,
// y likewise with the heights, each halving truncating and each result at least 0
// (pixels, from the lower left). A main window at 100, 50 of 800 x 600 puts a
// dialog of 300 x 200 at 350, 250.
void centreOverMainWindow(const WindowDescriptor& window);

}  // namespace velmaroon
