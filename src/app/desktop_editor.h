#pragma once
// The desktop's text editor, for "Namen" and "Plaatsen" when neither the editor of
// the options nor the desktop's opener can open a data file (a desktop without
// xdg-open, an editor "E.EXE" that exists nowhere). The editor is found the way
// the desktop finds the application for a plain text file (the freedesktop.org
// "Desktop Entry" and "MIME Applications Associations" specifications): the
// default for text/plain in mimeapps.list, else the first installed application
// (a .desktop file in an "applications" folder) that opens text/plain and does not
// need a terminal.
#include <optional>
#include <string>
#include <vector>

#include "state/app_state.h"
#include "runtime/window.h"

namespace velmaroon {

// Where the desktop keeps its settings and applications: by default
// $XDG_CONFIG_HOME (~/.config) and $XDG_CONFIG_DIRS (/etc/xdg) for mimeapps.list,
// $XDG_DATA_HOME (~/.local/share) and $XDG_DATA_DIRS (/usr/local/share, /usr/share)
// for the applications, $PATH for their programs. Earlier folders win.
struct DesktopFolders {
    std::vector<std::string> config;  // folders holding mimeapps.list
    std::vector<std::string> data;    // folders holding applications/
    std::vector<std::string> path;    // folders of programs
};
DesktopFolders desktopFoldersFromEnvironment();

// A text editor of the desktop: its name as the desktop shows it and the program
// that starts it, with its full path.
//   {"Mousepad", "/usr/bin/mousepad"}
struct DesktopEditor {
    std::string name;     // UTF-8
    std::string program;  // the first word of its Exec line, found on the path
};

// The desktop's editor for plain text files; nullopt when the desktop has none
// that runs without a terminal.
std::optional<DesktopEditor> findDesktopTextEditor(const DesktopFolders& folders);

// What "Namen" or "Plaatsen" does when nothing could open the data file at `path`:
// when the desktop has a text editor, the confirmation dialog (owned by `owner`)
// offers to open the file in it; "Openen" starts it and makes it the editor of the
// options (in state.settings). NoEditor when the desktop has none (the caller says so), Opened when it
// was started, Declined when the user chose not to, Failed when it could not be
// started (the user has been told).
enum class DesktopEditorOffer { NoEditor, Opened, Declined, Failed };
DesktopEditorOffer offerDesktopEditor(AppState& state, const WindowDescriptor& owner, const std::string& path,
                                      const DesktopFolders& folders = desktopFoldersFromEnvironment());

}  // namespace velmaroon
