#pragma once
// Printing the current view on one page: the print dialog picks the queue and the
// colour, then the view is drawn through the view dispatcher on a printer page,
// with the page's mapping in AppState in place of the screen's, and everything is
// put back afterwards. Every failure is silent.
#include <functional>

#include "app/state/app_state.h"
#include "runtime/print_spooler.h"

namespace velmaroon {

// The main window's size in device units and the width of its tool strip.
struct ScreenGeometry {
    int width = 0;
    int height = 0;
    int toolbarWidth = 0;
};

// What printing needs from the main window.
struct PrintHost {
    // Loads the print dialog with the main window as owner, runs it modally and
    // destroys it: 0 for "Print", 1 for "Annuleren".
    std::function<int()> runPrintDialog;
    // The main window's title text.
    std::function<String()> windowTitle;
    std::function<ScreenGeometry()> screenGeometry;
};

// The page mapping of a printable area of width x height device pixels: the scale
// that fits a 750 x 620 area, with the 720 x 600 page centred and each margin at
// least 1; the tool strip offset is 0. 2400 x 3300 gives scale 32, originX 48,
// originY 690.
void setPageMapping(AppState& state, int width, int height);
// The screen mapping of a main window of width x height with its tool strip: the
// scale that fits 720 x 600, the page centred, margins at least 0. 1440 x 600
// (twice as wide as high) gives scale 10, originX 360, originY 0.
void setScreenMapping(AppState& state, const ScreenGeometry& screen);

// Runs the print dialog and prints the current view (through the view dispatcher)
// with the title line above it on the chosen queue. Returns true when a page was sent to the queue; false when
// the user cancelled, the dialog did not run, or the document failed. colourMode,
// drawSurface and the screen mapping are as before afterwards.
bool printPage(AppState& state, PrintSpooler& spooler, const PrintHost& host);

}  // namespace velmaroon
