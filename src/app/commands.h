#pragma once
// The command ids of the main window, and the commands of the main window that
// open dialogs. The main window's command table calls them by command id; each
// lives with its dialog. All of them work on the program state the main window
// hands them and return when their dialog has closed.

namespace velmaroon {

// Command ids of the main window: menu items, submenus and tool-bar buttons.
enum CommandId : int {
    OptionsButton = 2,
    // clang-format off
    SubmenuProgram = 2000, MenuPerson = 2001, MenuText = 2002, MenuWheel = 2003, MenuPrint = 2004, MenuLegend = 2005,
    MenuOptions = 2006, SubmenuEdit = 2007, MenuNames = 2008, MenuPlaces = 2009, MenuInfo = 2010, MenuExit = 2011,
    SubmenuAspects = 2012, MenuAspects = 2013, MenuMidpoints = 2014, MenuHarmonics = 2015,
    SubmenuRelations = 2016, MenuPerson1 = 2017, MenuPerson2 = 2018, MenuComposite = 2019, MenuRelationship = 2020,
    SubmenuSolars = 2021, MenuSolar = 2022, MenuLunar = 2023, MenuProgressed = 2024,
    SubmenuHelp = 2025, MenuHelpIndex = 2026, MenuHelpGeneral = 2027, MenuHelpUsing = 2028, MenuHelpKeys = 2029,
    MenuBiWheel = 2030, MenuTransits = 2031, MenuTransitGraph = 2032, MenuNow = 2033, MenuTransitFilter = 2034,
    MenuNextMonth = 2035, MenuPreviousMonth = 2036,
    MenuImport = 2037, MenuExport = 2038,
    PersonButton = 3002, WheelButton = 3003, ExitButton = 3004, LegendButton = 3006, ReportButton = 3007,
    AspectsButton = 3008, RelationshipButton = 3009, TimingButton = 3010, PrintButton = 3011, NowButton = 3012,
    // clang-format on
};

// Greyed on the start screen: the tool-bar buttons that need a chart ...
inline constexpr int startScreenDisabledButtons[6] = {WheelButton, AspectsButton, RelationshipButton,
                                                      PrintButton, ReportButton,  TimingButton};
// ... and the menu items "Text", "Wiel", "Print" and the submenus "Relaties",
// "Solars" and "Aspecten".
inline constexpr int startScreenDisabledMenus[6] = {MenuText,         MenuWheel,     MenuPrint,
                                                    SubmenuRelations, SubmenuSolars, SubmenuAspects};

// The about box of "Info".
namespace about {
inline constexpr int templateId = 3080;
inline constexpr int okButton = 3023;
}  // namespace about

struct AppState;

void enterPerson(AppState& state);               // 2001 "Persoon", button 3002: person dialog, natal chart, report
void editPartner(AppState& state, int partner);  // 2017 "Persoon1" (1), 2018 "Persoon2" (2)
void showRelationship(AppState& state);          // button 3009: both partners, then the relationship view
void openOptions(AppState& state);               // 2006 "Options", button 2: options dialog
void showAboutBox(AppState& state);              // 2010 "Info"
void showHarmonics(AppState& state);             // 2015 "Harmonischen": harmonic dialog, then the harmonics view
void runTimingCommand(AppState& state, int commandId);  // 3010 timing list, 2022 "Zon", 2023 "Maan", 2024 "Progressed"

}  // namespace velmaroon
