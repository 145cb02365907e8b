// Stand-ins for the dialog commands and the print dialog whose windows are not in
// the program yet: each does nothing. This file goes when they arrive.
#include "app/commands.h"
#include "app/print_command.h"

namespace velmaroon {

void openOptions() {}
void showHarmonics() {}
void runTimingCommand(int) {}
int runPrintDialogWindow() { return 1; }

}  // namespace velmaroon
