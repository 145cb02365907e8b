#pragma once
// Printing the current view on one page: the print dialog picks the queue and the
// colour, then the view is drawn through the view dispatcher on a printer page,
// with a drawing context of its own: the page's mapping, the colour chosen in the
// dialog, printing set. The screen's drawing and the options are not touched.
#include <cstdint>
#include <functional>

#include "analysis/views.h"
#include "graphics/draw_surface.h"
#include "runtime/print_spooler.h"
#include "base/strings.h"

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
    // destroys it: 0 for "Print", 1 for "Annuleren". The dialog sets colourMode,
    // the colour mode of the page.
    std::function<int(std::int16_t& colourMode)> runPrintDialog;
    // The main window's title text.
    std::function<String()> windowTitle;
};

// The page mapping of a printable area of width x height device pixels: the scale
// that fits a 750 x 620 area, with the 720 x 600 page centred and each margin at
// least 1; the tool strip offset is 0. 2400 x 3300 gives scale 32, originX 48,
// originY 690.
void setPageMapping(PageMapping& page, int width, int height);
// The screen mapping of a main window of width x height with its tool strip: the
// scale that fits 720 x 600, the page centred, margins at least 0. 1440 x 600
// (twice as wide as high) gives scale 10, originX 360, originY 0.
void setScreenMapping(PageMapping& page, const ScreenGeometry& screen);

// Runs the print dialog, starting from colourMode (the option), and prints the
// view of views (through the view dispatcher) with the title line above it on the
// chosen queue; a view whose own heading begins with the title (a return chart's
// report, wheel, Aspecten, Midpunten, Harmonischen) gets no title line. Returns true when a page was sent to the queue; false when the
// user cancelled, the dialog did not run, or the document failed.
bool printPage(PrintSpooler& spooler, const PrintHost& host, const ViewsInput& views, std::int16_t colourMode);

}  // namespace velmaroon
