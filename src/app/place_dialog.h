#pragma once
// The place dialog (template 3014, "Plaats lokatie"): the place's name, the
// longitude with West or Oost, the latitude with Noord or Zuid, and the zone offset
// of the place of the chart it is given (workChart of the state the caller hands
// it: the person dialog's own copy), edited directly while the user types. A
// name mended in the dialog is looked up again on "OK" (velto.loc, then the atlas)
// and the dialog stays open to show what it found. "GMT" derives the
// zone from the longitude, "Lokatie" picks the coordinates on the map, "OK"
// accepts them for this chart (placeConfirmed = 1), "Save" also appends the place
// to velto.loc (placeConfirmed = 0). Also the pick list through which the person
// and place lookups let the user choose a stored name.
#include <vector>

#include "state/app_state.h"
#include "data/place_file.h"
#include "runtime/templates.h"
#include "runtime/window.h"
#include "base/strings.h"

namespace velmaroon {

inline constexpr int placeDialogId = 3014;
extern const WindowTemplate placeDialogTemplate;

// The controls of the place dialog.
namespace placeControl {
inline constexpr int name = 3015, longitude = 3016, latitude = 3017, zone = 3018, westButton = 3019, eastButton = 3020,
                     northButton = 3021, southButton = 3022, okButton = 3023, saveButton = 3024, mapButton = 3025,
                     gmtButton = 3026, zoneMeaning = 3027, zoneWarning = 3028, longitudeNote = 3029,
                     latitudeNote = 3030;
inline constexpr int changeButton = 3031;  // "Wijzigen": the shown place's line of velto.loc corrected
inline constexpr int removeButton = 3032;  // "Verwijderen": that line removed
}  // namespace placeControl

// Shows the place dialog with placeName in its name field, owned by owner, and waits until "OK" or a successful "Save" closes it (true), or the
// user cancels it with Escape or the close box (false).
bool showPlaceDialog(AppState& state, const String& placeName, const WindowDescriptor& owner);

// Shows the pick list owned by owner with the names in ascending order and waits
// for a choice: the chosen text, or an absent string when nothing was chosen (no
// names, or the list could not be shown).
String pickFromNames(const std::vector<String>& names, const WindowDescriptor& owner);

// The windows the place lookup of the data files needs, for a lookup started by the
// dialog `asking` (the person dialog, the date-and-place dialog): the place dialog
// and the pick list, owned by the main window or by that dialog as asked. The
// dialogs work on the state the prompt is given (the asking dialog's own): the
// question the lookups are given is placeQuestion(state).
class DialogPlacePrompt final : public PlacePrompt {
public:
    DialogPlacePrompt(AppState& state, const WindowDescriptor& asking) : state_(state), asking_(asking) {}
    bool showPlaceDialog(PlaceQuestion question, const String& placeName, DialogOwner owner) override;
    String pickFromList(const std::vector<String>& names, DialogOwner owner) override;
    // The atlas: coordinates and the legal zone for a new place, the legal zone
    // for a stored one (app/atlas_places.h).
    void lookUpNewPlace(PlaceQuestion question, const String& placeName, DialogOwner owner) override;
    void storedPlaceTaken(PlaceQuestion question) override;

private:
    WindowDescriptor owner(DialogOwner owner) const;
    AppState& state_;
    WindowDescriptor asking_;
};

// A dialog's place field now reads typed (trimmed): workChart's place becomes typed.
// A place other than the one before is looked up again on "OK": its longitude
// becomes unset and its zone 0, and what the place dialog confirmed (coordinates
// of the place before) no longer counts (placeConfirmed 0).
void takeTypedPlace(AppState& state, const String& typed);

// The running place dialog, for tests (its window is 0 while none runs).
WindowDescriptor placeDialog();
// The state the running place dialog works on (its own copy); nullptr while none runs.
AppState* placeDialogState();

}  // namespace velmaroon
