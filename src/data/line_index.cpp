#include "data/line_index.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <cerrno>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Eight bytes of a name with the capitals A-Z made small, all at once.
std::uint64_t lowerWord(std::uint64_t w) {
    constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    const std::uint64_t low7 = w & ~highs;
    const std::uint64_t atLeastA = low7 + (0x80 - 'A') * ones;
    const std::uint64_t pastZ = low7 + (0x80 - 'Z' - 1) * ones;
    const std::uint64_t capitals = atLeastA & ~pastZ & ~w & highs;
    return w | (capitals >> 2);
}

std::uint64_t mix(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return h;
}

// The name in lower case, eight bytes at a time, mixed so that both halves of the
// result are usable.
std::uint64_t nameHash(std::string_view name) {
    std::uint64_t h = 0x9e3779b97f4a7c15ull ^ name.size();
    std::size_t i = 0;
    for (; i + 8 <= name.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, name.data() + i, 8);
        h = (h ^ lowerWord(w)) * 0x100000001b3ull;
        h ^= h >> 29;
    }
    if (i < name.size()) {
        std::uint64_t w = 0;
        std::memcpy(&w, name.data() + i, name.size() - i);
        h = (h ^ lowerWord(w)) * 0x100000001b3ull;
    }
    return mix(h);
}

bool sameInLowerCase(std::string_view stored, std::string_view key) {
    if (stored.size() != key.size()) return false;
    for (std::size_t i = 0; i < stored.size(); ++i)
        if (lowerByte(stored[i]) != lowerByte(key[i])) return false;
    return true;
}

// Where the next line break (line feed, carriage return, end-of-file marker) lies
// in [from, to); to when there is none. Sixteen bytes are looked at a time for any
// byte up to 26, which is rare in a data file.
const char* nextBreak(const char* from, const char* to) {
#if defined(__SSE2__)
    const __m128i limit = _mm_set1_epi8(endOfFileMarker);
    while (to - from >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        // The bytes v with min(v, 26) == v are those up to 26.
        int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, limit), v));
        while (mask != 0) {
            const int at = __builtin_ctz(static_cast<unsigned>(mask));
            if (breaksLine(from[at])) return from + at;
            mask &= mask - 1;
        }
        from += 16;
    }
#endif
    while (from < to && !breaksLine(*from)) ++from;
    return from;
}

}  // namespace

namespace {
constexpr std::uint8_t firstBit = 0x80;
}  // namespace

std::string_view LineIndex::name(int entry) const {
    const auto e = static_cast<std::size_t>(entry);
    const std::size_t start = entries_[e].nameStart;
    const std::size_t end = e + 1 < entries_.size() ? entries_[e + 1].nameStart : names_.size();
    return std::string_view(names_).substr(start, end - start);
}

std::uint64_t LineIndex::lineStart(int entry) const {
    const auto high = static_cast<std::uint64_t>(
        std::upper_bound(highStarts_.begin(), highStarts_.end(), static_cast<std::uint32_t>(entry)) -
        highStarts_.begin());
    return (high << 32) | entries_[static_cast<std::size_t>(entry)].lineStartLow;
}

int LineIndex::lineLength(int entry) const { return lines_[static_cast<std::size_t>(entry)] & 0x7f; }

bool LineIndex::firstOfName(int entry) const { return (lines_[static_cast<std::size_t>(entry)] & firstBit) != 0; }

void LineIndex::clear() { *this = LineIndex(); }

