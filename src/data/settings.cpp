#include "data/settings.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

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

// An option this session left as it found it takes the value of the profile.
template <class T>
void takeUnchanged(T Settings::*field, const Settings& atStart, const Settings& onDisk, Settings& out) {
    if (out.*field == atStart.*field) out.*field = onDisk.*field;
}

template <class T, std::size_t n>
void takeUnchanged(T (Settings::*field)[n], const Settings& atStart, const Settings& onDisk, Settings& out) {
    if (std::equal(std::begin(out.*field), std::end(out.*field), std::begin(atStart.*field)))
        std::copy(std::begin(onDisk.*field), std::end(onDisk.*field), std::begin(out.*field));
}

// Whether the profile holds this program's settings: its version and the window
// position, without which loadSettings uses none of its options.
bool holdsSettings(ProfileHandle h, std::int16_t version) {
    std::int16_t stored = 0, position = 0;
    return read16(h, "Version", "No", stored) && stored == version && read16(h, "Positie", "X", position) &&
           read16(h, "Positie", "Y", position) && read16(h, "Positie", "W", position) &&
           read16(h, "Positie", "H", position);
}

// Two sessions that end at once (a logout ends them all) save one after the
// other: each holds the lock of the profile's folder from reading the profile to
// renaming the new one over it. The folder, not the profile: that is replaced by
// every save. -1 when the folder cannot be locked; the save goes on unlocked.
int lockFolderOf(const std::string& profilePath) {
    const std::string folder = std::filesystem::path(profilePath).parent_path().string();
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    while (::flock(fd, LOCK_EX) != 0)
        if (errno != EINTR) {
            ::close(fd);
            return -1;
        }
    return fd;
}

// Lets go of the lock when the save returns, whichever way.
struct FolderLock {
    int fd;
    ~FolderLock() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

Settings mergedSettings(const Settings& atStart, const Settings& now, const Settings& onDisk) {
    Settings out = now;
    takeUnchanged(&Settings::showHypotheticals, atStart, onDisk, out);
    takeUnchanged(&Settings::wheelPlanetAspectsOnly, atStart, onDisk, out);
    takeUnchanged(&Settings::houseSystem, atStart, onDisk, out);
    takeUnchanged(&Settings::solarArcMethod, atStart, onDisk, out);
    takeUnchanged(&Settings::precessedReturns, atStart, onDisk, out);
    takeUnchanged(&Settings::progressedHouses, atStart, onDisk, out);
    takeUnchanged(&Settings::colourMode, atStart, onDisk, out);
    takeUnchanged(&Settings::zoneRules, atStart, onDisk, out);
    takeUnchanged(&Settings::editorProgram, atStart, onDisk, out);
    takeUnchanged(&Settings::harmonicNumber, atStart, onDisk, out);
    takeUnchanged(&Settings::relationshipMethod, atStart, onDisk, out);
    takeUnchanged(&Settings::orbs, atStart, onDisk, out);
    takeUnchanged(&Settings::aspectLineTypes, atStart, onDisk, out);
    const bool sameMap = now.mapBitmapFile == atStart.mapBitmapFile &&
                         std::equal(std::begin(now.mapExtent), std::end(now.mapExtent), std::begin(atStart.mapExtent));
    if (sameMap) {
        out.mapBitmapFile = onDisk.mapBitmapFile;
        std::copy(std::begin(onDisk.mapExtent), std::end(onDisk.mapExtent), std::begin(out.mapExtent));
    }
    return out;
}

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
                 RebuildAspectBands rebuildBands, const Settings* atStart) {
    const FolderLock locked{atStart != nullptr ? lockFolderOf(profilePath) : -1};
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

    // The profile as it is now: another session may have saved options since this
    // one started.
    if (atStart != nullptr && holdsSettings(h, settings.settingsVersion)) {
        Settings onDisk = *atStart;
        readOptions(h, onDisk);
        settings = mergedSettings(*atStart, settings, onDisk);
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
