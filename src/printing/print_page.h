#pragma once
// Printing the current view on one page: the print dialog picks the queue and the
// colour, then the view is drawn through the view dispatcher on a printer page,
// with a drawing context of its own: the page's mapping, the colour chosen in the
// dialog, printing set. The screen's drawing and the options are not touched.
#include <cstdint>
#include <functional>

#include "analysis/views.h"
#include "runtime/print_spooler.h"
#include "base/strings.h"

namespace velmaroon {

// What printing needs from the main window.
struct PrintHost {
    // Loads the print dialog with the main window as owner, runs it modally and
    // destroys it: 0 for "Print", 1 for "Annuleren". The dialog sets colourMode,
    // the colour mode of the page.
    std::function<int(std::int16_t& colourMode)> runPrintDialog;
    // The main window's title text.
    std::function<String()> windowTitle;
};

// Runs the print dialog, starting from colourMode (the option), and prints the
// view of views (through the view dispatcher) with the title line above it on the
// chosen queue; a view whose own heading begins with the title (a return chart's
// report, wheel, Aspecten, Midpunten, Harmonischen) gets no title line. Returns true when a page was sent to the queue; false when the
// user cancelled, the dialog did not run, or the document failed.
bool printPage(PrintSpooler& spooler, const PrintHost& host, const ViewsInput& views, std::int16_t colourMode);

}  // namespace velmaroon
