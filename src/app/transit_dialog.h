#pragma once
// The transit dialog ("Transits", template 3100): which moving bodies and which
// aspects the transit list and graph show, the transit orb, and "Eigen
// woonplaats", the user's own place, in which the transits are told and for which
// "Nu" is cast. It is opened by "Transit filter" (Ctrl+F) and by the button
// "Transits" of the options dialog. It edits a copy of the options; "OK" takes
// them when the orb is a number 1..1000 and the place is known (one typed that the
// atlas does not know keeps the dialog open and says so), Escape leaves them as
// they were.
#include "runtime/templates.h"
#include "state/app_state.h"

namespace velmaroon {

namespace transit_dialog {
inline constexpr int templateId = 3100;
// The toggles of the bodies, in the order of transitBodyChoices (Sun .. Pluto, Node).
inline constexpr int bodyToggles[11] = {3101, 3102, 3103, 3104, 3105, 3106, 3107, 3108, 3109, 3110, 3111};
// The toggles of the aspects, in the order of transitAspectChoices (0, 60, 90, 120, 180).
inline constexpr int aspectToggles[5] = {3112, 3113, 3114, 3115, 3116};
inline constexpr int orbField = 3117;    // the transit orb, 1/100 degree
inline constexpr int placeField = 3118;  // "Eigen woonplaats": a place name, empty for none
inline constexpr int placeText = 3119;   // the place found, or that the natal place is taken
inline constexpr int okButton = 3023;
}  // namespace transit_dialog

// Runs the dialog over the main window on the options of state; true when the
// user left it with "OK" (the options then taken into state).
bool runTransitDialog(AppState& state);

}  // namespace velmaroon
