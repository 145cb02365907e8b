#pragma once
// The commands of the main window that open dialogs. The main window's command
// table calls them by command id; each lives with its dialog. All of them work
// on appState() and return when their dialog has closed.

namespace velmaroon {

void enterPerson();             // 2001 "Persoon", button 3002: person dialog, natal chart, report
void editPartner(int partner);  // 2017 "Persoon1" (1), 2018 "Persoon2" (2)
void showRelationship();        // button 3009: both partners, then the relationship view
void openOptions();             // 2006 "Options", button 2: options dialog
void showAboutBox();            // 2010 "Info"
void showHarmonics();           // 2015 "Harmonischen": harmonic dialog, then the harmonics view
void runTimingCommand(int commandId);  // 3010 timing list, 2022 "Zon", 2023 "Maan", 2024 "Progressed"

}  // namespace velmaroon
