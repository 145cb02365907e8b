#pragma once
// The operations of the main window that commands and dialogs use to show what
// they computed. The main window module implements them; everything else calls
// them instead of touching the window directly; they find the window through the
// application record (the main window the program shows). Without a main window
// (tests of a dialog on its own) they change the state they are given only, and
// showView and redrawCurrentView draw on its drawSurface when there is one.
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "app/print_command.h"
#include "state/app_state.h"
#include "base/strings.h"
#include "runtime/window.h"
#include "analysis/output_view.h"
#include "runtime/platform_interface.h"
#include "runtime/print_spooler.h"

namespace velmaroon {

// Shows a view: marks the surface stale and sets currentView; the window's next
// repaint draws it, once. Without a main window it is drawn at once on
// state.drawSurface.
void showView(AppState& state, OutputView view);

// Brings the window's commands and title up to the current view and lets the next
// repaint draw it, once; without a main window the view is drawn at once through
// the view dispatcher (as a repaint would).
void redrawCurrentView(AppState& state);

// What the main window has done since the program started, for the tests that
// check it does each thing once: views drawn, timing lists computed.
struct MainWindowWork {
    int viewsDrawn = 0;
    int timingListsComputed = 0;
};
MainWindowWork mainWindowWork();

// Sets the main window's title (kept in state.windowTitle as well).
void setMainWindowTitle(AppState& state, const String& title);

// Enables or disables a tool-bar button or menu item (submenus included) by id.
void enableCommand(int id, bool enabled);

// Whether a tool-bar button or menu item is enabled; false without a main window.
bool commandEnabled(int id);

// Lets the main window draw the current view again at its next repaint.
void repaintMainWindow();

// Sets or clears the check mark of a menu item.
void checkMenuItem(int id, bool checked);

// The main window's descriptor (template 3000); its window is 0 while there is none.
// Dialogs take it as their owner.
WindowDescriptor mainWindow();

// --- For start-up and tests -------------------------------------------------------

inline constexpr int mainWindowTemplate = 3000;

using FileOpener = std::function<bool(const std::string& path)>;

// The main window: the frame of template 3000 with its tool strip and menus, over
// the program state it shows and its commands work on. Start-up makes one over
// the state it made (a test over its own) and keeps it while the window lives.
class MainWindow {
public:
    // Registers the client class "Frame2", hands the main window's template, menu
    // and pictures to the program's resources, prepares the descriptor and hands the
    // window runtime the keeping of state across cancelled dialogs.
    explicit MainWindow(AppState& state);
    // Destroys the window and lets go of its drawing surface.
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;
    // Loads the window with the desktop as owner (it places itself, computes the
    // drawing scale and becomes visible); false when it cannot be loaded.
    bool load();
    WindowDescriptor& descriptor();
    AppState& state();
    // How "Namen" and "Plaatsen" open a data file when the editor of the options
    // cannot be started: with the desktop's default application (replaceable by
    // tests; nullptr: the desktop's).
    void setFallbackFileOpener(FileOpener opener);
    // The program's printing: set up at the first print, let go at the end.
    Printing& printing();

    struct Impl;  // the window's own values (main_window.cpp)

private:
    std::unique_ptr<Impl> impl_;
};

// The print spooler of the main window the program shows, for tests; nullptr
// without one.
PrintSpooler* mainWindowSpooler();

// Where the main window opens, from the stored place and size (pixels, y upwards)
// and the screens' work areas (the primary first). Without a stored size (width or
// height 50 or less) it opens centred on the primary screen at three quarters of
// its size, at most 1440 x 1200; a stored place that lies on no screen (or whose top
// edge is above it) is centred on the primary screen, at most as large as that.
// A 1600 x 1200 screen and nothing stored give 200, 150, 1200 x 900.
Rect mainWindowPlacement(const Rect& stored, std::span<const Rect> screens);

// Recomputes the drawing-area geometry of the shown main window's state from the
// window's size (and lays the tool strip out for it).
void updateGeometry();

// The drawing-area geometry for a drawing area of width x height device units with
// a tool strip toolbarWidth wide: a window of 1440 x 720 gives scale 12 (limited
// by its height), originX 288 and originY 0.
void computeGeometry(AppState& state, int width, int height, int toolbarWidth);

}  // namespace velmaroon
