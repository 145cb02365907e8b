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
void readOptions(ProfileHandle h, Settings& settings) {
    read16(h, "Options", "Hypoth", settings.showHypotheticals);
    read16(h, "Options", "Plasp", settings.wheelPlanetAspectsOnly);
    readNumbers(h, "Options", "Huis", &settings.houseSystem, 4, 1);
    read16(h, "Options", "Solar", settings.solarArcMethod);
    read16(h, "Options", "Precessed", settings.precessedReturns);
    read16(h, "Options", "ProgHuizen", settings.progressedHouses);
    read16(h, "Options", "Tijdzones", settings.zoneRules);
    readTexts(h, "Options", "Editor", &settings.editorProgram, 1);
    read16(h, "Options", "Kleurmode", settings.colourMode);
    read16(h, "Param", "Harms", settings.harmonicNumber);
    read16(h, "Param", "Relatie", settings.relationshipMethod);
    readNumbers(h, "Aspect", "Range", settings.orbs, 2, storedAspectRows);
    readNumbers(h, "Aspect", "LineType", settings.aspectLineTypes, 2, storedAspectRows);
    // The extent is kept under the bitmap's own name; "*" is the built-in map.
    const bool haveBitmap = readTexts(h, "Map", "Bitmap", &settings.mapBitmapFile, 1) == 0;
    const String extentKey = haveBitmap ? settings.mapBitmapFile : String("*");
    readNumbers(h, "Map", extentKey, settings.mapExtent, 2, 4);
}

}  // namespace

void loadSettings(Settings& settings, const std::string& profilePath, RebuildAspectBands rebuildBands) {
    const ProfileHandle h = openProfile(profilePath);
    std::int16_t version = 0;
    if (h != 0 && read16(h, "Version", "No", version) && version == settings.settingsVersion) {
        // A missing window position stops loading before any option is used.
        if (read16(h, "Positie", "X", settings.savedX) && read16(h, "Positie", "Y", settings.savedY) &&
            read16(h, "Positie", "W", settings.savedWidth) && read16(h, "Positie", "H", settings.savedHeight))
            readOptions(h, settings);
    }
    if (h != 0) closeProfile(h);
    if (rebuildBands != nullptr) rebuildBands(settings.orbs);
}

int saveSettings(Settings& settings, const std::string& profilePath, const WindowFrame& window,
                 RebuildAspectBands rebuildBands) {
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

    write16(h, "Options", "Hypoth", settings.showHypotheticals);
    write16(h, "Options", "Plasp", settings.wheelPlanetAspectsOnly);
    writeNumbers(h, "Options", "Huis", &settings.houseSystem, 4, 1);
    write16(h, "Options", "Solar", settings.solarArcMethod);
    write16(h, "Options", "Precessed", settings.precessedReturns);
    write16(h, "Options", "ProgHuizen", settings.progressedHouses);
    write16(h, "Options", "Tijdzones", settings.zoneRules);
    write16(h, "Options", "Kleurmode", settings.colourMode);
    writeTexts(h, "Options", "Editor", &settings.editorProgram, 1);
    write16(h, "Param", "Harms", settings.harmonicNumber);
    write16(h, "Param", "Relatie", settings.relationshipMethod);

    if (rebuildBands != nullptr) rebuildBands(settings.orbs);
    writeNumbers(h, "Aspect", "Range", settings.orbs, 2, storedAspectRows);
    writeNumbers(h, "Aspect", "LineType", settings.aspectLineTypes, 2, storedAspectRows);
    writeTexts(h, "Map", "Bitmap", &settings.mapBitmapFile, 1);
    // A bitmap file called "Bitmap" would overwrite the name just written.
    if (settings.mapBitmapFile != String("Bitmap"))
        writeNumbers(h, "Map", settings.mapBitmapFile, settings.mapExtent, 2, 4);

    write16(h, "Version", "No", settings.settingsVersion);
    // The reason is the one the failing step of the save left in errno.
    errno = 0;
    if (closeProfile(h) == 0) return 0;
    return errno != 0 ? errno : EIO;
}

}  // namespace velmaroon
