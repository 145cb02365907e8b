#pragma once
// The pick list (template 3012): a modal window with one list (3013) from which the
// user picks a person or a place: a double click, Enter on a line or "OK" chooses
// the selected line; "Annuleren", Escape and the frame's close choose nothing.
//
//   const String names[] = {"Zwolle", "Arnhem", "Utrecht"};
//   const PickListChoice pick = runPickList(personDialog, names);
//   // the user double-clicked the third line (Zwolle): pick.index 2, pick.text "Zwolle"
#include <span>

#include "base/strings.h"
#include "runtime/window.h"

namespace velmaroon {

inline constexpr int pickListTemplate = 3012;
inline constexpr int pickListQuestionTemplate = 3011;  // the pick list with a question above it
inline constexpr int pickListControl = 3013;
// The other controls of the pick lists.
namespace pick_list {
inline constexpr int okButton = 3023, cancelButton = 3024;
inline constexpr int questionText = 3014;  // the question above the list (template 3011)
}  // namespace pick_list

struct PickListChoice {
    int index = -1;    // in sorted order; -1 when nothing was chosen
    String text = "";  // the chosen line; empty when nothing was chosen
};

// Whether a comes before b in a pick list, as a Dutch reader looks names up: the
// letter case is ignored and an accented letter (code page 437) sorts with its
// base letter, so "\x90mile" (Emile with an acute accent) comes between "Els" and
// "Eva", not after "zo\x89" (zoe with a diaeresis). Where two texts differ only in
// accents or case, the plain letter and then the small letter come first.
bool comesBeforeInPickList(const String& a, const String& b);

// Loads the pick list with owner as its owner, inserts the texts in the order of
// comesBeforeInPickList, runs it modally, reads the chosen line and destroys the window. With no
// texts the window is not shown at all (it could never be left) and nothing is
// chosen.
PickListChoice runPickList(const WindowDescriptor& owner, std::span<const String> texts);

// runPickList with the texts in the order given: the places of one name in the
// atlas, largest first. index is then the position in texts.
PickListChoice runPickListInOrder(const WindowDescriptor& owner, std::span<const String> texts);

// runPickListInOrder with a question above the list (at most two lines of code
// page 437): the nearest names for one the atlas does not know, "Bedoelde u:".
PickListChoice askFromList(const WindowDescriptor& owner, const String& question, std::span<const String> texts);

// The running pick list (either template), for tests; window 0 while none runs.
WindowDescriptor pickListWindow();

}  // namespace velmaroon
