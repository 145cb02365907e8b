#pragma once
// What the print dialog "Print pagina" does when it is loaded and when its
// controls report something: the queue list 3081, the buttons "Print" (3023),
// "Instellen" (3082) and "Annuleren" (3083) and the toggle "Kleuren Afdruk" (3084).
// The window procedure of the dialog calls these with its controls.
#include <cstdint>

#include "runtime/print_spooler.h"
#include "runtime/print_backend.h"

namespace velmaroon {

inline constexpr int printDialogTemplate = 1007;
inline constexpr int printQueueListId = 3081;
inline constexpr int printButtonId = 3023;
inline constexpr int printSetUpButtonId = 3082;
inline constexpr int printCancelButtonId = 3083;
inline constexpr int printColourToggleId = 3084;

// The dialog's controls as its handlers use them.
class PrintDialogControls {
public:
    virtual ~PrintDialogControls() = default;
    virtual PrintQueueList& queueList() = 0;
    virtual void enableColourToggle(bool enabled) = 0;
    virtual void checkColourToggle(bool on) = 0;
    // Ends the dialog's modal loop with the result (0 "Print", 1 "Annuleren").
    virtual void close(int result) = 0;
};

// A queue prints colour when its printer has more than 2 physical colours.
bool currentQueuePrintsColour(const PrintSpooler& spooler);

// The handlers work on the colour mode of the page to be printed (colourMode),
// not on the option.
// After loading (the dialog is already centred on the main window): colourMode
// becomes 1 for a colour queue and 0 otherwise, the toggle is enabled for a colour
// queue and switched to match, and the queue list is filled.
void printDialogLoaded(std::int16_t& colourMode, PrintSpooler& spooler, PrintDialogControls& controls);
// The list reported a selection, a loss of focus or Enter: the selected queue
// becomes current; the toggle is enabled for a colour queue and switched to match
// colourMode, which itself stays as it is.
void printDialogQueueChosen(std::int16_t& colourMode, PrintSpooler& spooler, PrintDialogControls& controls);
// "Kleuren Afdruk" clicked: colourMode flips and the toggle follows.
void printDialogColourClicked(std::int16_t& colourMode, PrintDialogControls& controls);
// "Instellen": the job properties of the selected queue.
void printDialogSetUpClicked(PrintSpooler& spooler);
// "Print": the selected queue becomes current (when it can), the dialog closes with 0.
void printDialogPrintClicked(PrintSpooler& spooler, PrintDialogControls& controls);
// "Annuleren": the dialog closes with 1.
void printDialogCancelClicked(PrintDialogControls& controls);

// The print dialog while it is shown: the colour mode of the page to be printed,
// the spooler and the dialog's controls, on which the handlers above work when
// the window procedure passes on what the controls report.
class PrintDialog {
public:
    PrintDialog(std::int16_t& colourMode, PrintSpooler& spooler, PrintDialogControls& controls)
        : colourMode_(colourMode), spooler_(spooler), controls_(controls) {}
    void loaded() { printDialogLoaded(colourMode_, spooler_, controls_); }
    void queueChosen() { printDialogQueueChosen(colourMode_, spooler_, controls_); }
    void colourClicked() { printDialogColourClicked(colourMode_, controls_); }
    void setUpClicked() { printDialogSetUpClicked(spooler_); }
    void printClicked() { printDialogPrintClicked(spooler_, controls_); }
    void cancelClicked() { printDialogCancelClicked(controls_); }

private:
    std::int16_t& colourMode_;
    PrintSpooler& spooler_;
    PrintDialogControls& controls_;
};

}  // namespace velmaroon
