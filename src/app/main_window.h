#pragma once
// The operations of the main window that commands and dialogs use to show what
// they computed. The main window module implements them; everything else calls
// them instead of touching the window directly.
#include "app/state/app_state.h"
#include "runtime/strings.h"

namespace velmaroon {

// Shows a view at once: marks the surface stale, sets currentView, renews the
// drawing surface, clears the drawing area and draws the view of workChart.
void showView(OutputView view);

// Redraws the current view through the view dispatcher (as a repaint would).
void redrawCurrentView();

// Sets the main window's title (kept in appState().windowTitle as well).
void setMainWindowTitle(const String& title);

// Enables or disables a tool-bar button or menu item (submenus included) by id.
void enableCommand(int id, bool enabled);

// Sets or clears the check mark of a menu item.
void checkMenuItem(int id, bool checked);

}  // namespace velmaroon
