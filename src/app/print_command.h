#pragma once
// The print command of the main window ("Print", menu item 2004, and the print
// button 3011 of the tool strip) and its dialog "Print pagina" (template 1007):
// a list of the print queues, "Print", "Instellen" (the queue's job properties),
// "Annuleren" and the toggle "Kleuren Afdruk".
#include <memory>

#include "state/app_state.h"
#include "runtime/print_spooler.h"
#include "runtime/templates.h"
#include "runtime/window.h"
#include "runtime/print_backend.h"

namespace velmaroon {

// The program's printing, which the main window owns: its spooler on the system's
// print queues and "PDF-bestand", and the back end it is set up on.
class Printing {
public:
    Printing() = default;
    Printing(const Printing&) = delete;
    Printing& operator=(const Printing&) = delete;
    ~Printing() { release(); }

    PrintSpooler& spooler() { return spooler_; }
    // The spooler takes the default queue of the back end, the toolkit's printing
    // unless another is given (tests give a scripted one); false when it was set up
    // already. Without a queue printing does nothing. release lets the queues go.
    bool setUp(std::unique_ptr<PrintBackend> backend = nullptr);
    void release();
    // Start-up leaves the set-up to the first print: listing the system's queues
    // can take long, or wait on a print server that does not answer, and must not
    // delay the first window. beforePrint then sets the spooler up, on backend or
    // (nullptr) the toolkit's printing; release cancels that.
    void setUpOnFirstUse(PrintBackend* backend);
    void beforePrint();

private:
    PrintSpooler spooler_;
    std::unique_ptr<PrintBackend> backend_;
    bool firstUsePending_ = false;
    PrintBackend* firstUseBackend_ = nullptr;  // nullptr: the toolkit's printing
};

// Template 1007, for the program's table of window templates.
extern const WindowTemplate printDialogWindow;

// Moves window d so that it is centred on window on: x = on's x + on's width / 2 -
// d's width / 2, y likewise with the heights, each halving truncating and each
// result at least 0.
void centreOnWindow(const WindowDescriptor& d, const WindowDescriptor& on);

// Loads the print dialog with owner as its owner, runs it modally and destroys it:
// 0 when the user pressed "Print", 1 for "Annuleren" and when the dialog could not
// be loaded. The queue the user selects becomes current at once.
int runPrintDialog(std::int16_t& colourMode, PrintSpooler& spooler, const WindowDescriptor& owner);

// The print dialog's descriptor (its window is 0 while it is not loaded).
WindowDescriptor printDialogDescriptor();  // the running one; window 0 while none runs

// The print command: the dialog, then the current view on a page of the chosen
// queue with the main window's title above it. True when a page was sent.
bool printCurrentView(AppState& state, PrintSpooler& spooler, const WindowDescriptor& mainWindow);

// The main window's tool strip, whose width is the left offset of the drawing area.
inline constexpr int toolStripId = 3001;

}  // namespace velmaroon
