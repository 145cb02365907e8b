#pragma once
// The messages of a save that did not happen: the person dialog's and the place
// dialog's "Save" and "OK" say in Dutch what stopped them and what to do, through
// the program's error box, and their dialog stays open.
#include <string>

#include "data/data_lines.h"

namespace velmaroon {

// The text for a result that is not a success. fileName is the data file that was
// to receive the line ("velto.bse" or "velto.loc"); the folder is the data folder.
//   a full disk (ENOSPC) for velto.bse gives "velto.bse kon niet worden opgeslagen:
//   de schijf is vol. ..."
std::string saveFailureText(const SaveResult& result, const char* fileName);

// Shows the text of saveFailureText in the error box, titled "Opslaan mislukt"
// when something was to be written and "Gegevens onvolledig" when the data are
// not complete yet.
void reportSaveFailure(const SaveResult& result, const char* fileName);

}  // namespace velmaroon
