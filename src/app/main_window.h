#pragma once
// The operations of the main window that commands and dialogs use to show what
// they computed. The main window module implements them; everything else calls
// them instead of touching the window directly. Without a main window (tests of a
// dialog on its own) they change appState() only, and showView and
// redrawCurrentView draw on appState().drawSurface when there is one.
#include <functional>
#include <span>
#include <string>

#include "state/app_state.h"
#include "base/strings.h"
#include "runtime/window.h"
#include "analysis/output_view.h"
#include "runtime/platform_interface.h"

namespace velmaroon {

// Shows a view: marks the surface stale and sets currentView; the window's next
// repaint draws it, once. Without a main window it is drawn at once on
// appState().drawSurface.
void showView(OutputView view);

// Brings the window's commands and title up to the current view and lets the next
// repaint draw it, once; without a main window the view is drawn at once through
// the view dispatcher (as a repaint would).
void redrawCurrentView();

// What the main window has done since the program started, for the tests that
// check it does each thing once: views drawn, timing lists computed.
struct MainWindowWork {
    int viewsDrawn = 0;
    int timingListsComputed = 0;
};
MainWindowWork mainWindowWork();

// Sets the main window's title (kept in appState().windowTitle as well).
void setMainWindowTitle(const String& title);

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
WindowDescriptor& mainWindow();

// --- For start-up and tests -------------------------------------------------------

inline constexpr int mainWindowTemplate = 3000;

// Registers the client class "Frame2", hands the main window's template, menu and
// pictures to the program's resources and prepares the descriptor.
void prepareMainWindow();
// Loads the main window with the desktop as owner (it places itself, computes the
// drawing scale and becomes visible); false when it cannot be loaded.
bool loadMainWindow();
// Destroys the main window and lets go of its drawing surface.
void destroyMainWindow();

// Where the main window opens, from the stored place and size (pixels, y upwards)
// and the screens' work areas (the primary first). Without a stored size (width or
// height 50 or less) it opens centred on the primary screen at three quarters of
// its size, at most 1440 x 1200; a stored place that lies on no screen (or whose top
// edge is above it) is centred on the primary screen, at most as large as that.
// A 1600 x 1200 screen and nothing stored give 200, 150, 1200 x 900.
Rect mainWindowPlacement(const Rect& stored, std::span<const Rect> screens);

// Recomputes the drawing-area geometry of appState() from the window's size (and
// lays the tool strip out for it).
void updateGeometry();

// The drawing-area geometry for a drawing area of width x height device units with
// a tool strip toolbarWidth wide: a window of 1440 x 720 gives scale 12 (limited
// by its height), originX 288 and originY 0.
void computeGeometry(AppState& state, int width, int height, int toolbarWidth);

// How "Namen" and "Plaatsen" open a data file when the editor of the options
// cannot be started: with the desktop's default application (replaceable by tests).
using FileOpener = std::function<bool(const std::string& path)>;
void setFallbackFileOpener(FileOpener opener);  // nullptr: the desktop's

}  // namespace velmaroon
