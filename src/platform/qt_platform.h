#pragma once
// The platform over Qt widgets, for the program and for tests. No Qt type shows here:
// the layers above see only the runtime's Platform interface.
#include <memory>

#include "runtime/platform_interface.h"

namespace velmaroon {

// Creates the Qt application when there is none yet (kept for the life of the
// process) and a platform that shows the runtime's windows as Qt widgets.
std::unique_ptr<Platform> createQtPlatform(int argc = 0, char** argv = nullptr);

// Runs the Qt event queue until nothing is pending (tests use it after showing windows).
void processPendingEvents();

}  // namespace velmaroon
