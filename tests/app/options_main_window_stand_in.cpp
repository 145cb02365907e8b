// The main window's operations for tests that run the dialogs without it. The
// definitions are weak: once the program's main window is linked in, its own
// operations take their place.
#include "app/main_window.h"

namespace velmaroon {

__attribute__((weak)) void showView(OutputView view) {
    appState().surfaceStale = true;
    appState().currentView = view;
}
__attribute__((weak)) void redrawCurrentView() {}
__attribute__((weak)) void setMainWindowTitle(const String& title) { appState().windowTitle = title; }
__attribute__((weak)) void enableCommand(int, bool) {}
__attribute__((weak)) void checkMenuItem(int, bool) {}

}  // namespace velmaroon