void LineIndex::seek(std::string_view key) {
    clear();
    seeking_ = true;
    // A name holds no '*' and is shorter than a line; an empty key finds nothing.
    if (key.find('*') == std::string_view::npos && key.size() < static_cast<std::size_t>(lineBufferSize - 1))
        seekKey_ = key;
}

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
    if (seeking_) {
        // Only the first line of the sought name is noted.
        const std::size_t k = seekKey_.size();
        if (!sought_ && k > 0 && static_cast<std::size_t>(lineLength_) > k && pending_[k] == '*') {
            bool same = true;
            for (std::size_t i = 0; same && i < seekKey_.size(); ++i) same = lowerByte(pending_[i]) == seekKey_[i];
            if (same) sought_ = SoughtLine{lineStart_, lineLength_};
        }
    } else if (star_ > 0) {
        const auto entry = static_cast<std::uint32_t>(entries_.size());
        while ((lineStart_ >> 32) > highStarts_.size()) highStarts_.push_back(entry);
        entries_.push_back(Entry{static_cast<std::uint32_t>(names_.size()), static_cast<std::uint32_t>(lineStart_)});
        lines_.push_back(static_cast<std::uint8_t>(lineLength_));
        names_.append(pending_, static_cast<std::size_t>(star_));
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
        const auto end = static_cast<std::size_t>(nextBreak(b + i, b + limit) - b);
        if (seeking_) {
            // Only the first bytes matter: the key's and the '*' that must follow them.
            const std::size_t wanted = seekKey_.size() + 1;
            if (static_cast<std::size_t>(lineLength_) < wanted)
                std::memcpy(pending_ + lineLength_, b + i,
                            std::min(end - i, wanted - static_cast<std::size_t>(lineLength_)));
        } else if (star_ < 0) {
            const void* star = std::memchr(b + i, '*', end - i);
            const std::size_t named = star ? static_cast<std::size_t>(static_cast<const char*>(star) - b) : end;
            std::memcpy(pending_ + lineLength_, b + i, named - i);
            if (star) star_ = lineLength_ + static_cast<int>(named - i);
        }
        lineLength_ += static_cast<int>(end - i);
        i = end;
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
    std::uint64_t hashes[ahead];
    const std::size_t count = entries_.size() - firstEntry;
    const std::size_t first = std::min(count, ahead);
    for (std::size_t j = 0; j < first; ++j) hashes[j] = nameHash(name(static_cast<int>(firstEntry + j)));
    for (std::size_t j = 0; j < count; ++j) {
        const std::uint64_t hash = hashes[j % ahead];
        if (j + ahead < count) {
            hashes[j % ahead] = nameHash(name(static_cast<int>(firstEntry + j + ahead)));
            __builtin_prefetch(&slots_[slotOf(hashes[j % ahead])]);
        }
        insertName(static_cast<std::uint32_t>(firstEntry + j), hash);
    }
}

std::size_t LineIndex::slotOf(std::uint64_t hash) const {
    return static_cast<std::size_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(hash)) * slots_.size()) >>
                                    32);
}

std::uint32_t LineIndex::slotFor(std::uint32_t entry, std::uint64_t hash) const {
    return tagged_ ? (static_cast<std::uint32_t>(hash >> 56) << 24) | (entry + 1) : entry + 1;
}

// At most 70 % of the slots are taken; a table that must grow gets room for half
// as many names again. The slots lose their tags once the entries no longer fit
// beside them.
void LineIndex::makeRoom(std::size_t names) {
    const bool tagged = entries_.size() < entryMask;
    if (!slots_.empty() && names * 10 <= slots_.size() * 7 && tagged == tagged_) return;
    std::vector<std::uint32_t> old = std::move(slots_);
    const bool oldTagged = tagged_;
    tagged_ = tagged;
    slots_.assign(names * 3 / 2 + 16, 0);
    for (std::uint32_t slot : old) {
        if (slot == 0) continue;
        const std::uint32_t entry = (oldTagged ? slot & entryMask : slot) - 1;
        const std::uint64_t hash = nameHash(name(static_cast<int>(entry)));
        std::size_t at = slotOf(hash);
        while (slots_[at] != 0) at = at + 1 == slots_.size() ? 0 : at + 1;
        slots_[at] = slotFor(entry, hash);
    }
}

void LineIndex::insertName(std::uint32_t entry, std::uint64_t hash) {
    const std::string_view own = name(static_cast<int>(entry));
    for (std::size_t at = slotOf(hash);; at = at + 1 == slots_.size() ? 0 : at + 1) {
        const std::uint32_t slot = slots_[at];
        if (slot == 0) {
            slots_[at] = slotFor(entry, hash);
            lines_[entry] |= firstBit;
            ++namesEntered_;
            return;
        }
        // The first line of a name wins; later ones are not entered.
        if (tagFits(slot, hash) && sameInLowerCase(name(static_cast<int>(entryOf(slot))), own)) return;
    }
}

