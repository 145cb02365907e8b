/*
 * Turns an in-memory list of applications and keys into checksummed text and back, and moves that
 * text to and from the disk. serialise and parse are two halves of one format, so a change to
 * escaping, line layout or trailer must be made in both. A save resolves links, fills a temporary
 * file beside the target and renames it into place. When readProfileFile reports Damaged, it hands
 * out the bytes and identity that keepDamagedCopy needs, and that call has to come before
 * writeFileAtomically replaces the file. removeStaleTemporaries recognises leftovers by the same
 * name constants the save uses.
 */
#include "base/profile_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

namespace velmaroon {
namespace {

constexpr std::string_view headerLine = "VELMAROON PROFILE 1\n";
constexpr std::string_view trailerStart = "END ";

// Entry n is what eight shift steps make of byte n, lowest bit first. For n = 128, seven steps
// shift it down to 1 and the eighth gives 0xEDB88320.
constexpr std::array<std::uint32_t, 256> makeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> crcTable = makeCrcTable();

constexpr char hexDigits[] = "0123456789ABCDEF";

// Accepts upper-case digits only, matching hexDigits: 'B' gives 11, 'b' gives -1. Callers must
// test for a negative result before combining two digits.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Names: printable ASCII stays as it is, except '%', '=' and ' ' at either end;
// every other byte becomes %XX.
void appendName(std::string& out, std::string_view name) {
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        // A name of a single blank is at both ends and becomes "%20"; " a b" becomes "%20a b", the
        // inner blank staying as it is.
        const bool edgeBlank = c == ' ' && (i == 0 || i + 1 == name.size());
        // parse depends on these escapes: a raw '=' would split a key line too early, a raw
        // newline would end the line, and a raw '%' would be taken for an escape.
        if (c < 0x20 || c > 0x7E || c == '%' || c == '=' || edgeBlank) {
            out.push_back('%');
            out.push_back(hexDigits[c >> 4]);
            out.push_back(hexDigits[c & 0x0F]);
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
}

// Accepts more spellings than appendName writes, for example "%41" for "A". On false, name may
// hold a partly decoded text.
bool decodeName(std::string_view text, std::string& name) {
    name.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // Two characters must follow the '%'. In "a%4" i is 1 and 1 + 2 reaches the size 3, so
            // it is refused; "a%41" has size 4 and decodes to "aA".
            if (i + 2 >= text.size()) return false;
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high < 0 || low < 0) return false;
            name.push_back(static_cast<char>(high * 16 + low));
            // Skips the two digits; the loop's own step then moves past the last of them.
            i += 2;
        } else if (c == '=' || static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) {
            return false;
        } else {
            name.push_back(c);
        }
    }
    return true;
}

void appendHex(std::string& out, std::string_view bytes) {
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        out.push_back(hexDigits[c >> 4]);
        out.push_back(hexDigits[c & 0x0F]);
    }
}

// Empty text decodes to an empty value, so a key line that ends at its '=' is valid.
bool decodeHex(std::string_view text, std::string& bytes) {
    if (text.size() % 2 != 0) return false;
    bytes.clear();
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = hexValue(text[i]);
        const int low = hexValue(text[i + 1]);
        if (high < 0 || low < 0) return false;
        bytes.push_back(static_cast<char>(high * 16 + low));
    }
    return true;
}

bool readUnsigned(std::string_view text, std::uint64_t limit, std::uint64_t& value) {
    // Ten digits at most keep the sum below 10,000,000,000, which cannot overflow 64 bits, so the
    // limit can be tested once at the end.
    if (text.empty() || text.size() > 10) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value <= limit;
}

// Directory part of a path, "." when it has none.
std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    // "x" gives ".", "/x" gives "/" and "a/x" gives "a"; the root needs its own case because the
    // cut would leave an empty string.
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string baseNameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

constexpr std::string_view temporaryMark = ".saving-";
constexpr std::size_t temporaryLetters = 6;  // as mkstemp fills them in

