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

constexpr std::uint32_t mapBackground = 0xEFEFEF;  // the dialogs' grey

// The map window while it is open: a click takes its point for the chart of the
// state it is given; the picture is the program's (decoded here at its first
// showing).
class MapWindow {
public:
    MapWindow(AppState& program, ChartRecord& chart) : state(program), chart_(chart) {}
    void run(const WindowDescriptor& owner) {
        prepareWindow(mapDescriptor, mapWindowId, "Frame", mapHandlers);
        if (loadWindow(mapDescriptor, owner)) {
            runModal(mapDescriptor);
            destroyWindow(mapDescriptor);
        }
    }

private:
    AppState& state;
    ChartRecord& chart_;
    WindowDescriptor mapDescriptor;
    bool buttonDown = false;  // button 1 went down inside the map, until it comes up
    MapScale scale;           // of the picture shown

    // The client filled with the dialog background and the picture at its natural
    // size with its lower-left corner at the client's lower-left corner.
    void drawMap() {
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
        scale = MapScale(state.settings.mapExtent, size.width, size.height);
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
        handled = true;
        const MapPoint point = scale.pointAt(signedLowWord(first), signedHighWord(first));
        if (message == WM_MOUSEMOVE) {
            setTextProperty(mapDescriptor, mapTitle(point));
        } else if (message == WM_BUTTON1DOWN) {
            buttonDown = true;
        } else if (buttonDown) {
            buttonDown = false;
            chart_.longitude = point.longitude;
            chart_.latitude = point.latitude;
            closeWindow(mapDescriptor, 0);
        }
        return 0;
    }

    const WindowHandlers mapHandlers = WindowHandlers(&mapDescriptor)
                                           .onLoaded([this] { mapLoaded(); })
                                           .onPaint([this] { drawMap(); })
                                           .onCommand([this](int id) {
                                               if (id == DID_CANCEL) closeWindow(mapDescriptor, 0);
                                           })
                                           .onOther([this](Message m, MessageParam a, MessageParam b, bool& handled) {
                                               return mapInput(m, a, b, handled);
                                           })
                                           .withClientKeys();
};

void runMapWindow(AppState& program, ChartRecord& chart, const WindowDescriptor& owner) {
    useMapTemplates();
    if (!windowClassProcedure("map")) registerMapWindowClass();
    MapWindow map(program, chart);
    map.run(owner);
}

}  // namespace

const WindowTemplate mapWindowTemplate{
    mapWindowId, TemplateKind::Frame, " ", 40, 40, 200, 160, frame::titleBar | frame::systemMenu | frame::dialogBorder,
    "map"};

void useMapTemplates() {
    static const WindowTemplate templates[] = {mapWindowTemplate, mapDefinitionTemplate};
    useProgramResources(ModuleResources{templates});
}

void registerMapWindowClass() { registerWindowClass("map", boundWindowProcedure); }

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

void pickFromMap(AppState& state, const WindowDescriptor& owner) { runMapWindow(state, state.workChart, owner); }

void testMap(AppState& state) {
    // A click only shows that the map and its edges agree: it takes no place.
    ChartRecord ignored = state.workChart;
    runMapWindow(state, ignored, mainWindowDescriptor());
}

WindowDescriptor mapWindow() { return runningWindow(mapWindowId); }

}  // namespace velmaroon
