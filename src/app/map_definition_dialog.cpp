#include "app/map_window.h"

#include <cctype>
#include <cerrno>
#include <optional>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/dialog_centring.h"
#include "app/map_picture.h"
#include "app/program_resources.h"
#include "data/data_lines.h"
#include "text/text_forms.h"
#include "runtime/controls.h"
#include "base/numbers.h"
#include "base/profile.h"
#include "runtime/windows.h"
#include "base/strings.h"
#include "runtime/messages.h"
#include "runtime/templates.h"
#include "runtime/window.h"
#include "state/app_state.h"

// The map definition dialog (template 3070): the picture file and the
// coordinates of its edges.

namespace velmaroon {
namespace {

using map_definition::fileField, map_definition::searchButton, map_definition::fileList, map_definition::leftField,
    map_definition::rightField, map_definition::topField, map_definition::bottomField, map_definition::testButton,
    map_definition::okButton;
// In the order of AppState::mapExtent: field i shows and sets mapExtent[i]. MapScale reads the
// same order, so the built-in map shows -192 and -452 for left and right, 3230 and 3035 for top
// and bottom.
constexpr int extentFields[4] = {leftField, rightField, topField, bottomField};

constexpr ControlTemplate definitionControls[] = {
    {0, ControlKind::StaticText, "Bitmap file Naam", 10, 69, 86, 8},
    {fileField, ControlKind::EntryField, "", 101, 69, 166, 8, style::tabStop | style::group},
    {searchButton, ControlKind::PushButton, "Zoeken", 11, 57, 76, 10, style::tabStop | style::group},
    {fileList, ControlKind::DropDownList, "", 99, 26, 172, 40, style::tabStop | style::group},
    {0, ControlKind::StaticText, "Lengte links/rechts (')", 10, 38, 100, 8},
    {leftField, ControlKind::EntryField, "", 112, 39, 48, 8, style::tabStop | style::group},
    {rightField, ControlKind::EntryField, "", 172, 39, 48, 8, style::tabStop},
    {0, ControlKind::StaticText, "Breedte boven/onder (')", 10, 24, 100, 8},
    {topField, ControlKind::EntryField, "", 112, 24, 48, 8, style::tabStop},
    {bottomField, ControlKind::EntryField, "", 172, 24, 48, 8, style::tabStop},
    {testButton, ControlKind::PushButton, "Test", 235, 33, 40, 14, style::tabStop | style::group},
    {okButton, ControlKind::PushButton, "OK", 235, 13, 40, 14, style::tabStop | style::defaultButton},
    {0, ControlKind::StaticText, "(') = boogminuten; west en noord +, oost en zuid -", 10, 10, 220, 8},
};

// The map definition dialog over the state it is given.
struct MapDefinitionDialog {
    explicit MapDefinitionDialog(AppState& s) : state(s) {}
    AppState& state;
    // The box about an unreadable map is up: it takes the focus from the name field,
    // whose check would tell it again.
    bool telling = false;
    // loadNamedMap, telling the user when the file cannot be read, once.
    bool loadMap() {
        const bool outer = telling;
        telling = true;
        const bool loaded = loadNamedMap(state, !outer);
        telling = outer;
        return loaded;
    }

    WindowDescriptor definitionDescriptor;

    WindowDescriptor definitionControl(int id);
    void showDefinition();
    String withBitmapExtension(const String& name);
    bool hasBitmapExtension(const String& name);
    String bitmapFileFor(const String& name);
    void checkFileField();
    void definitionLoaded();
    void definitionControlEvent(int id, int code);
    void definitionCommand(int id);

