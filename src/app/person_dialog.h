#pragma once
// The person dialog (template 3043, "Persoon Invoeren"): name, birth place, date,
// local time and sex of a chart, edited field by field while the user types. The
// dialog edits its own copy of the program state; "OK", "Save" and "Wijzigen" hand
// its chart back (workChart, with what the place questions and the atlas
// remember), Escape and the close box drop it. A typed name that is stored in velto.bse fills in all birth data; "OK"
// completes the place's coordinates (from velto.loc or the place dialog), "Save"
// also appends the person to velto.bse. For a person of velto.bse, "Wijzigen"
// puts the data shown on that person's line and "Verwijderen" removes the line,
// each after a confirmation (app/stored_entries.h). Above the name stands the
// warning of the zone rules for a birth time that occurred twice or not at all.
// The commands that open it (enterPerson, editPartner, showRelationship) are
// declared in app/commands.h.
//
// Refreshing the fields writes a field only when its text differs from what it
// shows: writing an unchanged text is no change, so a refresh never looks the
// name up again and the stored data of a known person never replace what the
// user has since typed into the other fields. A repaint also leaves alone the
// field the user is typing in.
#include "state/app_state.h"
#include "runtime/templates.h"
#include "runtime/window.h"

namespace velmaroon {

inline constexpr int personDialogId = 3043;
// The controls of the person dialog.
namespace person {
inline constexpr int nameButton = 3050, nameField = 3044, placeButton = 3051, placeField = 3045, locationButton = 3054,
                     dateButton = 3052, dateField = 3046, timeButton = 3053, timeField = 3047, womanButton = 3048,
                     manButton = 3049, okButton = 3023, saveButton = 3024;
inline constexpr int zoneNote = 3055;      // the zone offset "OK" takes for the place
inline constexpr int changeButton = 3057;  // "Wijzigen": the shown person's line of velto.bse corrected
inline constexpr int removeButton = 3058;  // "Verwijderen": that line removed
inline constexpr int zoneWarning = 3059;   // a birth time that occurred twice or not at all
}  // namespace person
extern const WindowTemplate personDialogTemplate;

// The longest name and place the fields keep: more than a line of velto.bse can
// hold (78 characters besides the line break), so that nothing is cut while it
// is typed. Name and place share the room that the numbers leave on the line;
// "Save" says so when they do not fit together.
inline constexpr int personTextLimit = 120;

// Shows the person dialog owned by the main window over state.workChart and waits
// until "OK" or "Save" closes it (state.workChart then holds what it shows) or the
// user cancels it (state is as it was).
void runPersonDialog(AppState& state);

// The running person dialog, for tests (window 0 while none runs), and the state
// it works on (nullptr while none runs).
WindowDescriptor personDialog();
AppState* personDialogState();

// What the running person dialog has looked up and read since it opened (all 0
// while none runs), for the tests that check it is done once for each change:
// places looked up in velto.loc and the atlas for the zone preview, zone offsets
// previewed, and dates read from the date field.
struct PersonDialogWork {
    int placeLookups = 0;
    int zonePreviews = 0;
    int dateReads = 0;
};
PersonDialogWork personDialogWork();

// Waits until the running person dialog has made the sorted names of velto.bse
// ready (its thread), for the tests that count the sorts: a thread the machine
// starts late could otherwise read the file a Save has just changed.
void waitForPreparedNames();

}  // namespace velmaroon
