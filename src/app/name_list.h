#pragma once
// The name list (template 3090): the persons of velto.bse to choose one from, for
// the "Naam" button of the person dialog. A search field above the list filters as
// one types: every word typed must occur in the name, letter case, accents, blanks
// and hyphens ignored ("jan dijk" finds "Jan van Dijk"); the line below the list
// says how many names there are or match. The list shows one line for each name a
// look-up finds, in the order of a pick list, and asks for the names only of the
// lines in view, so that a file of a million persons opens at once.
//
// Enter (in the search field or the list), a double click or "OK" chooses the
// selected line, the first one unless the user moved to another; Up, Down, Page Up
// and Page Down in the search field move through the list. "Annuleren", Escape and
// the frame's close choose nothing.
#include "base/strings.h"
#include "runtime/window.h"

namespace velmaroon {

inline constexpr int nameListTemplate = 3090;
namespace name_list {
inline constexpr int searchField = 3091, list = 3092, countLine = 3093, searchLabel = 3094, okButton = 3023,
                     cancelButton = 3024;
}

// Shows the names of velto.bse with owner as the owner and answers the chosen name
// as the file spells it; absent when nothing was chosen. When the file cannot be
// read or holds no person, the error box says so and nothing is chosen.
String runNameList(const WindowDescriptor& owner);

// The running name list, for tests.
WindowDescriptor nameListWindow();  // the running one; window 0 while none runs

}  // namespace velmaroon