bool isTemporaryOf(std::string_view name, std::string_view base) {
    // The exact length is tested first, which keeps the substr positions below in range. For base
    // "p" it is 1 + 8 + 6 = 15, as in "p.saving-Ab12Cd".
    if (name.size() != base.size() + temporaryMark.size() + temporaryLetters) return false;
    if (name.substr(0, base.size()) != base || name.substr(base.size(), temporaryMark.size()) != temporaryMark)
        return false;
    for (const char c : name.substr(base.size() + temporaryMark.size()))
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

FileIdentity identityOf(const struct stat& info) {
    // The mask 07777 drops the file type and keeps the permission bits along with set-user-ID,
    // set-group-ID and sticky.
    return FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                        static_cast<std::uint32_t>(info.st_mode & 07777), true};
}

// An inode number is unique only within its device, so both must agree. An identity that was not
// filled in matches no file.
bool sameFile(const FileIdentity& a, const struct stat& b) {
    return a.known && a.device == static_cast<std::uint64_t>(b.st_dev) &&
           a.inode == static_cast<std::uint64_t>(b.st_ino);
}

// Flushes the folder entry, which fsync on the file itself need not cover. Failure is not
// reported, so the callers' results do not depend on it.
void syncFolderOf(const std::string& path) {
    const int folder = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

// write may accept fewer bytes than asked, so the rest is offered again until nothing is left. On
// false, errno still holds the reason.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

std::uint32_t crc32Of(std::string_view bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    // The low byte of the register, mixed with the next input byte, picks the table entry. With no
    // input the two inversions cancel and the result is 0.
    for (char ch : bytes) c = crcTable[(c ^ static_cast<unsigned char>(ch)) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// The pointer leads into applications_ and is invalid once that vector grows.
ProfileStore::Application* ProfileStore::findApplication(std::string_view name) {
    for (Application& a : applications_)
        if (a.name == name) return &a;
    return nullptr;
}

const ProfileStore::Application* ProfileStore::findApplication(std::string_view name) const {
    for (const Application& a : applications_)
        if (a.name == name) return &a;
    return nullptr;
}

// The result points into the store, so a later put may invalidate it. A key with an empty value
// gives a pointer to an empty string, not nullptr.
const std::string* ProfileStore::find(std::string_view application, std::string_view key) const {
    const Application* a = findApplication(application);
    if (a == nullptr) return nullptr;
    for (const Key& k : a->keys)
        if (k.name == key) return &k.value;
    return nullptr;
}

void ProfileStore::put(std::string_view application, std::string_view key, std::string value) {
    Application* a = findApplication(application);
    if (a == nullptr) {
        applications_.push_back(Application{std::string(application), {}});
        // Taken after push_back, since growing the vector may move its elements. The new
        // application gets its first key at the end of this method.
        a = &applications_.back();
    }
    for (Key& k : a->keys) {
        if (k.name == key) {
            // Overwriting in place keeps the key's position in the profile order.
            k.value = std::move(value);
            return;
        }
    }
    a->keys.push_back(Key{std::string(key), std::move(value)});
}

// nullptr means that the application does not exist; callers must test it before going through the
// keys.
const std::vector<ProfileStore::Key>* ProfileStore::keys(std::string_view application) const {
    const Application* a = findApplication(application);
    return a == nullptr ? nullptr : &a->keys;
}

std::size_t ProfileStore::keyCount() const {
    std::size_t n = 0;
    for (const Application& a : applications_) n += a.keys.size();
    return n;
}

std::string ProfileStore::serialise() const {
    std::string out(headerLine);
    for (const Application& a : applications_) {
        // parse refuses an application without keys, so writing one would make the whole file read
        // as damaged.
        if (a.keys.empty()) continue;
        out.push_back('[');
        appendName(out, a.name);
        out.append("]\n");
        for (const Key& k : a.keys) {
            appendName(out, k.name);
            out.push_back('=');
            appendHex(out, k.value);
            out.push_back('\n');
        }
    }
    // Taken before the trailer is appended, so it covers the header and all entries, including
    // their newlines. parse computes it over the same range.
    const std::uint32_t crc = crc32Of(out);
    out.append(trailerStart);
    out.append(std::to_string(keyCount()));
    out.push_back(' ');
    // Runs from the highest four bits to the lowest and keeps leading zeros, since parse wants
    // exactly eight digits: 0x2A is written as "0000002A".
    for (int shift = 28; shift >= 0; shift -= 4) out.push_back(hexDigits[(crc >> shift) & 0x0Fu]);
    out.push_back('\n');
    return out;
}

bool ProfileStore::parse(std::string_view bytes, ProfileStore& store) {
    // Clearing first means that every early return below leaves the caller's store empty.
    store.applications_.clear();
    if (bytes.size() > maxProfileFileBytes || bytes.substr(0, headerLine.size()) != headerLine) return false;

    // The last line: "END <keys> <crc>\n", the checksum covering everything before it.
    if (bytes.empty() || bytes.back() != '\n') return false;
    // Starts the search just before the final newline, so it finds the one that ends the previous
    // line. The header check above guarantees enough bytes for the subtraction; a file of the
    // header line alone finds none and is refused.
    const std::size_t lastLineStart = bytes.rfind('\n', bytes.size() - 2);
    if (lastLineStart == std::string_view::npos || lastLineStart + 1 < headerLine.size()) return false;
    // Includes the newline at its end, as the checksummed text in serialise does.
    const std::string_view body = bytes.substr(0, lastLineStart + 1);
    std::string_view trailer = bytes.substr(lastLineStart + 1);
    trailer.remove_suffix(1);
    if (trailer.substr(0, trailerStart.size()) != trailerStart) return false;
    trailer.remove_prefix(trailerStart.size());
    // With the mark removed, a trailer such as "3 0000002A" splits here into the count 3 and the
    // checksum digits.
    const auto blank = trailer.find(' ');
    if (blank == std::string_view::npos) return false;
    std::uint64_t expectedKeys = 0;
    if (!readUnsigned(trailer.substr(0, blank), 0xFFFFFFFFu, expectedKeys)) return false;
    const std::string_view crcText = trailer.substr(blank + 1);
    // Exactly eight digits fill 32 bits, so the sum below cannot overflow.
    if (crcText.size() != 8) return false;
    std::uint32_t expectedCrc = 0;
    for (char c : crcText) {
        const int v = hexValue(c);
        if (v < 0) return false;
        expectedCrc = expectedCrc * 16 + static_cast<std::uint32_t>(v);
    }
    if (crc32Of(body) != expectedCrc) return false;

    // Entries are gathered here and handed over at the end, so a bad line halfway through does not
    // leave half a profile in store.
    ProfileStore result;
    std::unordered_set<std::string> seenApplications;
    std::unordered_set<std::string> seenKeys;
    // Points into result.applications_ and is set again after each push_back there, so growth of
    // the vector does not leave it dangling.
    Application* current = nullptr;
    std::string name;
    std::string value;
    std::size_t keys = 0;
    std::size_t p = headerLine.size();
    while (p < body.size()) {
        const std::size_t end = body.find('\n', p);  // body ends with '\n'
        const std::string_view line = body.substr(p, end - p);
        p = end + 1;
        // Application lines hold no '=' (it is escaped in names); key lines always do.
        const auto equals = line.find('=');
        // Both tests are needed: a key named "[a]" gives the line "[a]=00", which has brackets but
        // is a key line. The size test also keeps front and back off an empty line.
        if (equals == std::string_view::npos && line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            if (!decodeName(line.substr(1, line.size() - 2), name)) return false;
            // Compares decoded names, so "[A]" followed by "[%41]" counts as a duplicate and is
            // refused.
            if (!seenApplications.insert(name).second) return false;
            result.applications_.push_back(Application{name, {}});
            current = &result.applications_.back();
            // Key names need to be unique within one application only.
            seenKeys.clear();
            continue;
        }
        // Refuses a key line before the first application line, and any line that is neither kind,
        // blank lines included.
        if (current == nullptr || equals == std::string_view::npos) return false;
        if (!decodeName(line.substr(0, equals), name)) return false;
        if (!decodeHex(line.substr(equals + 1), value)) return false;
        if (!seenKeys.insert(name).second) return false;
        current->keys.push_back(Key{name, value});
        ++keys;
    }
    // The count stands in the trailer, outside the checksummed range, so it needs a check of its
    // own.
    if (keys != expectedKeys) return false;
    for (const Application& a : result.applications_)
        if (a.keys.empty()) return false;
    store = std::move(result);
    return true;
}

ProfileFileState readProfileFile(const std::string& path, ProfileStore& store, std::string* damagedBytes,
                                 FileIdentity* damagedFile) {
    store = ProfileStore();
    // O_NONBLOCK: a pipe or device put in its place must not hang the program.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // Only ENOENT counts as no profile. Other failures, such as a denied permission, must not look
    // like an empty profile that may be written over.
    if (fd < 0) return errno == ENOENT ? ProfileFileState::Missing : ProfileFileState::Unreadable;
    struct stat info {};
    // Asks about the open descriptor, not the path, so the type and the identity belong to the
    // very file that is read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return ProfileFileState::Unreadable;
    }
    std::string bytes;
    char buffer[65536];
    bool tooLarge = false;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return ProfileFileState::Unreadable;
        }
        if (n == 0) break;
        // Tested before appending, so bytes stays within the limit even if the file grows while it
        // is read. A file of exactly the limit is still accepted.
        if (bytes.size() + static_cast<std::size_t>(n) > maxProfileFileBytes) {
            tooLarge = true;
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (!tooLarge && ProfileStore::parse(bytes, store)) return ProfileFileState::Read;
    // An empty file is an empty profile, nothing worth keeping.
    if (bytes.empty() && !tooLarge) return ProfileFileState::Missing;
    if (damagedBytes != nullptr) {
        // Only part of the file was read, and that part must not pass for a full copy.
        // keepDamagedCopy then depends on the file itself.
        if (tooLarge) damagedBytes->clear();
        else *damagedBytes = std::move(bytes);
    }
    if (damagedFile != nullptr) *damagedFile = identityOf(info);
    return ProfileFileState::Damaged;
}

namespace {

// Writes bytes, or the whole of the file open as source, into a new file that
// must not exist yet, with the given permissions. EEXIST in errno when the name
// is taken.
bool writeNewFile(const std::string& name, std::uint32_t mode, const std::string* bytes, int source) {
    // O_EXCL makes creation fail when the name exists, even as a symbolic link, so an earlier copy
    // is not overwritten.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // Sets the exact mode, free of the umask. The open descriptor stays writable even if the mode
    // takes write permission away.
    bool ok = ::fchmod(fd, mode) == 0;
    if (bytes != nullptr) {
        ok = ok && writeAll(fd, *bytes);
    } else {
        char buffer[65536];
        while (ok) {
            const ssize_t n = ::read(source, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                // Zero is the end of the source and counts as success; a negative count is a read
                // error.
                ok = n == 0;
                break;
            }
            ok = writeAll(fd, std::string_view(buffer, static_cast<std::size_t>(n)));
        }
    }
    ok = ::fsync(fd) == 0 && ok;
    // Some file systems report a failed write only on close, so its result counts too.
    if (::close(fd) != 0) ok = false;
    if (!ok) {
        const int saved = errno;
        ::unlink(name.c_str());
        // The caller takes EEXIST as "try the next number". A failure after the file was created
        // must not look like that, so it becomes EIO; errno is saved first because unlink may
        // change it.
        errno = saved == EEXIST ? EIO : saved;
    }
    return ok;
}

}  // namespace

bool keepDamagedCopy(const std::string& path, const FileIdentity& damagedFile, const std::string& damagedBytes) {
    const std::string target = followLinks(path);
    if (target.empty()) return false;
    // The damaged file itself when it is still there, else the bytes read from it.
    int source = -1;
    struct stat info {};
    if (damagedFile.known) {
        source = ::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        // A file that has gone leaves the bytes in memory to fall back on. With any other error
        // the file may still be there, so the call fails.
        if (source < 0 && errno != ENOENT) return false;
        if (source >= 0 && ::fstat(source, &info) != 0) {
            ::close(source);
            return false;
        }
        // Another file has taken the place of the damaged one; the bytes read earlier are used
        // instead.
        if (source >= 0 && (!S_ISREG(info.st_mode) || !sameFile(damagedFile, info))) {
            ::close(source);
            source = -1;
        }
    }
    if (source < 0 && damagedBytes.empty()) return true;  // it has gone: nothing to keep
    const std::uint32_t mode = damagedFile.known ? damagedFile.mode : 0600;

    bool kept = false;
    for (int number = 1; number <= 9999 && !kept; ++number) {
        // Built from path, not target, so the copy lies beside the link when path is one. The
        // numbers 1, 2 and 3 give ".damaged", ".damaged.2" and ".damaged.3".
        const std::string name = path + ".damaged" + (number == 1 ? std::string() : "." + std::to_string(number));
        // A second name for the file keeps every byte and the permissions at once.
        if (source >= 0 && ::link(target.c_str(), name.c_str()) == 0) {
            // When a save later renames a new file over target, the damaged contents live on under
            // this second name.
            kept = true;
            break;
        }
        // A taken name moves on to the next number. Other link errors, such as a different file
        // system, go on to the copy below.
        if (source >= 0 && errno == EEXIST) continue;
        if (source >= 0 && ::lseek(source, 0, SEEK_SET) != 0) break;
        if (writeNewFile(name, mode, source >= 0 ? nullptr : &damagedBytes, source)) kept = true;
        else if (errno != EEXIST) break;
    }
    if (source >= 0) ::close(source);
    if (kept) syncFolderOf(path);
    return kept;
}

std::string followLinks(const std::string& path) {
    std::string current = path;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat info {};
        // A name that does not exist is returned as it is, which lets a save through a link create
        // the missing file.
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
        std::string target(4096, '\0');
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        // readlink does not report a cut-off target, so a completely filled buffer is treated as
        // too long.
        if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) return "";
        target.resize(static_cast<std::size_t>(n));
        // A relative target counts from the folder that holds the link.
        current =
            target.front() == '/' || current.find('/') == std::string::npos ? target : folderOf(current) + "/" + target;
    }
    return "";
}

