#pragma once
// The pick list (template 3012): a modal window with one list (3013) from which the
// user picks a person or a place: a double click, Enter on a line or "OK" chooses
// the selected line; "Annuleren", Escape and the frame's close choose nothing.
//
//   const String names[] = {"Zwolle", "Arnhem", "Utrecht"};
//   const PickListChoice pick = runPickList(personDialog, names);
//   // the user double-clicked the third line (Zwolle): pick.index 2, pick.text "Zwolle"
#include <span>

#include "runtime/strings.h"
#include "runtime/window.h"

namespace velmaroon {

inline constexpr int pickListTemplate = 3012;
inline constexpr int pickListControl = 3013;

struct PickListChoice {
    int index = -1;   // in sorted order; -1 when nothing was chosen
    String text = ""; // the chosen line; empty when nothing was chosen
};

// Loads the pick list with owner as its owner, inserts the texts each in ascending
// order, runs it modally, reads the chosen line and destroys the window. With no
// texts the window is not shown at all (it could never be left) and nothing is
// chosen.
PickListChoice runPickList(const WindowDescriptor& owner, std::span<const String> texts);

// The pick list's descriptor and its loading, for callers that fill the list
// themselves: loadPickList, insertItem(findChild(pickListWindow(), pickListControl,
// ""), text, listSorted), runModal(pickListWindow()), itemText, destroyWindow.
WindowDescriptor& pickListWindow();
bool loadPickList(const WindowDescriptor& owner);

}  // namespace velmaroon
