#include "data/line_index.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/data_lines.h"
#include "data/name_table.h"

namespace velmaroon {

namespace {

constexpr char endOfFileMarker = 26;

bool breaksLine(char c) { return c == '\n' || c == '\r' || c == endOfFileMarker; }

char lowerByte(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// FNV-1a over the name in lower case, then mixed so that both halves of the
// result are usable.
std::uint64_t nameHash(std::string_view name) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (char c : name) {
        h ^= static_cast<unsigned char>(lowerByte(c));
        h *= 0x100000001b3ull;
    }
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return h;
}

bool sameInLowerCase(std::string_view stored, std::string_view key) {
    if (stored.size() != key.size()) return false;
    for (std::size_t i = 0; i < stored.size(); ++i)
        if (lowerByte(stored[i]) != lowerByte(key[i])) return false;
    return true;
}

constexpr std::uint64_t tagOf(std::uint64_t hash) { return hash & 0xffffffff00000000ull; }

}  // namespace

namespace {
constexpr std::uint32_t lineLengthShift = 8, nameLengthShift = 15, firstBit = 1u << 22;
}  // namespace

std::string_view LineIndex::name(int entry) const {
    const Entry& e = entries_[static_cast<std::size_t>(entry)];
    return std::string_view(names_).substr(e.nameStart, (e.packed >> nameLengthShift) & 0x7f);
}

std::uint64_t LineIndex::lineStart(int entry) const {
    const Entry& e = entries_[static_cast<std::size_t>(entry)];
    return (static_cast<std::uint64_t>(e.packed & 0xff) << 32) | e.lineStartLow;
}

int LineIndex::lineLength(int entry) const {
    return static_cast<int>((entries_[static_cast<std::size_t>(entry)].packed >> lineLengthShift) & 0x7f);
}

bool LineIndex::firstOfName(int entry) const {
    return (entries_[static_cast<std::size_t>(entry)].packed & firstBit) != 0;
}

void LineIndex::clear() { *this = LineIndex(); }

void LineIndex::expect(std::uint64_t fileBytes) {
    // A person's line is some 40 to 80 bytes long, a third to a half of it the name;
    // a file of shorter lines grows the index as it goes.
    entries_.reserve(static_cast<std::size_t>(fileBytes / 16 + 1));
    names_.reserve(static_cast<std::size_t>(fileBytes / 2 + 1));
}

void LineIndex::assign(std::string_view bytes) {
    clear();
    feed(bytes);
    finish();
}

// The line that has just ended: kept when it has a name.
void LineIndex::endLine() {
    if (star_ > 0) {
        Entry e;
        e.nameStart = static_cast<std::uint32_t>(names_.size());
        e.lineStartLow = static_cast<std::uint32_t>(lineStart_);
        e.packed = static_cast<std::uint32_t>((lineStart_ >> 32) & 0xff) |
                   (static_cast<std::uint32_t>(lineLength_) << lineLengthShift) |
                   (static_cast<std::uint32_t>(star_) << nameLengthShift);
        names_.append(pending_, static_cast<std::size_t>(star_));
        entries_.push_back(e);
    }
    lineLength_ = 0;
    star_ = -1;
}

// The same splitting as readDataLines: a line ends at a line feed, a carriage
// return (with the line feed after it, if any), an end-of-file marker, or after
// lineBufferSize - 1 characters; a last line without a line break counts when it
// is not empty (see finish).
void LineIndex::feed(std::string_view bytes) {
    const char* b = bytes.data();
    const std::size_t size = bytes.size();
    constexpr int full = lineBufferSize - 1;
    std::size_t i = 0;
    while (i < size) {
        if (lineLength_ == 0) lineStart_ = offset_ + i;
        // The characters of the line up to its break, a full buffer or the end of
        // the piece; those before the first '*' are its name.
        const std::size_t limit = std::min(size, i + static_cast<std::size_t>(full - lineLength_));
        while (i < limit && !breaksLine(b[i])) {
            if (star_ < 0) {
                if (b[i] == '*') star_ = lineLength_;
                else pending_[lineLength_] = b[i];
            }
            ++lineLength_;
            ++i;
        }
        if (lineLength_ == full) {
            // A full buffer leaves the line break that follows for a line of its own.
            endLine();
            continue;
        }
        if (i == size) break;  // the line goes on in the next piece
        if (b[i++] == endOfFileMarker) holdsMarker_ = true;
        // A carriage return and the line feed after it are one line break for the
        // reader; here the empty line between them is one without a name, kept as
        // little as the others.
        endLine();
    }
    offset_ += size;
}

void LineIndex::finish() {
    lastLineOpen_ = lineLength_ > 0;
    if (lastLineOpen_) endLine();
    enterNames();
}

// The names of the entries not entered yet, with room for all of them at once,
// so that the table grows once per file read.
void LineIndex::enterNames() {
    const std::size_t firstEntry = hashedEntries_;
    hashedEntries_ = entries_.size();
    if (firstEntry >= entries_.size()) return;
    makeRoom(namesEntered_ + (entries_.size() - firstEntry));
    // Entered in file order; the slot of a name a few lines on is fetched ahead,
    // as the table of a large file does not fit in the processor's cache.
    constexpr std::size_t ahead = 16;
    std::vector<std::uint64_t> hashes(std::min<std::size_t>(entries_.size() - firstEntry, ahead));
    for (std::size_t j = 0; j < hashes.size(); ++j) hashes[j] = nameHash(name(static_cast<int>(firstEntry + j)));
    for (std::size_t n = firstEntry; n < entries_.size(); ++n) {
        const std::size_t at = (n - firstEntry) % ahead;
        const std::uint64_t hash = hashes[at];
        if (n + hashes.size() < entries_.size()) {
            hashes[at] = nameHash(name(static_cast<int>(n + hashes.size())));
            __builtin_prefetch(&slots_[slotOf(hashes[at])]);
        }
        insertName(static_cast<std::uint32_t>(n), hash);
    }
}

std::size_t LineIndex::slotOf(std::uint64_t hash) const {
    return static_cast<std::size_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(hash)) * slots_.size()) >>
                                    32);
}

