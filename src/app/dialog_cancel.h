#pragma once
// Escape and the close box cancel a dialog: the program comes back to exactly the
// state it had before the dialog opened. Dialogs edit appState() while the user
// types, so the state is copied when a dialog opens and put back when it is
// cancelled; the window runtime does this around every modal loop once the keeper
// is handed over. A command that opens dialogs runs through runCancellableCommand,
// which also undoes what the command did around its dialog (the person command
// copies the natal chart into the work chart before it opens the person dialog and
// computes a chart after it).
#include <functional>
#include <memory>

namespace velmaroon {

// Hands the keeper to the window runtime (start-up and tests call it once).
void keepStateAcrossDialogs();

// A copy of everything the user can change through a dialog: appState() without
// the drawing surface and the screen's mapping, and the enabling of the main
// window's commands.
std::shared_ptr<void> saveProgramState();
// Puts a copy back and lets the main window show it again.
void restoreProgramState(const std::shared_ptr<void>& copy);

// Runs a command; when one of the dialogs it opened directly was cancelled, the
// state of before the command is put back. True when nothing was cancelled.
bool runCancellableCommand(const std::function<void()>& command);

}  // namespace velmaroon
