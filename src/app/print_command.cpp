#include "app/print_command.h"

#include "analysis/views.h"
#include "app/main_window.h"
#include "graphics/print/print_page.h"
#include "runtime/windows.h"

namespace velmaroon {

PrintSpooler& programSpooler() {
    static PrintSpooler spooler;
    return spooler;
}

void printCurrentView() {
    PrintHost host;
    host.runPrintDialog = [] { return runPrintDialogWindow(); };
    host.windowTitle = [] {
        const WindowDescriptor& main = mainWindow();
        if (windowExists(main.window)) return getTextProperty(main);
        return appState().windowTitle.isAbsent() ? String("") : appState().windowTitle;
    };
    // Taken before the page's mapping replaces the screen's.
    const AppState& state = appState();
    const ScreenGeometry screen{state.clientWidth, state.clientHeight, state.toolbarWidth};
    host.screenGeometry = [screen] { return screen; };
    host.drawView = [](AppState& state) { drawCurrentView(state, nullptr); };
    printPage(appState(), programSpooler(), host);
}

}  // namespace velmaroon