    const WindowHandlers definitionHandlers =
        WindowHandlers(&definitionDescriptor)
            .onLoaded([this] { definitionLoaded(); })
            .onCommand([this](int id) { definitionCommand(id); })
            .onControl([this](int id, int code) { definitionControlEvent(id, code); })
            .ofObject(this);
};

WindowDescriptor MapDefinitionDialog::definitionControl(int id) { return findChild(definitionDescriptor, id, ""); }

void MapDefinitionDialog::showDefinition() {
    for (int i = 0; i < 4; ++i)
        setTextProperty(definitionControl(extentFields[i]), wholeNumberText(state.settings.mapExtent[i]));
    setTextProperty(definitionControl(fileField), state.settings.mapBitmapFile);
}

// A picture file name with the extension ".bmp": appended to a name without '.',
// put in place of everything from the first '.' on otherwise. Only the file's own
// name counts, not the folders before it: "kaarten.oud/europa" gives
// "kaarten.oud/europa.bmp", "europa.gif" gives "europa.bmp".
String MapDefinitionDialog::withBitmapExtension(const String& name) {
    const std::string text = name.str();
    const std::size_t slash = text.find_last_of('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = text.find('.', start);
    return String(text.substr(0, dot == std::string::npos ? text.size() : dot) + ".bmp");
}

// Whether a name ends in ".bmp" in any letter case: such a name is taken as it is,
// so that "EUROPA.BMP" as "Zoeken" chose it stays that file.
bool MapDefinitionDialog::hasBitmapExtension(const String& name) {
    const std::string text = name.str();
    if (text.size() < 4) return false;
    std::string tail = text.substr(text.size() - 4);
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".bmp";
}

// The file a name in field 3071 stands for: the name itself when it ends in ".bmp"
// (any letter case), otherwise the name with ".bmp", or with ".BMP" when only that exists.
String MapDefinitionDialog::bitmapFileFor(const String& name) {
    if (hasBitmapExtension(name)) return name;
    const String lower = withBitmapExtension(name);
    if (mapFileExists(lower)) return lower;
    const std::string text = lower.str();
    const String upper(text.substr(0, text.size() - 4) + ".BMP");
    return mapFileExists(upper) ? upper : lower;
}

// Field 3071 left: the name is checked and its picture loaded.
void MapDefinitionDialog::checkFileField() {
    String name = getTextProperty(definitionControl(fileField));
    if (name.length() == 0) name = String("*");
    state.settings.mapBitmapFile = name == String("*") ? name : bitmapFileFor(name);
    // An unreadable file is told once: the field shows "*" afterwards.
    if (loadMap()) readMapExtent(state);
    showDefinition();
}

void MapDefinitionDialog::definitionLoaded() {
    centreOverMainWindow(definitionDescriptor);
    setTextProperty(definitionControl(fileField), state.settings.mapBitmapFile);
    const ProfileHandle profile = openProfile(mapSettingsPath());
    String keys;
    if (profile) {
        writeMapExtent(profile, state);
        keys = listKeys(profile, mapApplication);
        closeProfile(profile);
    }
    const WindowDescriptor list = definitionControl(fileList);
    const std::string all = keys.str();
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = all.find(',', start);
        if (end == std::string::npos) end = all.size();
        const String key(all.substr(start, end - start));
        if (key != bitmapKey && mapFileExists(key)) insertItem(list, key, listEnd);
        start = end + 1;
    }
    showDefinition();
}

void MapDefinitionDialog::definitionControlEvent(int id, int code) {
    if (id == fileField && code == EN_CHANGE) {
        state.settings.mapBitmapFile = getTextProperty(definitionControl(fileField));
    } else if (id == fileField && code == EN_KILLFOCUS) {
        checkFileField();
    } else if (id == fileList && code == CBN_ENTER) {
        const WindowDescriptor list = definitionControl(fileList);
        const int selected = selectedItem(list);
        if (selected < 0) return;
        const String chosen = itemText(list, selected);
        setTextProperty(definitionControl(fileField), chosen);
        state.settings.mapBitmapFile = chosen;
        loadMap();
        readMapExtent(state);
        showDefinition();
    } else if (code == EN_CHANGE) {
        for (int i = 0; i < 4; ++i)
            if (id == extentFields[i])
                state.settings.mapExtent[i] = readWholeNumber(getTextProperty(definitionControl(id)));
    }
}

void MapDefinitionDialog::definitionCommand(int id) {
    if (id == searchButton) {
        const String chosen = fileOpenDialog("Open File", String("*.BMP"));
        if (chosen.isAbsent() || chosen.length() == 0) return;
        setTextProperty(definitionControl(fileField), chosen);
        state.settings.mapBitmapFile = chosen;
        if (!loadMap())
            for (int i = 0; i < 4; ++i)
                setTextProperty(definitionControl(extentFields[i]), wholeNumberText(state.settings.mapExtent[i]));
        setTextProperty(definitionControl(fileField), state.settings.mapBitmapFile);
    } else if (id == testButton) {
        testMap(state);
    } else if (id == okButton) {
        state.settings.mapBitmapFile = getTextProperty(definitionControl(fileField));
        const ProfileHandle profile = openProfile(mapSettingsPath());
        if (profile) {
            writeMapExtent(profile, state);
            writeTexts(profile, mapApplication, bitmapKey, &state.settings.mapBitmapFile, 1);
            closeProfile(profile);
        }
        closeWindow(definitionDescriptor, 0);
    }
}

}  // namespace

// Stands outside the unnamed namespace because useMapTemplates() in the map window's module
// registers it together with the map window's template.
const WindowTemplate mapDefinitionTemplate{mapDefinitionId,
                                           TemplateKind::Dialog,
                                           "Kaart Definitie",
                                           129,
                                           67,
                                           284,
                                           93,
                                           frame::titleBar | frame::systemMenu | frame::dialogBorder,
                                           nullptr,
                                           definitionControls};

namespace {

// The settings file as it was before the dialog wrote to it: a cancelled dialog
// puts it back (written beside it and renamed over it, as the settings always are).
struct ProfileCopy {
    bool existed = false;
    bool plain = true;  // a pipe or a device in its place is neither read nor put back
    std::string bytes;
};

ProfileCopy copyProfile() {
    ProfileCopy copy;
    int error = 0;
    std::optional<std::string> bytes = readPlainFile(mapSettingsPath(), &error);
    copy.existed = bytes.has_value() || error != ENOENT;
    copy.plain = bytes.has_value();
    if (bytes) copy.bytes = std::move(*bytes);
    return copy;
}

void putProfileBack(const ProfileCopy& copy) {
    std::error_code ignored;
    if (copy.existed && !copy.plain) return;
    if (!copy.existed) {
        std::filesystem::remove(mapSettingsPath(), ignored);
        return;
    }
    const std::string next = mapSettingsPath() + ".new";
    {
        std::ofstream out(next, std::ios::binary | std::ios::trunc);
        out.write(copy.bytes.data(), static_cast<std::streamsize>(copy.bytes.size()));
        if (!out.flush()) {
            std::filesystem::remove(next, ignored);
            return;
        }
    }
    std::filesystem::rename(next, mapSettingsPath(), ignored);
}

}  // namespace

void defineMap(AppState& state) {
    useMapTemplates();
    MapDefinitionDialog dialog(state);
    WindowDescriptor& d = dialog.definitionDescriptor;
    prepareWindow(d, mapDefinitionId, "Dialog", dialog.definitionHandlers);
    const ProfileCopy before = copyProfile();
    if (!loadWindow(d, mainWindowDescriptor())) return;
    const int result = runModal(d);
    destroyWindow(d);
    if (result == cancelledResult) putProfileBack(before);
}

WindowDescriptor mapDefinitionDialog() { return runningWindow(mapDefinitionId); }

}  // namespace velmaroon
