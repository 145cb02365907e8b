#pragma once
// The profile store: applications holding keys holding blocks of bytes, kept in
// memory and saved as one file. Names and values may hold any bytes; the order
// of applications and of the keys inside each is the order in which they were
// first written, and rewriting a key keeps its place.
//
// The file (layout in README.md, "The profile file") is text: a first line that
// names the format, one line per application and per key with every unusual
// byte escaped, and a last line holding the number of keys and a checksum of all
// that comes before it. A file that lacks that line, whose checksum does not
// agree, or that is not of this format at all is damaged, truncated or foreign,
// and reads as an empty profile.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmaroon {

class ProfileStore {
public:
    struct Key {
        std::string name;
        std::string value;  // the stored bytes
    };
    struct Application {
        std::string name;
        std::vector<Key> keys;  // in profile order
    };

    // The stored bytes of a key, or nullptr when the application or key does not exist.
    const std::string* find(std::string_view application, std::string_view key) const;

    // Stores a value; a new key goes after the existing keys of its application,
    // a new application after the existing applications.
    void put(std::string_view application, std::string_view key, std::string value);

    // The keys of an application in profile order (none when it does not exist).
    const std::vector<Key>* keys(std::string_view application) const;

    const std::vector<Application>& applications() const { return applications_; }
    bool empty() const { return applications_.empty(); }
    std::size_t keyCount() const;

    // The file contents of this store.
    std::string serialise() const;

    // Reads file contents into a store. False (and the store left empty) when the
    // contents are damaged, truncated or of another format.
    static bool parse(std::string_view bytes, ProfileStore& store);

private:
    Application* findApplication(std::string_view name);
    const Application* findApplication(std::string_view name) const;

    std::vector<Application> applications_;
};

// The CRC-32 (IEEE 802.3, as zlib computes it) of a block of bytes.
// "123456789" gives 0xCBF43926.
std::uint32_t crc32Of(std::string_view bytes);

// What reading a profile file found.
enum class ProfileFileState {
    Missing,     // no file: an empty profile
    Read,        // read completely
    Damaged,     // damaged, truncated or foreign: read as an empty profile
    Unreadable,  // the file exists but could not be read (a folder, no permission)
};

// Larger files are not profiles of this program and read as Damaged.
inline constexpr std::size_t maxProfileFileBytes = 16u * 1024u * 1024u;
// The largest value the profile operations store, so that a saved profile always
// stays readable.
inline constexpr std::size_t maxProfileValueBytes = 1024u * 1024u;

// Which file a profile was read from: the file itself, not a link to it.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint32_t mode = 0;  // the permission bits
    bool known = false;
};

// Reads a profile file into store. When the file is Damaged, its raw bytes are
// put into damagedBytes (when given and the file is not larger than
// maxProfileFileBytes) and the file's identity into damagedFile (when given), so
// that keepDamagedCopy can keep them aside.
ProfileFileState readProfileFile(const std::string& path, ProfileStore& store, std::string* damagedBytes = nullptr,
                                 FileIdentity* damagedFile = nullptr);

// Keeps the damaged profile read from path aside before it is replaced: in
// path + ".damaged", or, when that name is taken by an earlier copy, in
// ".damaged.2", ".damaged.3" and so on; an earlier copy is never overwritten.
// The copy has the permissions of the damaged file. When the file at path is
// still the one that was read (damagedFile), it keeps its bytes whatever its
// size (as a second name of the file, or a copy where the file system has no
// such names); otherwise damagedBytes are written. False when no copy could be
// made; true also when there was nothing left to keep.
bool keepDamagedCopy(const std::string& path, const FileIdentity& damagedFile, const std::string& damagedBytes);

// Writes bytes to path without ever leaving a half-written file there: the bytes
// go to a new file in the same folder (named path + ".saving-" and six letters or
// digits), which is flushed to the disk and then renamed over path. When path is
// a symbolic link, the file it points to is written, also when that file does
// not exist yet (a link to a missing folder fails). On any failure path is left
// as it was and false is returned.
bool writeFileAtomically(const std::string& path, std::string_view bytes);

// The file that path names after following its symbolic links (path itself when
// it is none); "" when the links go round in a loop or are too deep.
std::string followLinks(const std::string& path);

// Removes the temporary files that writeFileAtomically leaves behind when it is
// interrupted (a crash, a kill, a power cut) for the file that path names: only
// regular files of exactly that temporary name, last written before
// olderThanSeconds (seconds since 1970, with a fraction; the program passes the
// time it started), so that a save in progress now is not disturbed.
void removeStaleTemporaries(const std::string& path, double olderThanSeconds);

}  // namespace velmaroon
