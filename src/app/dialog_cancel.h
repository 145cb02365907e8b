#pragma once
// Escape and the close box cancel a dialog: the program comes back to exactly the
// state it had before the dialog opened. A dialog that edits a chart works on a
// copy of its own and drops it (the person, place, date and time dialogs); the
// others edit the state they are given while the user types, so the state is
// copied when a dialog opens and put back when it is cancelled; the window runtime
// does this around every modal loop once the keeper is handed over. A command that opens dialogs runs through runCancellableCommand,
// which also undoes what the command did around its dialog (the person command
// copies the natal chart into the work chart before it opens the person dialog and
// computes a chart after it).
#include <functional>
#include <memory>

#include "state/app_state.h"

namespace velmaroon {

// Hands the keeper of state to the window runtime (the main window does, tests of
// a dialog on its own too); state must outlive it (the main window clears it).
void keepStateAcrossDialogs(AppState& state);

// A copy of everything the user can change through a dialog: the state without
// the drawing surface and the screen's mapping, and the enabling of the main
// window's commands.
std::shared_ptr<void> saveProgramState(const AppState& state);
// Puts a copy back and lets the main window show it again.
void restoreProgramState(AppState& state, const std::shared_ptr<void>& copy);

// Runs a command; when one of the dialogs it opened directly was cancelled, the
// state of before the command is put back. True when nothing was cancelled.
bool runCancellableCommand(AppState& state, const std::function<void()>& command);

}  // namespace velmaroon
