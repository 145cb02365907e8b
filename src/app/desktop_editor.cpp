#include "app/desktop_editor.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string_view>

#include <unistd.h>

#include "state/app_state.h"
#include "app/stored_entries.h"
#include "app/user_messages.h"
#include "base/codepage.h"
#include "runtime/process.h"
#include "base/strings.h"

namespace velmaroon {
namespace {

std::vector<std::string> splitList(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(separator, start), text.size());
        if (end > start) parts.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string environment(const char* name, const std::string& otherwise) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != 0 ? std::string(value) : otherwise;
}

// The keys of one group of a desktop file or a mimeapps.list.
std::map<std::string, std::string> groupOf(const std::string& file, std::string_view group) {
    std::map<std::string, std::string> keys;
    std::ifstream in(file);
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            inside = line == "[" + std::string(group) + "]";
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!inside || equals == std::string::npos) continue;
        std::string key = line.substr(0, equals), value = line.substr(equals + 1);
        while (!key.empty() && key.back() == ' ') key.pop_back();
        value.erase(0, value.find_first_not_of(' '));
        keys.emplace(key, value);  // the first of a key counts
    }
    return keys;
}

bool isExecutable(const std::string& file) {
    std::error_code error;
    return std::filesystem::is_regular_file(file, error) && ::access(file.c_str(), X_OK) == 0;
}

// The program of an Exec line ("mousepad %F", "\"/opt/my editor/bin/edit\" %U") with
// its full path; "" when it is not there.
std::string programOf(const std::string& exec, const DesktopFolders& folders) {
    std::string word;
    if (!exec.empty() && exec.front() == '"') {
        const std::size_t close = exec.find('"', 1);
        word = exec.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    } else {
        word = exec.substr(0, exec.find(' '));
    }
    if (word.empty()) return "";
    if (word.find('/') != std::string::npos) return isExecutable(word) ? word : "";
    for (const std::string& folder : folders.path) {
        const std::string candidate = folder + "/" + word;
        if (isExecutable(candidate)) return candidate;
    }
    return "";
}

bool opensPlainText(const std::map<std::string, std::string>& entry) {
    const auto mime = entry.find("MimeType");
    if (mime == entry.end()) return false;
    const std::vector<std::string> types = splitList(mime->second, ';');
    return std::find(types.begin(), types.end(), "text/plain") != types.end();
}

std::string valueOr(const std::map<std::string, std::string>& entry, const char* key, const std::string& otherwise) {
    const auto found = entry.find(key);
    return found == entry.end() ? otherwise : found->second;
}

// The application of a desktop file, when it is an editor that runs by itself.
std::optional<DesktopEditor> editorOf(const std::string& file, const DesktopFolders& folders) {
    const std::map<std::string, std::string> entry = groupOf(file, "Desktop Entry");
    if (valueOr(entry, "Type", "") != "Application" || valueOr(entry, "Terminal", "false") == "true" ||
        valueOr(entry, "Hidden", "false") == "true" || !opensPlainText(entry))
        return std::nullopt;
    const std::string program = programOf(valueOr(entry, "Exec", ""), folders);
    if (program.empty()) return std::nullopt;
    return DesktopEditor{valueOr(entry, "Name[nl]", valueOr(entry, "Name", program)), program};
}

// The desktop file of an application id ("org.xfce.mousepad.desktop"), "" when none.
std::string desktopFile(const std::string& id, const DesktopFolders& folders) {
    for (const std::string& folder : folders.data) {
        const std::string file = folder + "/applications/" + id;
        std::error_code error;
        if (std::filesystem::is_regular_file(file, error)) return file;
    }
    return "";
}

}  // namespace

DesktopFolders desktopFoldersFromEnvironment() {
    const std::string home = environment("HOME", "");
    DesktopFolders folders;
    folders.config.push_back(environment("XDG_CONFIG_HOME", home + "/.config"));
    for (std::string& f : splitList(environment("XDG_CONFIG_DIRS", "/etc/xdg"), ':'))
        folders.config.push_back(std::move(f));
    folders.data.push_back(environment("XDG_DATA_HOME", home + "/.local/share"));
    for (std::string& f : splitList(environment("XDG_DATA_DIRS", "/usr/local/share:/usr/share"), ':'))
        folders.data.push_back(std::move(f));
    folders.path = splitList(environment("PATH", "/usr/bin:/bin"), ':');
    return folders;
}

std::optional<DesktopEditor> findDesktopTextEditor(const DesktopFolders& folders) {
    // The user's and the system's choice for plain text first.
    std::vector<std::string> lists;
    for (const std::string& folder : folders.config) lists.push_back(folder + "/mimeapps.list");
    for (const std::string& folder : folders.data) {
        lists.push_back(folder + "/applications/mimeapps.list");
        lists.push_back(folder + "/applications/defaults.list");
    }
    for (const std::string& list : lists)
        for (const char* group : {"Default Applications", "Added Associations"})
            if (const auto keys = groupOf(list, group); keys.count("text/plain"))
                for (const std::string& id : splitList(keys.at("text/plain"), ';'))
                    if (const std::string file = desktopFile(id, folders); !file.empty())
                        if (auto editor = editorOf(file, folders)) return editor;
    // Then any installed application for it, in the order of the folders and names.
    for (const std::string& folder : folders.data) {
        std::vector<std::string> files;
        std::error_code error;
        for (const auto& item : std::filesystem::directory_iterator(folder + "/applications", error))
            if (item.path().extension() == ".desktop") files.push_back(item.path().string());
        std::sort(files.begin(), files.end());
        for (const std::string& file : files)
            if (auto editor = editorOf(file, folders)) return editor;
    }
    return std::nullopt;
}

DesktopEditorOffer offerDesktopEditor(AppState& state, const WindowDescriptor& owner, const std::string& path,
                                      const DesktopFolders& folders) {
    const std::optional<DesktopEditor> editor = findDesktopTextEditor(folders);
    if (!editor) return DesktopEditorOffer::NoEditor;
    const std::string name = utf8ToCp437(editor->name), program = utf8ToCp437(editor->program);
    const std::string question = "Het bestand " + utf8ToCp437(path) + " kon niet worden geopend: de editor \"" +
                                 state.settings.editorProgram.trimmed().str() +
                                 "\" uit de opties is niet gevonden of kon niet starten.\nDe teksteditor van het "
                                 "bureaublad is " +
                                 name + " (" + program + "). Openen met " + name +
                                 "? Dan wordt het ook de editor in de opties.";
    if (!confirmAction(owner, String("Geen editor"), String(question), String("Openen")))
        return DesktopEditorOffer::Declined;
    if (startProgram(String(editor->program), String(path), true) < 0) {
        showUserMessage("Geen editor", "De teksteditor " + name + " (" + program +
                                           ") van het bureaublad kon niet starten. Kies in het menu \"Options\" bij "
                                           "\"Editor\" een andere teksteditor en probeer het opnieuw.");
        return DesktopEditorOffer::Failed;
    }
    state.settings.editorProgram = String(program);
    return DesktopEditorOffer::Opened;
}

}  // namespace velmaroon