// At most 70 % of the slots are taken; a table that must grow gets room for half
// as many names again.
void LineIndex::makeRoom(std::size_t names) {
    if (!slots_.empty() && names * 10 <= slots_.size() * 7) return;
    std::vector<std::uint64_t> old = std::move(slots_);
    slots_.assign(names * 3 / 2 + 16, 0);
    for (std::uint64_t slot : old) {
        if (slot == 0) continue;
        const std::uint32_t entry = static_cast<std::uint32_t>(slot) - 1;
        std::size_t at = slotOf(nameHash(name(static_cast<int>(entry))));
        while (slots_[at] != 0) at = at + 1 == slots_.size() ? 0 : at + 1;
        slots_[at] = slot;
    }
}

void LineIndex::insertName(std::uint32_t entry, std::uint64_t hash) {
    const std::string_view own = name(static_cast<int>(entry));
    for (std::size_t at = slotOf(hash);; at = at + 1 == slots_.size() ? 0 : at + 1) {
        const std::uint64_t slot = slots_[at];
        if (slot == 0) {
            slots_[at] = tagOf(hash) | (static_cast<std::uint64_t>(entry) + 1);
            entries_[entry].packed |= firstBit;
            ++namesEntered_;
            return;
        }
        // The first line of a name wins; later ones are not entered.
        if (tagOf(slot) == tagOf(hash) &&
            sameInLowerCase(name(static_cast<int>(static_cast<std::uint32_t>(slot) - 1)), own))
            return;
    }
}

int LineIndex::find(std::string_view key) const {
    if (key.empty() || slots_.empty()) return -1;
    const std::uint64_t hash = nameHash(key);
    for (std::size_t at = slotOf(hash);; at = at + 1 == slots_.size() ? 0 : at + 1) {
        const std::uint64_t slot = slots_[at];
        if (slot == 0) return -1;
        const int entry = static_cast<int>(static_cast<std::uint32_t>(slot) - 1);
        // The stored name in lower case must equal the key byte for byte: a key
        // with capitals matches nothing, as comparing with lower() would.
        if (tagOf(slot) == tagOf(hash)) {
            const std::string_view stored = name(entry);
            bool same = stored.size() == key.size();
            for (std::size_t i = 0; same && i < stored.size(); ++i) same = lowerByte(stored[i]) == key[i];
            if (same) return entry;
        }
    }
}

std::vector<String> LineIndex::names() const {
    std::vector<String> names;
    names.reserve(entries_.size());
    for (int n = 0; n < entryCount(); ++n) names.emplace_back(name(n));
    return names;
}

bool LineIndex::extend(std::string_view more) {
    if (more.empty()) return true;
    if (lastLineOpen_) {
        // The last line goes on in the new bytes unless they begin with a line break.
        if (!breaksLine(more[0])) return false;
        lastLineOpen_ = false;
        if (more[0] == endOfFileMarker) holdsMarker_ = true;
        lineLength_ = 0;
        star_ = -1;
        offset_ += 1;
        more.remove_prefix(1);
    }
    feed(more);
    lastLineOpen_ = lineLength_ > 0;
    if (lastLineOpen_) endLine();
    enterNames();
    return true;
}

