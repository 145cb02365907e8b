#include "app/map_picture.h"

#include <unistd.h>

#include <span>

#include "app/embedded_resources.h"
#include "app/map_window.h"
#include "app/user_messages.h"
#include "data/data_folder.h"
#include "data/settings.h"
#include "base/image.h"
#include "base/strings.h"

namespace velmaroon {

std::string mapSettingsPath() { return dataFilePath(settingsFileName); }

bool mapFileExists(const String& name) {
    if (name.length() == 0) return false;
    // Asked without opening it: opening a pipe to read waits for a writer.
    return ::access(name.str().c_str(), R_OK) == 0;
}

namespace {

// Loads a picture file; false when it exists but holds no picture the program reads.
bool loadPictureFile(AppState& state, const String& name) {
    Image image = imageFromFile(name);
    const ImageSize size = imageSize(image);
    if (size.width <= 0 || size.height <= 0) return false;
    state.mapImage = image;
    return true;
}

// "*" and the built-in map's edges; the picture itself is left to the caller.
void nameBuiltInMap(AppState& state) {
    state.settings.mapBitmapFile = String("*");
    for (int i = 0; i < 4; ++i) state.settings.mapExtent[i] = builtInMapExtent[i];
}

}  // namespace

void takeBuiltInMap(AppState& state) {
    nameBuiltInMap(state);
    state.mapImage = builtInMapImage();
}

bool loadNamedMap(AppState& state, bool tell) {
    if (state.settings.mapBitmapFile == String("*") || !mapFileExists(state.settings.mapBitmapFile)) {
        takeBuiltInMap(state);
        return false;
    }
    if (loadPictureFile(state, state.settings.mapBitmapFile)) return true;
    if (tell)
        showUserMessage(
            "Kaart niet gelezen",
            "De kaart \"" + state.settings.mapBitmapFile.str() +
                "\" kan niet worden gelezen: het is geen bitmap (BMP) die Velmaroon kent, of het bestand is "
                "beschadigd.\nDe ingebouwde kaart wordt gebruikt. Kies met \"Zoeken\" een ander bestand.");
    takeBuiltInMap(state);
    return false;
}

namespace {

// The edges stored for a picture file: 8 bytes, four little-endian 16-bit numbers.
void packExtent(const std::int16_t (&extent)[4], unsigned char (&bytes)[8]) {
    for (int i = 0; i < 4; ++i) {
        const auto v = static_cast<std::uint16_t>(extent[i]);
        bytes[2 * i] = static_cast<unsigned char>(v & 0xFF);
        bytes[2 * i + 1] = static_cast<unsigned char>(v >> 8);
    }
}

}  // namespace

void writeMapExtent(ProfileHandle profile, const AppState& state) {
    unsigned char bytes[8];
    packExtent(state.settings.mapExtent, bytes);
    writeNumbers(profile, mapApplication, state.settings.mapBitmapFile, bytes, 1, 8);
}

void readMapExtent(AppState& state) {
    const ProfileHandle profile = openProfile(mapSettingsPath());
    if (!profile) return;
    unsigned char bytes[8];
    if (readNumbers(profile, mapApplication, state.settings.mapBitmapFile, bytes, 1, 8) == 0)
        for (int i = 0; i < 4; ++i)
            state.settings.mapExtent[i] =
                static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8));
    closeProfile(profile);
}

Image builtInMapImage() {
    static bool registered = false;
    if (!registered) {
        const std::span<const unsigned char> bytes = embeddedResource("builtin_map.bmp");
        registerImageResource(builtInMapId, std::span<const std::uint8_t>(bytes.data(), bytes.size()));
        registered = true;
    }
    return imageFromResource(BitmapImage, builtInMapId);
}

void loadMapAtStart(AppState& state) {
    // The built-in map is decoded only when the map is first shown: most sessions
    // never open it, and its picture costs more than the whole main window.
    if (state.settings.mapBitmapFile == String("*") || !mapFileExists(state.settings.mapBitmapFile)) {
        nameBuiltInMap(state);
        state.mapImage = Image();
        return;
    }
    loadNamedMap(state);
}

}  // namespace velmaroon
