#pragma once
// Picking a place on a map picture. The map window (template 3069: a frame whose
// client has the window class "map") shows the picture state.mapImage of the state it is given,
// shows the coordinates under the pointer in its title ("04'30O - 52'05N") and
// stores the coordinates of a click in workChart. The map definition dialog
// (template 3070, "Kaart Definitie") chooses the picture file and the coordinates
// of its edges, kept in velto.ini under application "Map".
//
// A click converts linearly: longitude = mapExtent[0] + x * (mapExtent[1] -
// mapExtent[0]) / width, latitude = mapExtent[3] + y * (mapExtent[2] -
// mapExtent[3]) / height, with (x, y) pixels from the lower left, truncated toward
// zero; arc minutes, west and north positive. On the built-in map (-192, -452,
// 3230, 3035) the lower-left pixel gives longitude -192 (3°12' E), latitude 3035.
#include <cstdint>

#include "state/app_state.h"
#include "runtime/templates.h"
#include "runtime/window.h"
#include "base/image.h"
#include "base/strings.h"

namespace velmaroon {

inline constexpr int mapWindowId = 3069;
inline constexpr int mapDefinitionId = 3070;
// The controls of the map definition dialog.
namespace map_definition {
inline constexpr int fileField = 3071, searchButton = 3035, fileList = 3038, leftField = 3072, rightField = 3073,
                     topField = 3074, bottomField = 3075, testButton = 3076, okButton = 3023;
}  // namespace map_definition
inline constexpr int builtInMapId = 1011;  // bitmap resource of the built-in map
inline constexpr std::int16_t builtInMapExtent[4] = {-192, -452, 3230, 3035};

extern const WindowTemplate mapWindowTemplate;
extern const WindowTemplate mapDefinitionTemplate;

// Makes the two map templates known to the program's resources; the map window
// and the map definition dialog do it before they are loaded.
void useMapTemplates();

// Registers the window class "map"; the program does it once at start, before
// any map window is loaded.
void registerMapWindowClass();

// The built-in map picture (bitmap resource 1011).
Image builtInMapImage();

// Loads the map picture of state.mapBitmapFile at start-up: "*", a name of no
// existing file or a file that is no readable bitmap give "*", the built-in map
// and its default edges; any other file is loaded and keeps the edges read
// from the settings. The built-in map's picture is decoded when the map window
// first needs it (mapImage stays empty until then).
void loadMapAtStart(AppState& state);

// The place dialog's "Lokatie": the map window owned by owner; a click stores its
// coordinates in the longitude and latitude of state.workChart (the state the
// place dialog works on). The map picture is state's.
void pickFromMap(AppState& state, const WindowDescriptor& owner);

// The map definition's "Test": the map window owned by the main window; a click
// changes no chart.
void testMap(AppState& state);

// The options dialog's "Kaart": the map definition dialog owned by the main window.
void defineMap(AppState& state);

// A point of the map.
struct MapPoint {
    std::int16_t longitude = 0;  // arc minutes, west positive
    std::int16_t latitude = 0;   // arc minutes, north positive
};

// How the pixels of a map picture convert to coordinates: from the lower-left
// corner of the extent (mapExtent[0], mapExtent[3]) by the arc minutes a pixel
// along each axis. A picture without pixels gives the corner for every pixel.
class MapScale {
public:
    MapScale() = default;
    MapScale(const std::int16_t (&extent)[4], int width, int height);
    // The coordinates under client pixel (x, y), counted from the lower left.
    MapPoint pointAt(int x, int y) const;

private:
    std::int16_t left_ = 0;    // longitude of the left edge
    std::int16_t bottom_ = 0;  // latitude of the lower edge
    double longitudePerPixel_ = 0.0;
    double latitudePerPixel_ = 0.0;
};

// The title the map window shows for a point: "03'12O - 50'35N".
String mapTitle(const MapPoint& point);

// The descriptors, for tests.
WindowDescriptor mapWindow();            // the running map window; window 0 while none runs
WindowDescriptor mapDefinitionDialog();  // window 0 while none runs

}  // namespace velmaroon
