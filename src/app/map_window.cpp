#include "app/map_window.h"

#include <cstdlib>

#include "app/dialog_centring.h"
#include "app/map_picture.h"
#include "app/program_resources.h"
#include "text/text_forms.h"
#include "platform/window_surface.h"
#include "runtime/controls.h"
#include "base/numbers.h"
#include "runtime/windows.h"
#include "base/draw_target.h"
#include "base/image.h"
#include "base/strings.h"
#include "engine/chart_record.h"
#include "runtime/messages.h"

namespace velmaroon {
namespace {

WindowDescriptor mapDescriptor;

// The map window while it is open; runMapWindow keeps one for each window.
struct OpenMap {
    bool buttonDown = false;  // button 1 went down inside the map, until it comes up
    MapScale scale;           // of the picture shown
};
OpenMap* openMap = nullptr;

constexpr std::uint32_t mapBackground = 0xEFEFEF;  // the dialogs' grey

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
        // Start-up leaves it undecoded (with "*" and its edges named), so that the
        // first showing of the map is where it is decoded.
        takeBuiltInMap(state);
        size = imageSize(state.mapImage);
    }
    // The toolkit's frame puts its border and title outside the window's size, so
    // the window is exactly as large as the picture.
    setProperty(mapDescriptor, property::width, size.width);
    setProperty(mapDescriptor, property::height, size.height);
    centreOverMainWindow(mapDescriptor);
    drawMap();
    if (openMap) openMap->scale = MapScale(state.settings.mapExtent, size.width, size.height);
}

MessageResult mapInput(Message message, MessageParam first, MessageParam second, bool& handled) {
    if (message == WM_CHAR) {
        // Escape closes the map as its close box does: no place is taken.
        const int flags = lowWord(first);
        if (!(flags & KC_VIRTUALKEY) || highWord(second) != VK_ESC) return 0;
        handled = true;
        if (!(flags & KC_KEYUP)) closeWindow(mapDescriptor, 0);
        return 1;
    }
    if (message != WM_MOUSEMOVE && message != WM_BUTTON1DOWN && message != WM_BUTTON1UP) return 0;
    if (!openMap) return 0;
    handled = true;
    const MapPoint point = openMap->scale.pointAt(signedLowWord(first), signedHighWord(first));
    if (message == WM_MOUSEMOVE) {
        setTextProperty(mapDescriptor, mapTitle(point));
    } else if (message == WM_BUTTON1DOWN) {
        openMap->buttonDown = true;
    } else if (openMap->buttonDown) {
        openMap->buttonDown = false;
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
                                       .onOther(mapInput)
                                       .withClientKeys();

MessageResult mapProcedure(WindowHandle w, Message m, MessageParam a, MessageParam b) {
    return runWindowProcedure(mapHandlers, w, m, a, b);
}

void runMapWindow(const WindowDescriptor& owner) {
    useMapTemplates();
    if (!windowClassProcedure("map")) registerMapWindowClass();
    prepareWindow(mapDescriptor, mapWindowId, "Frame", nullptr);
    OpenMap session;
    OpenMap* const outer = openMap;
    openMap = &session;
    if (loadWindow(mapDescriptor, owner)) {
        runModal(mapDescriptor);
        destroyWindow(mapDescriptor);
    }
    openMap = outer;
}

}  // namespace

const WindowTemplate mapWindowTemplate{
    mapWindowId, TemplateKind::Frame, " ", 40, 40, 200, 160, frame::titleBar | frame::systemMenu | frame::dialogBorder,
    "map"};

void useMapTemplates() {
    static const WindowTemplate templates[] = {mapWindowTemplate, mapDefinitionTemplate};
    useProgramResources(ModuleResources{templates});
}

void registerMapWindowClass() { registerWindowClass("map", mapProcedure); }

MapScale::MapScale(const std::int16_t (&extent)[4], int width, int height)
    : left_(extent[0]),
      bottom_(extent[3]),
      longitudePerPixel_(width > 0 ? (extent[1] - extent[0]) / double(width) : 0.0),
      latitudePerPixel_(height > 0 ? (extent[2] - extent[3]) / double(height) : 0.0) {}

MapPoint MapScale::pointAt(int x, int y) const {
    MapPoint p;
    p.longitude = static_cast<std::int16_t>(left_ + x * longitudePerPixel_);
    p.latitude = static_cast<std::int16_t>(bottom_ + y * latitudePerPixel_);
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

WindowDescriptor& mapWindow() { return mapDescriptor; }

}  // namespace velmaroon
