#pragma once
// The toolkit's standard file-open dialog, for the buttons that let the user look
// for a file ("Zoeken" of the options dialog and of the map definition).
#include <functional>
#include <string_view>

#include "runtime/messages.h"
#include "runtime/strings.h"

namespace velmaroon {

// Shows the file-open dialog modally over `owner` (a window of the program, or 0),
// centred on it, with the title and the initial file name given; a name with
// wildcards ("*.EXE") filters the files shown. Answers the chosen file's full path
// as the dialog gives it (letter case kept), or an absent string when the user
// cancels.
//   openFileDialog(options, "Open File", "*.EXE") gives "/usr/bin/nano" when the user picks nano.
String openFileDialog(WindowHandle owner, std::string_view title, const String& initialName);

// Tests answer the file dialog themselves: while an answer is set, openFileDialog
// calls it with the title and initial name instead of showing the dialog. An empty
// function shows the real dialog again.
using FileDialogAnswer = std::function<String(std::string_view title, const String& initialName)>;
void setFileDialogAnswer(FileDialogAnswer answer);

}  // namespace velmaroon
