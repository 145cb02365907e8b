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

using Part = SettingsKey::Part;

// The map's edges are kept under the name of its bitmap; "*" when the profile
// names none (the built-in map).
String keyOf(const SettingsKey& entry, const Settings& settings, bool bitmapRead) {
    if (entry.key != nullptr) return String(entry.key);
    return bitmapRead ? settings.mapBitmapFile : String("*");
}

// Reads the keys of one part into settings in the table's order; each that fails
// keeps its default. With allNeeded, stops at the first that fails and says so.
bool readPart(ProfileHandle h, Part part, Settings& settings, bool allNeeded) {
    bool lastRead = false;
    for (const SettingsKey& entry : settingsKeys) {
        if (entry.part != part) continue;
        lastRead = entry.read(h, entry.application, keyOf(entry, settings, lastRead), settings);
        if (allNeeded && !lastRead) return false;
    }
    return true;
}

void readOptions(ProfileHandle h, Settings& settings) { readPart(h, Part::Option, settings, false); }

// The version of a profile, from the table's row of it.
bool readVersion(ProfileHandle h, std::int16_t& version) {
    for (const SettingsKey& entry : settingsKeys)
        if (entry.part == Part::Version) {
            Settings stored;
            if (!entry.read(h, entry.application, entry.key, stored)) return false;
            version = stored.settingsVersion;
            return true;
        }
    return false;
}

// Whether the profile holds this program's settings: its version and the window
// position, without which loadSettings uses none of its options.
bool holdsSettings(ProfileHandle h, std::int16_t version) {
    std::int16_t stored = 0;
    Settings window;
    return readVersion(h, stored) && stored == version && readPart(h, Part::Window, window, true);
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
    // An option is one key with those kept with it below; one this session left
    // as it found it takes the value of the profile.
    const std::size_t count = std::size(settingsKeys);
    for (std::size_t first = 0; first < count;) {
        std::size_t end = first + 1;
        while (end < count && settingsKeys[end].withKeyAbove) ++end;
        if (settingsKeys[first].part == Part::Option) {
            bool unchanged = true;
            for (std::size_t k = first; k < end; ++k) unchanged = unchanged && settingsKeys[k].same(now, atStart);
            if (unchanged)
                for (std::size_t k = first; k < end; ++k) settingsKeys[k].copy(onDisk, out);
        }
        first = end;
    }
    return out;
}

void loadSettings(Settings& settings, const std::string& profilePath, RebuildAspectBands rebuildBands) {
    const ProfileHandle h = openProfile(profilePath);
    std::int16_t version = 0;
    // A missing window position stops loading before any option is used.
    if (h != 0 && readVersion(h, version) && version == settings.settingsVersion &&
        readPart(h, Part::Window, settings, true))
        readOptions(h, settings);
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

    if (rebuildBands != nullptr) rebuildBands(settings.orbs);
    // The window's frame is written as it is now; settings keeps the one read at
    // the start.
    Settings written = settings;
    written.savedX = window.x;
    written.savedY = window.y;
    written.savedWidth = window.width;
    written.savedHeight = window.height;
    for (const SettingsKey& entry : settingsKeys) {
        // A bitmap file called "Bitmap" would overwrite the name just written.
        if (entry.key == nullptr && written.mapBitmapFile == String("Bitmap")) continue;
        entry.write(h, entry.application, keyOf(entry, written, true), written);
    }

    // The reason is the one the failing step of the save left in errno.
    errno = 0;
    if (closeProfile(h) == 0) return 0;
    return errno != 0 ? errno : EIO;
}

}  // namespace velmaroon