int LineIndex::find(std::string_view key) const {
    if (key.empty() || slots_.empty()) return -1;
    const std::uint64_t hash = nameHash(key);
    for (std::size_t at = slotOf(hash);; at = at + 1 == slots_.size() ? 0 : at + 1) {
        const std::uint32_t slot = slots_[at];
        if (slot == 0) return -1;
        // The stored name in lower case must equal the key byte for byte: a key
        // with capitals matches nothing, as comparing with lower() would.
        if (tagFits(slot, hash)) {
            const int entry = static_cast<int>(entryOf(slot));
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

// Look-ups reading a file themselves (findLineInFile) while another thread holds
// the lock; a reading of the index gives way to them between its pieces, so that
// the keystroke has the processor and the disk to itself.
std::atomic<int>& lookUpsWithoutIndex() {
    static std::atomic<int> count{0};
    return count;
}

// All bytes from the file's position on, fed to the index a piece at a time: the
// file's bytes are never all in memory at once. False when reading fails (a
// folder, a disk error): that is no empty file.
bool readInto(int fd, std::uint64_t size, LineIndex& index) {
    constexpr std::size_t piece = 1 << 20;
    std::unique_ptr<char[]> buffer(new char[piece]);
    index.clear();
    index.expect(size);
    for (;;) {
        while (lookUpsWithoutIndex().load(std::memory_order_relaxed) > 0)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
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
String readLineAt(const std::string& path, std::uint64_t start, int lineLength, std::string_view name) {
    const int fd = openPlainFile(path, O_RDONLY);
    if (fd < 0) return String();
    char bytes[lineBufferSize];
    const auto length = static_cast<std::size_t>(lineLength);
    ssize_t got;
    do {
        got = ::pread(fd, bytes, length, static_cast<off_t>(start));
    } while (got < 0 && errno == EINTR);
    ::close(fd);
    const std::string_view line(bytes, got < 0 ? 0 : static_cast<std::size_t>(got));
    if (line.size() != length || line.size() <= name.size() || line[name.size()] != '*') return String();
    for (std::size_t i = 0; i < name.size(); ++i)
        if (lowerByte(line[i]) != lowerByte(name[i])) return String();
    return String(line);
}

String readIndexedLine(const std::string& path, const LineIndex& index, int entry) {
    const std::string_view name = index.name(entry);
    const String line = readLineAt(path, index.lineStart(entry), index.lineLength(entry), name);
    if (line.isAbsent() || line.view().substr(0, name.size()) != name) return String();
    return line;
}

}  // namespace

IndexedLine findLineInFile(const std::string& path, const String& key) {
    const int fd = openPlainFile(path, O_RDONLY);
    if (fd < 0) return IndexedLine{};
    LineIndex seeker;
    seeker.seek(key.view());
    bool read = true;
    // Pieces that stay in the processor's cache while they are looked at.
    constexpr std::size_t piece = 1 << 20;
    std::unique_ptr<char[]> buffer(new char[piece]);
    while (!seeker.sought()) {
        const ssize_t n = ::read(fd, buffer.get(), piece);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            read = n == 0;
            break;
        }
        seeker.feed(std::string_view(buffer.get(), static_cast<std::size_t>(n)));
    }
    ::close(fd);
    if (!read) return IndexedLine{};
    if (!seeker.sought()) seeker.finish();
    IndexedLine result;
    result.fileRead = true;
    if (const auto& line = seeker.sought()) result.line = readLineAt(path, line->start, line->length, key.view());
    return result;
}

namespace {

// Set while a thread prepares a name table (and may be reading the file under the lock).
std::atomic<int>& preparing() {
    static std::atomic<int> count{0};
    return count;
}

}  // namespace

std::uint64_t indexedFileReads() {
    std::lock_guard<std::mutex> hold(indexLock());
    return fileReads();
}

IndexedLine findIndexedLine(const std::string& path, const String& key) {
    std::unique_lock<std::mutex> hold(indexLock(), std::try_to_lock);
    if (!hold.owns_lock()) {
        if (preparing().load() > 0) {
            lookUpsWithoutIndex().fetch_add(1);
            IndexedLine found = findLineInFile(path, key);
            lookUpsWithoutIndex().fetch_sub(1);
            return found;
        }
        hold.lock();
    }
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
        // A look-up meanwhile finds its line in the file itself.
        preparing().fetch_add(1);
        struct Done {
            ~Done() { preparing().fetch_sub(1); }
        } done;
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
