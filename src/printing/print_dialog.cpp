#include "printing/print_dialog.h"

namespace velmaroon {

bool currentQueuePrintsColour(const PrintSpooler& spooler) { return spooler.capability(capsPhysColours) > 2; }

void printDialogLoaded(std::int16_t& colourMode, PrintSpooler& spooler, PrintDialogControls& controls) {
    const bool colour = currentQueuePrintsColour(spooler);
    colourMode = colour ? 1 : 0;
    controls.enableColourToggle(colour);
    controls.checkColourToggle(colourMode == 1);
    spooler.attachQueueList(controls.queueList());
}

void printDialogQueueChosen(std::int16_t& colourMode, PrintSpooler& spooler, PrintDialogControls& controls) {
    spooler.commitSelection();
    controls.enableColourToggle(currentQueuePrintsColour(spooler));
    controls.checkColourToggle(colourMode == 1);
}

void printDialogColourClicked(std::int16_t& colourMode, PrintDialogControls& controls) {
    colourMode = colourMode == 1 ? 0 : 1;
    controls.checkColourToggle(colourMode == 1);
}

void printDialogSetUpClicked(PrintSpooler& spooler) { spooler.editJobProperties(); }

void printDialogPrintClicked(PrintSpooler& spooler, PrintDialogControls& controls) {
    spooler.commitSelection();
    controls.close(0);
}

void printDialogCancelClicked(PrintDialogControls& controls) { controls.close(1); }

}  // namespace velmaroon
