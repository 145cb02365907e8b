/*
 * Keeps opened profiles in memory, in a table keyed by handle, and touches a profile's file
 * contents only on opening and closing. Opening reads the file into a store; the read and write
 * calls look the handle up, check their arguments and work on that store alone, and a successful
 * write marks the profile as changed. Closing takes the entry out of the table and saves it only
 * when marked, so changes under a handle that is not closed never reach the file.
 */
#include "base/profile.h"

#include <time.h>

#include <cstring>
#include <map>

#include "base/profile_store.h"

namespace velmaroon {
namespace {

struct OpenProfile {
    std::string path;
    ProfileStore store;
    // Set by each successful write, even one that stores the same value again. While it is false,
    // closing leaves the file alone, a damaged one included.
    bool changed = false;
    // The damaged file found at open, kept aside at the first save.
    std::string damagedBytes;
    FileIdentity damagedFile;
};

// When the program started: temporary files of a profile older than that are
// left over from an interrupted save.
double secondsNow() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}
// Fixed once during static initialisation, so every openProfile call passes the same limit,
// however late in the run it comes.
const double programStart = secondsNow();

// The program has one thread; the table of open profiles is its own.
std::map<ProfileHandle, OpenProfile>& openProfiles() {
    static std::map<ProfileHandle, OpenProfile> profiles;
    return profiles;
}

ProfileHandle nextHandle = 0;

// The pointer outlives the opening and closing of other profiles, because std::map leaves its
// other nodes in place; closing this handle ends it.
OpenProfile* lookUp(ProfileHandle handle) {
    auto& profiles = openProfiles();
    const auto it = profiles.find(handle);
    return it == profiles.end() ? nullptr : &it->second;
}

bool named(const String& name) { return !name.isAbsent() && name.length() > 0; }

// The block size of itemSize * count, or -1 when either is not positive or the
// block would not fit a profile.
long long blockSize(int itemSize, int count) {
    // Signs are tested before multiplying, since -2 * -4 would otherwise pass as 8 bytes.
    if (itemSize <= 0 || count <= 0) return -1;
    // Widened first: 65536 * 65536 overflows a 32-bit int.
    const long long size = static_cast<long long>(itemSize) * count;
    return size > static_cast<long long>(maxProfileValueBytes) ? -1 : size;
}

}  // namespace

ProfileHandle openProfile(const std::string& path) {
    if (path.empty()) return 0;
    OpenProfile profile;
    profile.path = path;
    removeStaleTemporaries(path, programStart);
    switch (readProfileFile(path, profile.store, &profile.damagedBytes, &profile.damagedFile)) {
    case ProfileFileState::Missing:
    case ProfileFileState::Read:
    case ProfileFileState::Damaged: break;
    case ProfileFileState::Unreadable: return 0;
    }
    // Handles count up from 1. After a wrap past 4294967295 the loop skips 0, which means no
    // profile, and the handles still open.
    do {
        ++nextHandle;
    } while (nextHandle == 0 || openProfiles().count(nextHandle) != 0);
    openProfiles().emplace(nextHandle, std::move(profile));
    return nextHandle;
}

int closeProfile(ProfileHandle handle) {
    auto& profiles = openProfiles();
    const auto it = profiles.find(handle);
    if (it == profiles.end()) return -1;
    OpenProfile profile = std::move(it->second);
    // The handle is spent from here on, even when the save below fails, so a failed close cannot
    // be retried.
    profiles.erase(it);
    if (!profile.changed) return 0;
    const std::string bytes = profile.store.serialise();
    if (bytes.size() > maxProfileFileBytes) return -1;  // it could not be read back
    // A damaged profile is replaced only once its bytes are safe elsewhere.
    const bool damaged = profile.damagedFile.known || !profile.damagedBytes.empty();
    if (damaged && !keepDamagedCopy(profile.path, profile.damagedFile, profile.damagedBytes)) return -1;
    return writeFileAtomically(profile.path, bytes) ? 0 : -1;
}

String listKeys(ProfileHandle handle, const String& application) {
    const OpenProfile* profile = lookUp(handle);
    if (profile == nullptr || !named(application)) return String("");
    const auto* keys = profile->store.keys(application.view());
    std::string joined;
    if (keys != nullptr) {
        for (std::size_t i = 0; i < keys->size(); ++i) {
            if (i > 0) joined.push_back(',');
            joined.append((*keys)[i].name);
        }
    }
    return String(std::move(joined));
}

int readNumbers(ProfileHandle handle, const String& application, const String& key, void* destination, int itemSize,
                int count) {
    const OpenProfile* profile = lookUp(handle);
    const long long size = blockSize(itemSize, count);
    if (profile == nullptr || !named(application) || !named(key) || destination == nullptr || size < 0) return -1;
    const std::string* value = profile->store.find(application.view(), key.view());
    if (value == nullptr || static_cast<long long>(value->size()) != size) return -1;
    // The bytes are copied without any conversion, so the items have the byte order in which they
    // were stored.
    std::memcpy(destination, value->data(), value->size());
    return 0;
}

int writeNumbers(ProfileHandle handle, const String& application, const String& key, const void* source, int itemSize,
                 int count) {
    OpenProfile* profile = lookUp(handle);
    const long long size = blockSize(itemSize, count);
    if (profile == nullptr || !named(application) || !named(key) || source == nullptr || size < 0) return -1;
    // The explicit length keeps zero bytes inside the block.
    profile->store.put(application.view(), key.view(),
                       std::string(static_cast<const char*>(source), static_cast<std::size_t>(size)));
    profile->changed = true;
    return 0;
}

int readTexts(ProfileHandle handle, const String& application, const String& key, String* strings, int count) {
    const OpenProfile* profile = lookUp(handle);
    if (profile == nullptr || !named(application) || !named(key) || strings == nullptr || count <= 0) return -1;
    const std::string* value = profile->store.find(application.view(), key.view());
    if (value == nullptr) return -1;
    std::string_view block(*value);
    // With "A\0B\0" and count 3, the first pass stores "A" and drops two bytes, the second stores
    // "B", and the empty block ends the loop. A last text without its zero byte runs to the end of
    // the block.
    for (int i = 0; i < count && !block.empty(); ++i) {
        const auto zero = block.find('\0');
        const std::string_view text = block.substr(0, zero);
        if (text.empty()) break;
        strings[i] = String(text);
        block.remove_prefix(zero == std::string_view::npos ? block.size() : zero + 1);
    }
    return 0;
}

int writeTexts(ProfileHandle handle, const String& application, const String& key, const String* strings, int count) {
    OpenProfile* profile = lookUp(handle);
    if (profile == nullptr || !named(application) || !named(key) || strings == nullptr || count <= 0) return -1;
    std::string block;
    for (int i = 0; i < count; ++i) {
        // An empty string adds a lone zero byte, where readTexts stops: "A", "", "C" reads back as
        // just "A".
        block.append(strings[i].view());
        block.push_back('\0');
    }
    // The limit includes the zero bytes and is tested before put, so a refused block leaves the
    // old value in place.
    if (block.size() > maxProfileValueBytes) return -1;
    profile->store.put(application.view(), key.view(), std::move(block));
    profile->changed = true;
    return 0;
}

}  // namespace velmaroon