namespace {

FileStamp stampOf(const struct stat& s) {
    FileStamp stamp;
    stamp.device = s.st_dev;
    stamp.inode = s.st_ino;
    stamp.size = s.st_size;
    stamp.modifiedNs = static_cast<std::int64_t>(s.st_mtim.tv_sec) * 1000000000 + s.st_mtim.tv_nsec;
    stamp.changedNs = static_cast<std::int64_t>(s.st_ctim.tv_sec) * 1000000000 + s.st_ctim.tv_nsec;
    return stamp;
}

}  // namespace

std::optional<FileStamp> fileStampOf(int fd) {
    struct stat s;
    if (::fstat(fd, &s) != 0) return std::nullopt;
    return stampOf(s);
}

std::optional<FileStamp> fileStampOf(const std::string& path) {
    struct stat s;
    if (::stat(path.c_str(), &s) != 0) return std::nullopt;
    return stampOf(s);
}

namespace {

// A file may change again without its stamp showing it when the change falls in
// the same step of the file clock as the time the index was read at, and keeps
// the size. File times on Linux's own file systems take the kernel's clock of a
// few milliseconds' steps: once that clock is past the file's time, any later
// change gets a later time. File systems that keep whole seconds (memory sticks
// keep two) give no such certainty for two seconds. An index read while its file
// is that recent is read again at the next look-up.
constexpr std::int64_t secondNs = 1'000'000'000;
constexpr std::int64_t wholeSecondsStep = 2 * secondNs;

bool unsettled(const FileStamp& stamp) {
    timespec now;
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    // The later of the two times is the one a change in the same step would keep.
    const std::int64_t latest = std::max(stamp.modifiedNs, stamp.changedNs);
    const std::int64_t age = static_cast<std::int64_t>(now.tv_sec) * secondNs + now.tv_nsec - latest;
    if (latest % secondNs == 0) return age < wholeSecondsStep && age > -wholeSecondsStep;
    // A time far ahead of the clock is not given to a later change either.
    return age <= 0 && age > -wholeSecondsStep;
}

struct KeptIndex {
    FileStamp stamp;
    bool settled = false;  // the stamp is known to change with the file
    // Shared with the name tables made of it, which keep it as it was: an index
    // that changes while a table holds it is copied first.
    std::shared_ptr<LineIndex> index;
    std::shared_ptr<NameTable> table;  // made when first asked for; an append puts its names in
};

std::mutex& indexLock() {
    static std::mutex lock;
    return lock;
}

std::map<std::string, KeptIndex>& keptIndexes() {
    static std::map<std::string, KeptIndex> kept;
    return kept;
}

std::uint64_t& fileReads() {
    static std::uint64_t reads = 0;
    return reads;
}

// The file opened for reading; -1 when it cannot be.

// All bytes from the file's position on, fed to the index a piece at a time: the
// file's bytes are never all in memory at once. False when reading fails (a
// folder, a disk error): that is no empty file.
bool readInto(int fd, std::uint64_t size, LineIndex& index) {
    constexpr std::size_t piece = 1 << 20;
    std::unique_ptr<char[]> buffer(new char[piece]);
    index.clear();
    index.expect(size);
    for (;;) {
        const ssize_t n = ::read(fd, buffer.get(), piece);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        index.feed(std::string_view(buffer.get(), static_cast<std::size_t>(n)));
    }
    index.finish();
    return true;
}

// The kept index of the file as it is now, read again when needed; nullptr when
// the file cannot be opened for reading. Call with the lock held.
KeptIndex* currentIndex(const std::string& path) {
    auto& kept = keptIndexes();
    const std::optional<FileStamp> now = fileStampOf(path);
    auto found = kept.find(path);
    if (!now) {
        if (found != kept.end()) kept.erase(found);
        return nullptr;
    }
    if (found != kept.end() && found->second.settled && found->second.stamp == *now) return &found->second;

    const int fd = openPlainFile(path, O_RDONLY);
    if (fd < 0) {
        if (found != kept.end()) kept.erase(found);
        return nullptr;
    }
    // The stamp before the bytes: a change while they are read shows at the next look-up.
    const std::optional<FileStamp> stamp = fileStampOf(fd);
    auto index = std::make_shared<LineIndex>();
    const bool read = readInto(fd, stamp ? static_cast<std::uint64_t>(stamp->size) : 0, *index);
    ::close(fd);
    if (!read) {
        if (found != kept.end()) kept.erase(found);
        return nullptr;
    }
    ++fileReads();
    if (found == kept.end()) {
        // The program uses two files of its data folder; after a change of data
        // folder (or in a test, which uses many folders one after another) the
        // files of other folders go, and the one of this folder stays kept.
        if (kept.size() >= 4) {
            const auto folderOf = [](const std::string& p) { return p.substr(0, p.rfind('/') + 1); };
            std::erase_if(kept, [&](const auto& entry) { return folderOf(entry.first) != folderOf(path); });
            if (kept.size() >= 4) kept.clear();
        }
        found = kept.emplace(path, KeptIndex{}).first;
    }
    KeptIndex& k = found->second;
    k.stamp = stamp.value_or(FileStamp{});
    k.settled = stamp.has_value() && !unsettled(*stamp);
    k.table.reset();
    k.index = std::move(index);
    return &k;
}

// The line of `entry` as the file holds it now; absent when the file no longer
// has that line where the index has it (the file changed without its stamp
// showing it).
String readIndexedLine(const std::string& path, const LineIndex& index, int entry) {
    const int fd = openPlainFile(path, O_RDONLY);
    if (fd < 0) return String();
    char bytes[lineBufferSize];
    const auto length = static_cast<std::size_t>(index.lineLength(entry));
    ssize_t got;
    do {
        got = ::pread(fd, bytes, length, static_cast<off_t>(index.lineStart(entry)));
    } while (got < 0 && errno == EINTR);
    ::close(fd);
    const std::string_view line(bytes, got < 0 ? 0 : static_cast<std::size_t>(got));
    const std::string_view name = index.name(entry);
    if (line.size() != length || line.substr(0, name.size()) != name || line[name.size()] != '*') return String();
    return String(line);
}

}  // namespace

