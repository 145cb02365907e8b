#pragma once
// The messages the program gives the user in its error box, in Dutch: what went
// wrong and what to do. The person dialog's and the place dialog's "Save" and "OK"
// say what stopped them (their dialog stays open); "Namen" and "Plaatsen" say when
// no editor could open the file.
#include <string>

#include "data/data_lines.h"
#include "base/strings.h"

namespace velmaroon {

// Why writing the data file `fileName` (velto.bse, velto.loc) of the data folder
// failed, and what the user can do about it, in Dutch: ENOSPC gives {"de schijf is
// vol", "Maak ruimte vrij"}; a link to a file out of reach says where it points.
struct WriteFailureText {
    std::string reason, remedy;
};
WriteFailureText dataFileWriteFailure(int errorNumber, const char* fileName);

// The text for a result that is not a success. fileName is the data file that was
// to receive the line ("velto.bse" or "velto.loc"); the folder is the data folder.
//   a full disk (ENOSPC) for velto.bse gives "velto.bse kon niet worden opgeslagen:
//   de schijf is vol. ..."
std::string saveFailureText(const SaveResult& result, const char* fileName);

// Shows the text of saveFailureText in the error box, titled "Opslaan mislukt"
// when something was to be written and "Gegevens onvolledig" when the data are
// not complete yet.
void reportSaveFailure(const SaveResult& result, const char* fileName);

// The text for "Namen" or "Plaatsen" when neither the editor of the options nor
// the desktop could open the data file at `path`.
std::string editorMissingText(const String& editorProgram, const std::string& path);

// The text for a settings profile (velto.ini) that could not be saved when the
// program ends, for the error number saveSettings answered: what is lost, why,
// and what to do before the next start.
//   EACCES gives "De instellingen konden niet worden opgeslagen in velto.ini: de
//   map ... is niet beschrijfbaar. ..."
std::string settingsSaveFailureText(int errorNumber);

// The text for the user's files found at start-up to be no plain file (a pipe, a
// device such as a link to /dev/zero, a folder): velto.bse, velto.loc, velto.ini
// and the map picture named in the profile (mapFile, "*" for the built-in map). Such a file
// is never read or written; the text names each one, says what it is and what
// the program does without it. Empty when every file is a plain file or absent.
std::string oddFilesAtStartText(const String& mapFile);

// The question of a start that finds another session of the program on the data
// folder; broughtForward says that its window has come to the front. The answers
// are "Toch openen" and "Stoppen".
std::string otherSessionText(bool broughtForward);

// The Dutch text of a system error number, to stand inside a message where the
// system's own (English) text would: ENOSPC gives "er is geen ruimte meer op het
// apparaat", ELOOP "een symbolische koppeling die in een kring naar zichzelf
// verwijst (...)"; a number without a text of its own "systeemfout nummer N".
std::string systemErrorText(int errorNumber);

// Shows `text` (code page 437) in the program's error box under `title`; without
// a window system it goes to the error stream.
void showUserMessage(const char* title, const std::string& text);

}  // namespace velmaroon
