#pragma once
// "Importeren..." and "Exporteren..." of the Velmaroon menu: persons from an AAF
// file into velto.bse (and their places into velto.loc), and the stored persons
// out to an AAF or a CSV file. The rules of the formats are in data/aaf.h and
// data/aaf_import.h; these are the dialogs.
//
// Import: the user chooses a .aaf file, sees the records found in the list of
// the import dialog (name, date, place and what is missing or doubtful; the notes
// of the record last chosen or left under the list), chooses all or some (Space
// in the list; records already stored and names twice in the file start
// unchosen), confirms, and all chosen records are appended or none.
// Export: all persons or those chosen in the list, as AAF or CSV, to the file
// named in the dialog.

#include "runtime/window.h"

namespace velmaroon {

// The import dialog (template 3200).
namespace import_dialog {
inline constexpr int templateId = 3200;
inline constexpr int headline = 3201, recordList = 3202, notesText = 3203, importButton = 3204, allButton = 3205,
                     noneButton = 3206, cancelButton = 3207;
}  // namespace import_dialog

// The export dialog (template 3210).
namespace export_dialog {
inline constexpr int templateId = 3210;
inline constexpr int allPersons = 3211, chosenPersons = 3212, personList = 3213, aafFormat = 3214, csvFormat = 3215,
                     fileField = 3216, statusText = 3217, exportButton = 3218, cancelButton = 3219, browseButton = 3223;
}  // namespace export_dialog

// The outcome box of both (template 3220): a text and "OK".
namespace exchange_outcome {
inline constexpr int templateId = 3220;
inline constexpr int text = 3221, okButton = 3222;
}  // namespace exchange_outcome

// "Importeren...": useAtlas is the option "Atlas en tijdzoneregels" (coordinates
// and zones of records that lack them).
void importCharts(bool useAtlas);

// "Exporteren...".
void exportCharts();

// The dialogs while they run, for tests.
WindowDescriptor importDialog();
WindowDescriptor exportDialog();
WindowDescriptor exchangeOutcomeBox();

}  // namespace velmaroon
