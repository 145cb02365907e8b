#pragma once
// The orb dialog ("Aspecten", template 3056), in which the user sets the orb of
// each aspect family, and the harmonic dialog ("Harmonische", template 3055), a
// number prompt with a spinner that sets harmonicNumber and serves the orb dialog
// as the prompt for one family's orb. Both edit the state they are given while the user types;
// neither has a cancel.
#include "base/strings.h"
#include "state/app_state.h"
#include "runtime/templates.h"

namespace velmaroon {

// Controls of the harmonic dialog.
namespace harmonic {
inline constexpr int templateId = 3055;
inline constexpr int numberField = 3039;
inline constexpr int okButton = 3023;
inline constexpr int spinner = 3041;     // upper arrow increases, lower arrow decreases
inline constexpr int promptText = 3042;  // what is asked, and in which unit
}  // namespace harmonic

// Controls of the orb dialog: per family (conjunction, opposition, sextile, square,
// trine) a prompt button and an entry field with the orb in 1/100 degree; per minor
// aspect (semi-sextile, quincunx, semi-square, sesquiquadrate, quintile,
// bi-quintile) an entry field with its orb, and the extra orb of the Sun and of the
// Moon, all in 1/100 degree.
namespace orb {
inline constexpr int templateId = 3056;
inline constexpr int buttons[5] = {3035, 3057, 3058, 3059, 3060};
inline constexpr int fields[5] = {3039, 3040, 3061, 3062, 3063};
inline constexpr int minorFields[6] = {3251, 3252, 3253, 3254, 3255, 3256};
inline constexpr int extraFields[2] = {3257, 3258};  // Sun, Moon
inline constexpr int okButton = 3023;
}  // namespace orb

// Wide enough for the whole title and the prompt of an orb.
// What the orb dialog and its family prompts ask: orbs are hundredths of a degree.
inline constexpr const char* orbPromptText =
    "Orb in 1/100 graad (750 = 7\xF8"
    "30'):";

inline constexpr ControlTemplate harmonicDialogControls[] = {
    {harmonic::promptText, ControlKind::StaticText, "Eerste harmonische, een geheel getal:", 8, 48, 160, 8},
    {harmonic::numberField, ControlKind::EntryField, "", 11, 33, 50, 7, style::tabStop | style::group},
    {harmonic::okButton, ControlKind::PushButton, "OK", 15, 11, 40, 14,
     style::tabStop | style::group | style::defaultButton},
    {harmonic::spinner, ControlKind::VertScrollBar, "", 64, 29, 10, 14},
};
inline constexpr WindowTemplate harmonicDialogTemplate{harmonic::templateId,
                                                       TemplateKind::Dialog,
                                                       "Harmonische",
                                                       145,
                                                       71,
                                                       176,
                                                       64,
                                                       frame::titleBar | frame::systemMenu | frame::dialogBorder,
                                                       nullptr,
                                                       harmonicDialogControls};

inline constexpr ControlTemplate orbDialogControls[] = {
    {0, ControlKind::StaticText, orbPromptText, 13, 129, 134, 8},
    {orb::buttons[0], ControlKind::PushButton, "Conjunctie", 13, 114, 55, 14, style::tabStop | style::group},
    {orb::buttons[1], ControlKind::PushButton, "Oppositie", 13, 93, 55, 14, style::tabStop},
    {orb::buttons[2], ControlKind::PushButton, "Sextiel", 13, 74, 56, 14, style::tabStop},
    {orb::buttons[3], ControlKind::PushButton, "Vierkant", 13, 54, 56, 14, style::tabStop},
    {orb::buttons[4], ControlKind::PushButton, "Driehoek", 13, 34, 56, 14, style::tabStop},
    {orb::fields[0], ControlKind::EntryField, "", 83, 117, 50, 8, style::tabStop | style::group},
    {orb::fields[1], ControlKind::EntryField, "", 83, 97, 50, 8, style::tabStop},
    {orb::fields[2], ControlKind::EntryField, "", 83, 77, 50, 8, style::tabStop},
    {orb::fields[3], ControlKind::EntryField, "", 83, 57, 50, 8, style::tabStop},
    {orb::fields[4], ControlKind::EntryField, "", 83, 37, 50, 8, style::tabStop},
    {0, ControlKind::StaticText, "Kleine aspecten:", 150, 129, 110, 8},
    {0, ControlKind::StaticText, "Halfsextiel", 150, 116, 76, 8},
    {orb::minorFields[0], ControlKind::EntryField, "", 228, 116, 40, 8, style::tabStop | style::group},
    {0, ControlKind::StaticText, "Quincunx", 150, 103, 76, 8},
    {orb::minorFields[1], ControlKind::EntryField, "", 228, 103, 40, 8, style::tabStop},
    {0, ControlKind::StaticText, "Halfvierkant", 150, 90, 76, 8},
    {orb::minorFields[2], ControlKind::EntryField, "", 228, 90, 40, 8, style::tabStop},
    {0, ControlKind::StaticText, "Anderhalfvierkant", 150, 77, 76, 8},
    {orb::minorFields[3], ControlKind::EntryField, "", 228, 77, 40, 8, style::tabStop},
    {0, ControlKind::StaticText, "Quintiel", 150, 64, 76, 8},
    {orb::minorFields[4], ControlKind::EntryField, "", 228, 64, 40, 8, style::tabStop},
    {0, ControlKind::StaticText, "Biquintiel", 150, 51, 76, 8},
    {orb::minorFields[5], ControlKind::EntryField, "", 228, 51, 40, 8, style::tabStop},
    {0, ControlKind::StaticText, "Extra orb van:", 150, 36, 110, 8},
    {0, ControlKind::StaticText, "Zon", 150, 24, 76, 8},
    {orb::extraFields[0], ControlKind::EntryField, "", 228, 24, 40, 8, style::tabStop | style::group},
    {0, ControlKind::StaticText, "Maan", 150, 12, 76, 8},
    {orb::extraFields[1], ControlKind::EntryField, "", 228, 12, 40, 8, style::tabStop},
    {orb::okButton, ControlKind::PushButton, "OK", 94, 11, 40, 14,
     style::tabStop | style::group | style::defaultButton},
};
inline constexpr WindowTemplate orbDialogTemplate{orb::templateId,
                                                  TemplateKind::Dialog,
                                                  "Aspecten",
                                                  72,
                                                  56,
                                                  281,
                                                  138,
                                                  frame::titleBar | frame::systemMenu | frame::dialogBorder,
                                                  nullptr,
                                                  orbDialogControls};

// Shows the harmonic dialog, owned by the main window, and waits until "OK": the
// field and the spinner edit harmonicNumber (up one more, down one less, without
// bounds; the field is read as typed); "OK" reads the field once more and makes a
// negative number 0. The result is in state.settings.harmonicNumber. A title other
// than the template's "Harmonische", and a prompt other than the template's, are
// given by the orb dialog's family buttons.
void runHarmonicDialog(AppState& state);
void runHarmonicDialog(AppState& state, const String& title, const String& prompt = String());

// Shows the orb dialog, owned by the main window, and waits until "OK". A typed
// orb is stored at once into the family's rows of state.settings.orbs, clamped to
// 100..1000 (1° to 10°); leaving a field shows the stored orbs again and rebuilds
// the aspect bands, as do the start and "OK". A minor aspect's orb goes into
// minorOrbs (50..500), the Sun's and the Moon's extra orb into extraOrbs (0..500),
// each clamped as it is typed and shown again when the field is left. A family's button asks for its orb
// with the harmonic dialog titled with the family's name; harmonicNumber is
// restored afterwards.
void runOrbDialog(AppState& state);

}  // namespace velmaroon
