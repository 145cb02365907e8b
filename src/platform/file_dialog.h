#pragma once
// The toolkit's standard dialog for choosing a file to open.
#include <functional>

#include "runtime/messages.h"
#include "runtime/strings.h"

namespace velmaroon {

// Shows the file-open dialog titled `title`, centred over `owner`, starting with
// `initialName` (a pattern such as "*.BMP" names the filter and the folder is the
// current one). Returns the full path of the file the user confirmed, as 8-bit
// program text, or an absent string when the user cancelled.
String chooseFileToOpen(const String& title, const String& initialName, WindowHandle owner);

// Tests answer the dialog themselves: while a stand-in is set, it is called in
// place of the dialog with the title and the initial name. An empty function
// brings the real dialog back.
using FileDialogStandIn = std::function<String(const String& title, const String& initialName)>;
void setFileDialogStandIn(FileDialogStandIn standIn);

}  // namespace velmaroon
