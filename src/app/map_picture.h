#pragma once
// The map picture and the edges it shows, shared by the map window and the map
// definition dialog: the picture file named in the settings or the built-in map,
// and its edges, kept in velto.ini under application "Map" with the file's name
// as key (8 bytes: four little-endian 16-bit numbers, arc minutes).
#include <string>

#include "state/app_state.h"
#include "base/profile.h"
#include "base/strings.h"

namespace velmaroon {

inline const String mapApplication("Map");  // the settings' application of the map
inline const String bitmapKey("Bitmap");    // its key of the picture file's name

std::string mapSettingsPath();           // the settings file, velto.ini
bool mapFileExists(const String& name);  // a file of that name can be opened

// The built-in map and its default edges.
void takeBuiltInMap(AppState& state);

// "*", a missing file and an unreadable one all give the built-in map. True when
// the picture of mapBitmapFile itself was loaded, false when the built-in map was taken.
// With tell set, a file that is there but holds no picture the program reads is
// reported to the user (the dialog's choices; start-up stays quiet).
bool loadNamedMap(AppState& state, bool tell = false);

// Stores the edges of the current picture file.
void writeMapExtent(ProfileHandle profile, const AppState& state);
// Reads the edges of the current picture file; other than 8 stored bytes leave them.
void readMapExtent(AppState& state);

}  // namespace velmaroon
