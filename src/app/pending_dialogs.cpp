// Stand-ins for the dialog commands whose windows are not in
// the program yet: each does nothing. This file goes when they arrive.
#include "app/commands.h"

namespace velmaroon {

void openOptions() {}
void showHarmonics() {}
void runTimingCommand(int) {}

}  // namespace velmaroon
