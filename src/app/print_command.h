#pragma once
// "Print" and the print button: the current view on one page of the queue that the
// user chooses in the print dialog.
#include "runtime/print_spooler.h"

namespace velmaroon {

// The program's print spooler, set up at start and released at the end.
PrintSpooler& programSpooler();

// The print dialog (template 1007) with the main window as owner, run modally and
// destroyed: 0 for "Print", 1 for "Anuleren".
int runPrintDialogWindow();

// Prints the current view with the window title above it; every failure is silent.
void printCurrentView();

}  // namespace velmaroon