std::uint64_t indexedFileReads() {
    std::lock_guard<std::mutex> hold(indexLock());
    return fileReads();
}

IndexedLine findIndexedLine(const std::string& path, const String& key) {
    std::lock_guard<std::mutex> hold(indexLock());
    IndexedLine result;
    for (int attempt = 0; attempt < 2; ++attempt) {
        KeptIndex* k = currentIndex(path);
        if (k == nullptr) return IndexedLine{};
        result.fileRead = true;
        const int entry = k->index->find(key.view());
        if (entry < 0) return result;
        result.line = readIndexedLine(path, *k->index, entry);
        if (!result.line.isAbsent()) return result;
        // The file is not what its index says: it is read again.
        keptIndexes().erase(path);
    }
    return result;
}

std::optional<std::vector<String>> indexedLineNames(const std::string& path) {
    std::lock_guard<std::mutex> hold(indexLock());
    const KeptIndex* k = currentIndex(path);
    if (k == nullptr) return std::nullopt;
    return k->index->names();
}

std::shared_ptr<const NameTable> indexedNameTable(const std::string& path) {
    std::lock_guard<std::mutex> hold(indexLock());
    KeptIndex* k = currentIndex(path);
    if (k == nullptr) return nullptr;
    if (!k->table) k->table = std::make_shared<NameTable>(k->index);
    return k->table;
}

void prepareNameTable(const std::string& path) {
    std::shared_ptr<const LineIndex> index;
    {
        std::lock_guard<std::mutex> hold(indexLock());
        KeptIndex* k = currentIndex(path);
        if (k == nullptr || k->table) return;
        index = k->index;  // held here, an append copies the kept index instead of changing it
    }
    auto table = std::make_shared<NameTable>(index);
    std::lock_guard<std::mutex> hold(indexLock());
    auto& kept = keptIndexes();
    const auto found = kept.find(path);
    if (found != kept.end() && found->second.index == index && !found->second.table) found->second.table = table;
}

void noteAppendedBytes(const std::string& path, const FileStamp& before, std::size_t sizeBefore,
                       std::string_view written, bool repairedMarker, const FileStamp& after) {
    std::lock_guard<std::mutex> hold(indexLock());
    auto& kept = keptIndexes();
    auto found = kept.find(path);
    if (found == kept.end()) return;
    KeptIndex& k = found->second;
    // Only an index of exactly the file that was appended to may take the new
    // bytes; a repaired marker changes a line break inside the old bytes.
    if (!k.settled || !(k.stamp == before) || k.index->byteCount() != sizeBefore || repairedMarker) {
        kept.erase(found);
        return;
    }
    // The kept table takes the new names; a table still shown keeps its rows and
    // the index it was made of, so the kept one is then a copy.
    std::shared_ptr<NameTable> table = std::move(k.table);
    if (table && table.use_count() > 1) table = std::make_shared<NameTable>(*table);
    if (k.index.use_count() > (table ? 2 : 1)) k.index = std::make_shared<LineIndex>(*k.index);
    const int firstNew = k.index->entryCount();
    if (!k.index->extend(written)) {
        kept.erase(found);
        return;
    }
    if (table) {
        table->takeAppended(k.index, firstNew);
        k.table = std::move(table);
    }
    // The new stamp is settled as well: this program has just written these bytes
    // and knows them.
    k.stamp = after;
}

}  // namespace velmaroon
