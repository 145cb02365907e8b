#pragma once
// The options dialog ("Options", template 1003): house system, zodiac and
// ayanamsa, the part of fortune by day and night, Chiron and Lilith, the
// direction method, the hypothetical planets, the aspects of the wheel, the minor aspects, precessed
// returns, the progressed houses, the atlas and time-zone rules for places, colour drawing, the external editor,
// the ephemeris ("Efemeride": the own theories or Swiss Ephemeris), and the ways to the orb dialog
// ("Aspecten") and the map definition ("Kaart"). Every change goes into the state it is given
// at once; the dialog closes only through "OK". The command itself, openOptions,
// is declared with the other dialog commands in app/commands.h.
#include "runtime/templates.h"

namespace velmaroon {

namespace options {
inline constexpr int templateId = 1003;
inline constexpr int houseSystemBox = 3027;          // the ten house systems: low byte of houseSystem
inline constexpr int zodiacBox = 3028;               // "Tropisch", "Siderisch" and its ayanamsas: zodiacOf
inline constexpr int dayNightParsToggle = 3051;      // "Pars dag en nacht": dayNightParsBit of houseSystem
inline constexpr int extraPointsToggle = 3052;       // "Chiron en Lilith": showExtraPoints
inline constexpr int colourToggle = 3036;            // colourMode
inline constexpr int hypotheticalsToggle = 3030;     // showHypotheticals
inline constexpr int planetAspectsToggle = 3031;     // wheelPlanetAspectsOnly
inline constexpr int methodBox = 3029;               // solarArcMethod
inline constexpr int precessedToggle = 3032;         // precessedReturns
inline constexpr int progressedHousesToggle = 3037;  // progressedHouses
inline constexpr int zoneRulesToggle = 3038;         // zoneRules
inline constexpr int minorAspectsToggle = 3250;      // minorAspects: "Kleine aspecten"
inline constexpr int editorField = 3034;             // editorProgram
inline constexpr int searchButton = 3035;            // "Zoeken": the file dialog for the editor
inline constexpr int orbsButton = 3008;              // "Aspecten": the orb dialog
inline constexpr int mapButton = 3033;               // "Kaart": the map definition
inline constexpr int transitsButton = 3040;          // "Transits": the transit dialog (orb, own place)
inline constexpr int okButton = 3023;
inline constexpr int ephemerisOwnButton = 3053;    // "Eigen theorie": ephemeris 0
inline constexpr int ephemerisSwissButton = 3054;  // "Swiss Ephemeris": ephemeris 1
// The longest editor path the field keeps (the toolkit's default would cut a
// path to 32 characters).
inline constexpr int editorTextLimit = 260;
}  // namespace options

// The four on/off options are toggles whose state the program sets itself (the
// toolkit does not check them on a click).
inline constexpr ControlTemplate optionsDialogControls[] = {
    {0, ControlKind::GroupBox, "Efemeride", 15, 163, 190, 30},
    {options::ephemerisOwnButton, ControlKind::RadioButton, "Eigen theorie", 22, 171, 84, 10,
     style::tabStop | style::group},
    {options::ephemerisSwissButton, ControlKind::RadioButton, "Swiss Ephemeris", 108, 171, 92, 10},
    {0, ControlKind::StaticText, "Huizen", 20, 122, 84, 8},
    {options::houseSystemBox, ControlKind::DropDownList, "", 15, 33, 115, 86, style::tabStop | style::group},
    {0, ControlKind::StaticText, "Dierenriem", 143, 121, 84, 8},
    {options::zodiacBox, ControlKind::DropDownList, "", 142, 47, 103, 70, style::tabStop | style::group},
    {options::colourToggle, ControlKind::CheckBox, "Kleuren mode", 142, 70, 134, 10, style::tabStop | style::group},
    {options::hypotheticalsToggle, ControlKind::CheckBox, "Hypothetische Planeten", 141, 57, 134, 10,
     style::tabStop | style::group},
    {options::planetAspectsToggle, ControlKind::CheckBox, "Alleen Planeet Asp. in wiel", 141, 44, 136, 10,
     style::tabStop | style::group},
    {options::progressedHousesToggle, ControlKind::CheckBox, "Prog. huizen van moment", 141, 83, 136, 10,
     style::tabStop | style::group},
    {options::zoneRulesToggle, ControlKind::CheckBox, "Atlas en tijdzoneregels", 141, 135, 136, 10,
     style::tabStop | style::group},
    {0, ControlKind::StaticText, "Zon arc methode", 20, 74, 84, 8},
    {options::methodBox, ControlKind::DropDownList, "", 18, 23, 108, 48, style::tabStop | style::group},
    {options::precessedToggle, ControlKind::CheckBox, "Precessed Zon/Maan ", 15, 44, 114, 9,
     style::tabStop | style::group},
    {0, ControlKind::StaticText, "Editor", 20, 26, 36, 8},
    {options::editorField, ControlKind::EntryField, "", 21, 13, 104, 8, style::tabStop | style::group},
    {options::searchButton, ControlKind::PushButton, "Zoeken", 54, 26, 76, 10, style::tabStop | style::group},
    {options::orbsButton, ControlKind::PushButton, "Aspecten", 142, 26, 49, 14, style::tabStop | style::group},
    {options::mapButton, ControlKind::PushButton, "Kaart", 142, 10, 49, 14, style::tabStop},
    {options::minorAspectsToggle, ControlKind::CheckBox, "Kleine aspecten", 196, 29, 80, 10,
     style::tabStop | style::group},
    {options::transitsButton, ControlKind::PushButton, "Transits", 214, 171, 49, 14, style::tabStop},
    {options::okButton, ControlKind::PushButton, "OK", 221, 12, 40, 14,
     style::tabStop | style::group | style::defaultButton},
    {options::dayNightParsToggle, ControlKind::CheckBox, "Pars dag en nacht", 15, 150, 114, 10,
     style::tabStop | style::group},
    {options::extraPointsToggle, ControlKind::CheckBox, "Chiron en Lilith", 141, 150, 136, 10,
     style::tabStop | style::group},
};
inline constexpr WindowTemplate optionsDialogTemplate{options::templateId,
                                                      TemplateKind::Dialog,
                                                      "Options",
                                                      58,
                                                      55,
                                                      278,
                                                      200,
                                                      frame::titleBar | frame::systemMenu | frame::dialogBorder,
                                                      nullptr,
                                                      optionsDialogControls};

}  // namespace velmaroon