bool writeFileAtomically(const std::string& path, std::string_view bytes) {
    if (path.empty()) return false;
    // Replace the file a symbolic link points to, not the link; a link to a file
    // that is not there yet makes that file.
    const std::string target = followLinks(path);
    if (target.empty()) return false;

    // Lies in the target's own folder because rename cannot cross file systems. mkstemp replaces
    // the X letters in this string, which then holds the real name.
    std::string temporary = target + std::string(temporaryMark) + std::string(temporaryLetters, 'X');
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return false;
    // Keep the permissions of the file being replaced; a new file gets the usual ones.
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0) {
        ::fchmod(fd, old.st_mode & 07777);
    } else {
        // The umask can be read only by setting it, so it is put back at once. With 022 a new file
        // gets 0666 less 022, that is 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    // The contents must reach the disk before the rename; otherwise a power cut could leave the
    // new name on an incomplete file.
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) ok = false;
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    // Make the rename itself durable.
    syncFolderOf(target);
    return true;
}

void removeStaleTemporaries(const std::string& path, double olderThanSeconds) {
    // Resolves links as writeFileAtomically does, so the search runs in the folder where the
    // temporaries were made.
    const std::string target = followLinks(path);
    if (target.empty()) return;
    const std::string folder = folderOf(target);
    const std::string base = baseNameOf(target);
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) return;
    while (const dirent* entry = ::readdir(listing)) {
        if (!isTemporaryOf(entry->d_name, base)) continue;
        const std::string name = folder + "/" + entry->d_name;
        struct stat info {};
        // lstat does not follow links, so a symbolic link with a matching name is skipped.
        if (::lstat(name.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        const double written = static_cast<double>(info.st_mtim.tv_sec) + info.st_mtim.tv_nsec / 1e9;
        // The comparison is strict: a file written exactly at olderThanSeconds stays.
        if (written < olderThanSeconds) ::unlink(name.c_str());
    }
    ::closedir(listing);
}

}  // namespace velmaroon
