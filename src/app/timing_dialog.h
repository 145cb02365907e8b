#pragma once
// The date-and-place dialog (template 3085): from which date, and for which place,
// progressions, returns and the timing list are wanted. It edits a scratch copy of
// the date and place in the workChart of the state it is given and leaves the answer in the timing
// fields of the state. The timing commands that ask it (3010 timing list, 2022
// "Zon", 2023 "Maan", 2024 "Progressed") are runTimingCommand of app/commands.h.
#include "state/app_state.h"
#include "base/strings.h"
#include "runtime/templates.h"

namespace velmaroon {

namespace timing {
inline constexpr int templateId = 3085;
inline constexpr int dayField = 3039;
inline constexpr int daySpinner = 3041;  // upper arrow: a day later, lower arrow: a day earlier
inline constexpr int monthList = 3038;   // the twelve month names
inline constexpr int yearField = 3040;
inline constexpr int yearSpinner = 3042;
inline constexpr int pickButton = 3051;  // "Plaats": a place from the place file
inline constexpr int placeField = 3045;
inline constexpr int askButton = 3054;  // "Lokatie": the place dialog for the typed place
inline constexpr int okButton = 3023;
inline constexpr int zoneNote = 3055;     // the zone offset "OK" takes for the place
inline constexpr int zoneWarning = 3059;  // a clock time that occurred twice or not at all that day
// The longest place the field keeps (the toolkit's default would cut a place to
// 32 characters).
inline constexpr int placeTextLimit = 80;

// The commands of the main window that ask for a start date.
inline constexpr int timingListCommand = 3010;
inline constexpr int solarReturnCommand = 2022;
inline constexpr int lunarReturnCommand = 2023;
inline constexpr int progressedCommand = 2024;
}  // namespace timing

inline constexpr ControlTemplate timingDialogControls[] = {
    {timing::dayField, ControlKind::EntryField, "", 11, 58, 25, 8, style::tabStop | style::group},
    {timing::daySpinner, ControlKind::VertScrollBar, "", 38, 55, 8, 14},
    {timing::monthList, ControlKind::DropDownList, "", 51, 16, 85, 51, style::tabStop | style::group},
    {timing::yearField, ControlKind::EntryField, "", 147, 58, 44, 8, style::tabStop | style::group},
    {timing::yearSpinner, ControlKind::VertScrollBar, "", 193, 55, 8, 13},
    {timing::pickButton, ControlKind::PushButton, "Plaats", 10, 35, 40, 12, style::tabStop | style::group},
    {timing::placeField, ControlKind::EntryField, "", 58, 36, 153, 10, style::tabStop | style::group},
    {timing::askButton, ControlKind::PushButton, "Lokatie", 220, 34, 40, 14, style::tabStop | style::group},
    {timing::okButton, ControlKind::PushButton, "OK", 223, 10, 40, 14,
     style::tabStop | style::group | style::defaultButton},
    {timing::zoneNote, ControlKind::StaticText, "", 58, 25, 160, 8},
    {timing::zoneWarning, ControlKind::StaticText, "", 10, 70, 255, 34},
};
// The template's title is always replaced by the title of the technique.
inline constexpr WindowTemplate timingDialogTemplate{timing::templateId,
                                                     TemplateKind::Dialog,
                                                     "Datum",
                                                     60,
                                                     80,
                                                     273,
                                                     108,
                                                     frame::titleBar | frame::systemMenu | frame::dialogBorder,
                                                     nullptr,
                                                     timingDialogControls};

// Asks for the start date and place of a timing technique. The dialog, owned by
// the main window and titled `title`, proposes today's date from the system clock
// and the place of workChart; under the place it shows the zone offset that "OK"
// will take and, when the zone rules give the chart's clock time twice or not at
// all on the start date, their warning above the date; when it closes, timingFromDay, timingFromMonth,
// timingFromYear, timingPlace, timingLatitude, timingLongitude and
// timingZoneOffset hold the answer and workChart is as it was before.
//   askTimingStart(state, "Zon return vanaf") on 3 May 2026 for a chart cast in Utrecht
//   leaves 3 5 2026 and "Utrecht" with Utrecht's coordinates when "OK" is pressed at once.
void askTimingStart(AppState& state, const String& title);

// The day, month, year and place of workChart shown in the running dialog's fields
// and spinners again; placeConfirmed becomes 0. Runs when the dialog is loaded and
// when the day or year field loses the focus.
void refreshTimingFields();

}  // namespace velmaroon
