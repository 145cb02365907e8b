#pragma once
// Correcting and removing what the user stored: the person dialog's "Wijzigen" and
// "Verwijderen" for a person of velto.bse, the place dialog's for a place of
// velto.loc. Each asks first in a confirmation dialog (template 3095) that says
// what the file holds now and what it will hold, then rewrites the file
// (data/data_rewrite.h) and says in the error box when that failed and why.
#include <string>

#include "state/app_state.h"
#include "data/data_rewrite.h"
#include "runtime/templates.h"
#include "runtime/window.h"
#include "base/strings.h"
#include "engine/chart_record.h"

namespace velmaroon {

namespace confirmation {
inline constexpr int templateId = 3095;
inline constexpr int textField = 3096;      // the question
inline constexpr int confirmButton = 3097;  // "Wijzigen" or "Verwijderen"
inline constexpr int cancelButton = 3098;   // "Annuleren", the default button
}  // namespace confirmation

// Shows the confirmation dialog owned by `owner`, titled `title`, with `question`
// (code page 437, broken into lines here) and `action` on its confirm button; true
// when the user chose that button, false for "Annuleren", Escape or the close box.
bool confirmAction(const WindowDescriptor& owner, const String& title, const String& question, const String& action);

// The running confirmation dialog, for tests.
WindowDescriptor confirmationDialog();  // the running one; window 0 while none runs

// The text in lines of at most `width` characters, broken at blanks; a word longer
// than a line stands on a line of its own. For the dialogs' labels, which do not
// break their lines themselves.
String wrappedText(std::string_view text, std::size_t width);

// What a person's line holds, in words: "5 Maart 1950 14:30, Utrecht, 52°05'N 5°07'O".
String describeBirthData(const ChartRecord& chart, const AppState& state);

// The error box text for a correction or removal that did not happen: a line the
// file no longer holds, data that cannot be stored (as saveFailureText says it,
// with the button `action`), or the error of the write. fileName is "velto.bse"
// or "velto.loc"; `name` the person or place.
//   ENOSPC while "Wijzigen" rewrites velto.bse gives "velto.bse kon niet worden
//   gewijzigd: de schijf is vol. ..."
std::string rewriteFailureText(const RewriteResult& result, const char* fileName, const String& name,
                               const char* action);

// "Wijzigen" of the person dialog: asks, then gives the first line of storedName
// in velto.bse the chart's birth data. True when the file now holds them;
// otherwise the user has been told why not (or cancelled) and the file is as it was.
bool changeStoredPerson(const AppState& state, const WindowDescriptor& owner, const String& storedName,
                        const ChartRecord& chart);

// "Verwijderen" of the person dialog: asks, then removes the first line of
// storedName from velto.bse. True when it is gone.
bool removeStoredPerson(const AppState& state, const WindowDescriptor& owner, const String& storedName,
                        const ChartRecord& chart);

// The place dialog's "Wijzigen": the first line of storedName in velto.loc gets the
// chart's place, coordinates and zoneOffset (the zone's standard offset, as "Save"
// stores it). True when the file now holds them.
bool changeStoredPlace(const WindowDescriptor& owner, const String& storedName, const ChartRecord& chart,
                       std::int16_t zoneOffset);

// The place dialog's "Verwijderen": removes the first line of storedName from
// velto.loc. True when it is gone.
bool removeStoredPlace(const WindowDescriptor& owner, const String& storedName);

}  // namespace velmaroon
