#include "data/settings.h"

#include <bit>
#include <sys/stat.h>

#include <cerrno>

#include "base/profile.h"

namespace velmaroon {

// Fields are copied to and from the profile as their bytes, which must be the
// little-endian ones of the stored layout.
static_assert(std::endian::native == std::endian::little, "the settings layout is little-endian");

namespace {

constexpr int storedAspectRows = 12;  // the 13th orb and line type are never stored

bool read16(ProfileHandle h, const char* application, const char* key, std::int16_t& field) {
    return readNumbers(h, application, key, &field, 2, 1) == 0;
}

void write16(ProfileHandle h, const char* application, const char* key, std::int16_t value) {
    writeNumbers(h, application, key, &value, 2, 1);
}

// Reads every key after the window position; each that fails keeps its default.
void readOptions(ProfileHandle h, AppState& state) {
    read16(h, "Options", "Hypoth", state.showHypotheticals);
    read16(h, "Options", "Plasp", state.wheelPlanetAspectsOnly);
    readNumbers(h, "Options", "Huis", &state.houseSystem, 4, 1);
    read16(h, "Options", "Solar", state.solarArcMethod);
    read16(h, "Options", "Precessed", state.precessedReturns);
    read16(h, "Options", "ProgHuizen", state.progressedHouses);
    read16(h, "Options", "Tijdzones", state.zoneRules);
    readTexts(h, "Options", "Editor", &state.editorProgram, 1);
    read16(h, "Options", "Kleurmode", state.colourMode);
    read16(h, "Param", "Harms", state.harmonicNumber);
    read16(h, "Param", "Relatie", state.relationshipMethod);
    readNumbers(h, "Aspect", "Range", state.orbs, 2, storedAspectRows);
    readNumbers(h, "Aspect", "LineType", state.aspectLineTypes, 2, storedAspectRows);
    // The extent is kept under the bitmap's own name; "*" is the built-in map.
    const bool haveBitmap = readTexts(h, "Map", "Bitmap", &state.mapBitmapFile, 1) == 0;
    const String extentKey = haveBitmap ? state.mapBitmapFile : String("*");
    readNumbers(h, "Map", extentKey, state.mapExtent, 2, 4);
}

}  // namespace

void loadSettings(AppState& state, const std::string& profilePath, RebuildAspectBands rebuildBands) {
    const ProfileHandle h = openProfile(profilePath);
    std::int16_t version = 0;
    if (h != 0 && read16(h, "Version", "No", version) && version == state.settingsVersion) {
        // A missing window position stops loading before any option is used.
        if (read16(h, "Positie", "X", state.savedX) && read16(h, "Positie", "Y", state.savedY) &&
            read16(h, "Positie", "W", state.savedWidth) && read16(h, "Positie", "H", state.savedHeight))
            readOptions(h, state);
    }
    if (h != 0) closeProfile(h);
    if (rebuildBands != nullptr) rebuildBands(state);
}

int saveSettings(AppState& state, const std::string& profilePath, const WindowFrame& window,
                 RebuildAspectBands rebuildBands) {
    state.houseSystem = state.workChart.houseSystem;
    errno = 0;
    const ProfileHandle h = openProfile(profilePath);
    if (h == 0) {
        // A profile that cannot be read is never overwritten. One that is no file
        // (a folder, a pipe) gives no error number of its own.
        const int failed = errno;
        struct stat info {};
        if (::stat(profilePath.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return EISDIR;
        return failed != 0 ? failed : EIO;
    }

    write16(h, "Positie", "X", window.x);
    write16(h, "Positie", "Y", window.y);
    write16(h, "Positie", "W", window.width);
    write16(h, "Positie", "H", window.height);

    write16(h, "Options", "Hypoth", state.showHypotheticals);
    write16(h, "Options", "Plasp", state.wheelPlanetAspectsOnly);
    writeNumbers(h, "Options", "Huis", &state.houseSystem, 4, 1);
    write16(h, "Options", "Solar", state.solarArcMethod);
    write16(h, "Options", "Precessed", state.precessedReturns);
    write16(h, "Options", "ProgHuizen", state.progressedHouses);
    write16(h, "Options", "Tijdzones", state.zoneRules);
    write16(h, "Options", "Kleurmode", state.colourMode);
    writeTexts(h, "Options", "Editor", &state.editorProgram, 1);
    write16(h, "Param", "Harms", state.harmonicNumber);
    write16(h, "Param", "Relatie", state.relationshipMethod);

    if (rebuildBands != nullptr) rebuildBands(state);
    writeNumbers(h, "Aspect", "Range", state.orbs, 2, storedAspectRows);
    writeNumbers(h, "Aspect", "LineType", state.aspectLineTypes, 2, storedAspectRows);
    writeTexts(h, "Map", "Bitmap", &state.mapBitmapFile, 1);
    // A bitmap file called "Bitmap" would overwrite the name just written.
    if (state.mapBitmapFile != String("Bitmap")) writeNumbers(h, "Map", state.mapBitmapFile, state.mapExtent, 2, 4);

    write16(h, "Version", "No", state.settingsVersion);
    // The reason is the one the failing step of the save left in errno.
    errno = 0;
    if (closeProfile(h) == 0) return 0;
    return errno != 0 ? errno : EIO;
}

}  // namespace velmaroon
