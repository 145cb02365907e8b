#pragma once
// Where the program's dialogs appear: centred over the main window.
#include "runtime/window.h"

namespace velmaroon {

// The main window's descriptor; the desktop's while there is no main window.
WindowDescriptor mainWindowDescriptor();

// Moves a loaded window so that its centre lies over the main window's centre:
// x = main x + main width / 2 - own width / 2, y likewise with the heights, each
// halving truncating and each result at least 0 (pixels, from the lower left).
// With no main window the desktop stands in for it.
void centreOverMainWindow(const WindowDescriptor& window);

}  // namespace velmaroon
