#include "app/map_window.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>

#include "app/dialog_centring.h"
#include "app/embedded_resources.h"
#include "app/program_resources.h"
#include "app/user_messages.h"
#include "data/data_folder.h"
#include "data/settings.h"
#include "data/text_forms.h"
#include "platform/window_surface.h"
#include "runtime/controls.h"
#include "runtime/numbers.h"
#include "runtime/profile.h"
#include "runtime/windows.h"

namespace velmaroon {
namespace {

constexpr int fileField = 3071, searchButton = 3035, fileList = 3038, leftField = 3072, rightField = 3073,
              topField = 3074, bottomField = 3075, testButton = 3076, okButton = 3023;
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

WindowDescriptor mapDescriptor;
WindowDescriptor definitionDescriptor;
bool buttonDown = false;   // button 1 went down inside the map, until it comes up
double longitudePerPixel = 0.0;
double latitudePerPixel = 0.0;

constexpr std::uint32_t mapBackground = 0xEFEFEF;   // the dialogs' grey
const String mapApplication("Map");
const String bitmapKey("Bitmap");

std::string profilePath() { return dataFilePath(settingsFileName); }

bool fileExists(const String& name) {
    if (name.length() == 0) return false;
    std::ifstream in(name.str(), std::ios::binary);
    return in.good();
}

// Loads a picture file; false when it exists but holds no picture the program reads.
bool loadPictureFile(AppState& state, const String& name) {
    Image image = imageFromFile(name);
    const ImageSize size = imageSize(image);
    if (size.width <= 0 || size.height <= 0) return false;
    state.mapImage = image;
    return true;
}

void takeBuiltInMap(AppState& state) {
    state.mapBitmapFile = String("*");
    state.mapImage = builtInMapImage();
    for (int i = 0; i < 4; ++i) state.mapExtent[i] = builtInMapExtent[i];
}

// "*", a missing file and an unreadable one all give the built-in map. True when
// the picture of mapBitmapFile itself was loaded, false when the built-in map was taken.
// With tell set, a file that is there but holds no picture the program reads is
// reported to the user (the dialog's choices; start-up stays quiet).
bool loadNamedMap(AppState& state, bool tell = false) {
    if (state.mapBitmapFile == String("*") || !fileExists(state.mapBitmapFile)) {
        takeBuiltInMap(state);
        return false;
    }
    if (loadPictureFile(state, state.mapBitmapFile)) return true;
    // The box takes the focus from the name field, whose check would tell it again.
    static bool telling = false;
    if (tell && !telling) {
        telling = true;
        showUserMessage("Kaart niet gelezen", "De kaart \"" + state.mapBitmapFile.str() +
                         "\" kan niet worden gelezen: het is geen bitmap (BMP) die Velmaroon kent, of het bestand is "
                         "beschadigd.\nDe ingebouwde kaart wordt gebruikt. Kies met \"Zoeken\" een ander bestand.");
        telling = false;
    }
    takeBuiltInMap(state);
    return false;
}

// The edges stored for a picture file: 8 bytes, four little-endian 16-bit numbers.
void packExtent(const std::int16_t (&extent)[4], unsigned char (&bytes)[8]) {
    for (int i = 0; i < 4; ++i) {
        const auto v = static_cast<std::uint16_t>(extent[i]);
        bytes[2 * i] = static_cast<unsigned char>(v & 0xFF);
        bytes[2 * i + 1] = static_cast<unsigned char>(v >> 8);
    }
}

void writeExtent(ProfileHandle profile, const AppState& state) {
    unsigned char bytes[8];
    packExtent(state.mapExtent, bytes);
    writeNumbers(profile, mapApplication, state.mapBitmapFile, bytes, 1, 8);
}

// Reads the edges of the current picture file; other than 8 stored bytes leave them.
void readExtent(AppState& state) {
    const ProfileHandle profile = openProfile(profilePath());
    if (!profile) return;
    unsigned char bytes[8];
    if (readNumbers(profile, mapApplication, state.mapBitmapFile, bytes, 1, 8) == 0)
        for (int i = 0; i < 4; ++i)
            state.mapExtent[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8));
    closeProfile(profile);
}

// ---- Map window --------------------------------------------------------------

// The client filled with the dialog background and the picture at its natural
// size with its lower-left corner at the client's lower-left corner.
void drawMap() {
    const AppState& state = appState();
    std::unique_ptr<DrawTarget> target = createWindowSurface(mapDescriptor.client);
    if (!target) return;
    const long width = getProperty(mapDescriptor, property::width);
    const long height = getProperty(mapDescriptor, property::height);
    target->setColour(mapBackground);
    target->moveTo(0, 0);
    target->box(static_cast<int>(width) - 1, static_cast<int>(height) - 1, 0, true);
    target->moveTo(0, 0);
    target->drawImage(state.mapImage, ImageNormal);
    target.reset();
    finishWindowDrawing(mapDescriptor.client);
}

void mapLoaded() {
    AppState& state = appState();
    ImageSize size = imageSize(state.mapImage);
    if (size.width <= 0 || size.height <= 0) {
        // A picture without pixels cannot be clicked on: the built-in map stands in.
        takeBuiltInMap(state);
        size = imageSize(state.mapImage);
    }
    // The toolkit's frame puts its border and title outside the window's size, so
    // the window is exactly as large as the picture.
    setProperty(mapDescriptor, property::width, size.width);
    setProperty(mapDescriptor, property::height, size.height);
    centreOverMainWindow(mapDescriptor);
    drawMap();
    longitudePerPixel = size.width > 0 ? (state.mapExtent[1] - state.mapExtent[0]) / double(size.width) : 0.0;
    latitudePerPixel = size.height > 0 ? (state.mapExtent[2] - state.mapExtent[3]) / double(size.height) : 0.0;
}

MessageResult mapMouse(Message message, MessageParam first, MessageParam, bool& handled) {
    if (message != WM_MOUSEMOVE && message != WM_BUTTON1DOWN && message != WM_BUTTON1UP) return 0;
    handled = true;
    const MapPoint point = mapPointAt(appState(), signedLowWord(first), signedHighWord(first));
    if (message == WM_MOUSEMOVE) {
        setTextProperty(mapDescriptor, mapTitle(point));
    } else if (message == WM_BUTTON1DOWN) {
        buttonDown = true;
    } else if (buttonDown) {
        buttonDown = false;
        appState().workChart.longitude = point.longitude;
        appState().workChart.latitude = point.latitude;
        closeWindow(mapDescriptor, 0);
    }
    return 0;
}

const WindowHandlers mapHandlers = WindowHandlers(&mapDescriptor)
                                       .onLoaded(mapLoaded)
                                       .onPaint([] { drawMap(); })
                                       .onCommand([](int id) {
                                           if (id == DID_CANCEL) closeWindow(mapDescriptor, 0);
                                       })
                                       .onOther(mapMouse)
                                       .withClientKeys();

MessageResult mapProcedure(WindowHandle w, Message m, MessageParam a, MessageParam b) {
    return runWindowProcedure(mapHandlers, w, m, a, b);
}

void useMapTemplates();

void runMapWindow(const WindowDescriptor& owner) {
    useMapTemplates();
    if (!windowClassProcedure("map")) registerMapWindowClass();
    prepareWindow(mapDescriptor, mapWindowId, "Frame", nullptr);
    if (!loadWindow(mapDescriptor, owner)) return;
    runModal(mapDescriptor);
    destroyWindow(mapDescriptor);
}

// ---- Map definition dialog ---------------------------------------------------

WindowDescriptor definitionControl(int id) { return findChild(definitionDescriptor, id, ""); }


void showDefinition() {
    const AppState& state = appState();
    for (int i = 0; i < 4; ++i)
        setTextProperty(definitionControl(extentFields[i]), wholeNumberText(state.mapExtent[i]));
    setTextProperty(definitionControl(fileField), state.mapBitmapFile);
}

// A picture file name with the extension ".bmp": appended to a name without '.',
// put in place of everything from the first '.' on otherwise. Only the file's own
// name counts, not the folders before it: "kaarten.oud/europa" gives
// "kaarten.oud/europa.bmp", "europa.gif" gives "europa.bmp".
String withBitmapExtension(const String& name) {
    const std::string text = name.str();
    const std::size_t slash = text.find_last_of('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = text.find('.', start);
    return String(text.substr(0, dot == std::string::npos ? text.size() : dot) + ".bmp");
}

// Whether a name ends in ".bmp" in any letter case: such a name is taken as it is,
// so that "EUROPA.BMP" as "Zoeken" chose it stays that file.
bool hasBitmapExtension(const String& name) {
    const std::string text = name.str();
    if (text.size() < 4) return false;
    std::string tail = text.substr(text.size() - 4);
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".bmp";
}

// The file a name in field 3071 stands for: the name itself when it ends in ".bmp"
// (any letter case), otherwise the name with ".bmp", or with ".BMP" when only that exists.
String bitmapFileFor(const String& name) {
    if (hasBitmapExtension(name)) return name;
    const String lower = withBitmapExtension(name);
    if (fileExists(lower)) return lower;
    const std::string text = lower.str();
    const String upper(text.substr(0, text.size() - 4) + ".BMP");
    return fileExists(upper) ? upper : lower;
}

// Field 3071 left: the name is checked and its picture loaded.
void checkFileField() {
    AppState& state = appState();
    String name = getTextProperty(definitionControl(fileField));
    if (name.length() == 0) name = String("*");
    state.mapBitmapFile = name == String("*") ? name : bitmapFileFor(name);
    // An unreadable file is told once: the field shows "*" afterwards.
    if (loadNamedMap(state, true)) readExtent(state);
    showDefinition();
}

void definitionLoaded() {
    AppState& state = appState();
    centreOverMainWindow(definitionDescriptor);
    setTextProperty(definitionControl(fileField), state.mapBitmapFile);
    const ProfileHandle profile = openProfile(profilePath());
    String keys;
    if (profile) {
        writeExtent(profile, state);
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
        if (key != bitmapKey && fileExists(key)) insertItem(list, key, listEnd);
        start = end + 1;
    }
    showDefinition();
}

void definitionControlEvent(int id, int code) {
    AppState& state = appState();
    if (id == fileField && code == EN_CHANGE) {
        state.mapBitmapFile = getTextProperty(definitionControl(fileField));
    } else if (id == fileField && code == EN_KILLFOCUS) {
        checkFileField();
    } else if (id == fileList && code == CBN_ENTER) {
        const WindowDescriptor list = definitionControl(fileList);
        const int selected = selectedItem(list);
        if (selected < 0) return;
        const String chosen = itemText(list, selected);
        setTextProperty(definitionControl(fileField), chosen);
        state.mapBitmapFile = chosen;
        loadNamedMap(state, true);
        readExtent(state);
        showDefinition();
    } else if (code == EN_CHANGE) {
        for (int i = 0; i < 4; ++i)
            if (id == extentFields[i])
                state.mapExtent[i] = readWholeNumber(getTextProperty(definitionControl(id)));
    }
}

void definitionCommand(int id) {
    AppState& state = appState();
    if (id == searchButton) {
        const String chosen = fileOpenDialog("Open File", String("*.BMP"));
        if (chosen.isAbsent() || chosen.length() == 0) return;
        setTextProperty(definitionControl(fileField), chosen);
        state.mapBitmapFile = chosen;
        if (!loadNamedMap(state, true))
            for (int i = 0; i < 4; ++i)
                setTextProperty(definitionControl(extentFields[i]), wholeNumberText(state.mapExtent[i]));
        setTextProperty(definitionControl(fileField), state.mapBitmapFile);
    } else if (id == testButton) {
        testMap();
    } else if (id == okButton) {
        state.mapBitmapFile = getTextProperty(definitionControl(fileField));
        const ProfileHandle profile = openProfile(profilePath());
        if (profile) {
            writeExtent(profile, state);
            writeTexts(profile, mapApplication, bitmapKey, &state.mapBitmapFile, 1);
            closeProfile(profile);
        }
        closeWindow(definitionDescriptor, 0);
    }
}

const WindowHandlers definitionHandlers = WindowHandlers(&definitionDescriptor)
                                              .onLoaded(definitionLoaded)
                                              .onCommand(definitionCommand)
                                              .onControl(definitionControlEvent);

MessageResult definitionProcedure(WindowHandle w, Message m, MessageParam a, MessageParam b) {
    return runWindowProcedure(definitionHandlers, w, m, a, b);
}

}  // namespace

const WindowTemplate mapWindowTemplate{mapWindowId, TemplateKind::Frame, " ", 40, 40, 200, 160,
                                       frame::titleBar | frame::systemMenu | frame::dialogBorder, "map"};
const WindowTemplate mapDefinitionTemplate{mapDefinitionId, TemplateKind::Dialog, "Kaart Definitie", 129, 67, 284,
                                           93, frame::titleBar | frame::systemMenu | frame::dialogBorder, nullptr,
                                           definitionControls};

namespace {
void useMapTemplates() {
    static const WindowTemplate templates[] = {mapWindowTemplate, mapDefinitionTemplate};
    useProgramResources(ModuleResources{templates});
}
}  // namespace

void registerMapWindowClass() { registerWindowClass("map", mapProcedure); }

Image builtInMapImage() {
    static bool registered = false;
    if (!registered) {
        const std::span<const unsigned char> bytes = embeddedResource("builtin_map.bmp");
        registerImageResource(builtInMapId, std::span<const std::uint8_t>(bytes.data(), bytes.size()));
        registered = true;
    }
    return imageFromResource(BitmapImage, builtInMapId);
}

void loadMapAtStart(AppState& state) { loadNamedMap(state); }

MapPoint mapPointAt(const AppState& state, int x, int y) {
    MapPoint p;
    p.longitude = static_cast<std::int16_t>(state.mapExtent[0] + x * longitudePerPixel);
    p.latitude = static_cast<std::int16_t>(state.mapExtent[3] + y * latitudePerPixel);
    return p;
}

String mapTitle(const MapPoint& point) {
    String longitude = formatAngle(std::abs(point.longitude));
    if (longitude.length() > 0) longitude += String(point.longitude < 0 ? "O" : "W");
    String latitude = formatAngle(std::abs(point.latitude));
    if (latitude.length() > 0) latitude += String(point.latitude < 0 ? "Z" : "N");
    return longitude + String(" - ") + latitude;
}

void pickFromMap(const WindowDescriptor& owner) { runMapWindow(owner); }

void testMap() {
    ChartRecord& chart = appState().workChart;
    const std::int16_t latitude = chart.latitude, longitude = chart.longitude, zone = chart.zoneOffset;
    runMapWindow(mainWindowDescriptor());
    chart.latitude = latitude;
    chart.longitude = longitude;
    chart.zoneOffset = zone;
}

namespace {

// The settings file as it was before the dialog wrote to it: a cancelled dialog
// puts it back (written beside it and renamed over it, as the settings always are).
struct ProfileCopy {
    bool existed = false;
    std::string bytes;
};

ProfileCopy copyProfile() {
    ProfileCopy copy;
    std::ifstream in(profilePath(), std::ios::binary);
    if (!in) return copy;
    copy.existed = true;
    copy.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return copy;
}

void putProfileBack(const ProfileCopy& copy) {
    std::error_code ignored;
    if (!copy.existed) {
        std::filesystem::remove(profilePath(), ignored);
        return;
    }
    const std::string next = profilePath() + ".new";
    {
        std::ofstream out(next, std::ios::binary | std::ios::trunc);
        out.write(copy.bytes.data(), static_cast<std::streamsize>(copy.bytes.size()));
        if (!out.flush()) {
            std::filesystem::remove(next, ignored);
            return;
        }
    }
    std::filesystem::rename(next, profilePath(), ignored);
}

}  // namespace

void defineMap() {
    useMapTemplates();
    prepareWindow(definitionDescriptor, mapDefinitionId, "Dialog", definitionProcedure);
    const ProfileCopy before = copyProfile();
    if (!loadWindow(definitionDescriptor, mainWindowDescriptor())) return;
    const int result = runModal(definitionDescriptor);
    destroyWindow(definitionDescriptor);
    if (result == cancelledResult) putProfileBack(before);
}

WindowDescriptor& mapWindow() { return mapDescriptor; }
WindowDescriptor& mapDefinitionDialog() { return definitionDescriptor; }

}  // namespace velmaroon
