#include "data/line_index.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <map>
#include <mutex>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/data_lines.h"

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

std::string_view LineIndex::line(int number) const {
    const Line& l = lines_[static_cast<std::size_t>(number)];
    return std::string_view(bytes_).substr(l.start, l.length);
}

std::string_view LineIndex::nameOf(const Line& l) const {
    return std::string_view(bytes_).substr(l.start, l.nameLength);
}

void LineIndex::assign(std::string bytes) {
    bytes_ = std::move(bytes);
    lines_.clear();
    slots_.clear();
    namesEntered_ = 0;
    holdsMarker_ = false;
    splitFrom(0);
}

// The same splitting as readDataLines: a line ends at a line feed, a carriage
// return (with the line feed after it, if any), an end-of-file marker, or after
// lineBufferSize - 1 characters; a last line without a line break counts when it
// is not empty.
void LineIndex::splitFrom(std::size_t offset) {
    const std::size_t size = bytes_.size();
    const std::size_t firstNew = lines_.size();
    // Lines of the two files are some 20 to 60 characters long.
    if (firstNew == 0) lines_.reserve(size / 32 + 1);
    const char* b = bytes_.data();
    std::size_t i = offset;
    while (i < size) {
        const std::size_t start = i;
        const std::size_t limit = std::min(size, start + static_cast<std::size_t>(lineBufferSize - 1));
        std::uint8_t star = noName;
        while (i < limit && !breaksLine(b[i])) {
            if (b[i] == '*' && star == noName) star = static_cast<std::uint8_t>(i - start);
            ++i;
        }
        lines_.push_back(Line{start, static_cast<std::uint8_t>(i - start), star});
        // A full buffer leaves the line break that follows for a line of its own.
        if (i - start < static_cast<std::size_t>(lineBufferSize - 1) && i < size) {
            if (b[i] == endOfFileMarker) holdsMarker_ = true;
            // A carriage return and the line feed after it are one line break.
            if (b[i] == '\r' && i + 1 < size && b[i + 1] == '\n') ++i;
            ++i;
        }
    }
    // The new names with their hashes, then room for all of them at once, so that
    // the table grows once per file read.
    std::vector<std::pair<std::uint32_t, std::uint64_t>> named;
    for (std::size_t n = firstNew; n < lines_.size(); ++n)
        if (lines_[n].nameLength != noName && lines_[n].nameLength > 0)
            named.emplace_back(static_cast<std::uint32_t>(n), nameHash(nameOf(lines_[n])));
    makeRoom(namesEntered_ + named.size());
    // Entered in file order; the slot of a name a few lines on is fetched ahead,
    // as the table of a large file does not fit in the processor's cache.
    constexpr std::size_t ahead = 16;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t j = 0; j < named.size(); ++j) {
        if (j + ahead < named.size()) __builtin_prefetch(&slots_[named[j + ahead].second & mask]);
        insertName(named[j].first, named[j].second);
    }
}

void LineIndex::makeRoom(std::size_t names) {
    std::size_t capacity = slots_.empty() ? 16 : slots_.size();
    while (capacity < 2 * names) capacity *= 2;
    if (capacity == slots_.size()) return;
    std::vector<std::uint64_t> old = std::move(slots_);
    slots_.assign(capacity, 0);
    const std::size_t mask = capacity - 1;
    for (std::uint64_t slot : old) {
        if (slot == 0) continue;
        const std::uint32_t number = static_cast<std::uint32_t>(slot) - 1;
        std::size_t at = nameHash(nameOf(lines_[number])) & mask;
        while (slots_[at] != 0) at = (at + 1) & mask;
        slots_[at] = slot;
    }
}

void LineIndex::insertName(std::uint32_t number, std::uint64_t hash) {
    const std::string_view name = nameOf(lines_[number]);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const std::uint64_t slot = slots_[at];
        if (slot == 0) {
            slots_[at] = tagOf(hash) | (static_cast<std::uint64_t>(number) + 1);
            ++namesEntered_;
            return;
        }
        // The first line of a name wins; later ones are not entered.
        if (tagOf(slot) == tagOf(hash) && sameInLowerCase(nameOf(lines_[static_cast<std::uint32_t>(slot) - 1]), name))
            return;
    }
}

int LineIndex::find(std::string_view key) const {
    if (key.empty() || slots_.empty()) return -1;
    const std::uint64_t hash = nameHash(key);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const std::uint64_t slot = slots_[at];
        if (slot == 0) return -1;
        const std::uint32_t number = static_cast<std::uint32_t>(slot) - 1;
        // The stored name in lower case must equal the key byte for byte: a key
        // with capitals matches nothing, as comparing with lower() would.
        if (tagOf(slot) == tagOf(hash)) {
            const std::string_view name = nameOf(lines_[number]);
            bool same = name.size() == key.size();
            for (std::size_t i = 0; same && i < name.size(); ++i) same = lowerByte(name[i]) == key[i];
            if (same) return static_cast<int>(number);
        }
    }
}

std::vector<String> LineIndex::names() const {
    std::vector<String> names;
    names.reserve(namesEntered_);
    for (const Line& l : lines_)
        if (l.nameLength != noName && l.nameLength > 0) names.emplace_back(nameOf(l));
    return names;
}

void LineIndex::extend(std::string_view more) {
    if (more.empty()) return;
    const std::size_t oldSize = bytes_.size();
    const bool endsInBreak = oldSize == 0 || breaksLine(bytes_.back());
    // A full last piece of 79 characters has ended its line as well.
    const bool endsInFullPiece = !lines_.empty() && lines_.back().start + lines_.back().length == oldSize &&
                                 lines_.back().length == lineBufferSize - 1;
    if (!endsInBreak && !endsInFullPiece) {
        // The last line goes on in the new bytes; it and its name are taken again.
        std::string all = std::move(bytes_);
        all.append(more);
        assign(std::move(all));
        return;
    }
    bytes_.append(more);
    std::size_t resume = oldSize;
    // The line feed after a carriage return that ended the old bytes belongs to
    // that line break.
    if (oldSize > 0 && bytes_[oldSize - 1] == '\r' && bytes_[oldSize] == '\n') ++resume;
    splitFrom(resume);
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
    LineIndex index;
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

// All bytes from the file's position on, read straight into the text; `expected`
// is the size the file had, a file that grows meanwhile is read to its end.
std::string readRest(int fd, std::size_t expected) {
    std::string bytes(expected + 1, '\0');
    std::size_t got = 0;
    for (;;) {
        if (got == bytes.size()) bytes.resize(bytes.size() * 2);
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

// The index of the file as it is now, read again when needed; nullptr when the
// file cannot be opened for reading. Call with the lock held.
const LineIndex* currentIndex(const std::string& path) {
    auto& kept = keptIndexes();
    const std::optional<FileStamp> now = fileStampOf(path);
    auto found = kept.find(path);
    if (!now) {
        if (found != kept.end()) kept.erase(found);
        return nullptr;
    }
    if (found != kept.end() && found->second.settled && found->second.stamp == *now) return &found->second.index;

    // Without waiting: a pipe would hold the open until something writes into it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    struct stat info {};
    // Only a plain file is read: a device (a link to /dev/zero) would be read without end.
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd);
        if (found != kept.end()) kept.erase(found);
        return nullptr;
    }
    if (fd < 0) {
        if (found != kept.end()) kept.erase(found);
        return nullptr;
    }
    // The stamp before the bytes: a change while they are read shows at the next look-up.
    const std::optional<FileStamp> stamp = fileStampOf(fd);
    std::string bytes = readRest(fd, stamp ? static_cast<std::size_t>(stamp->size) : 0);
    ::close(fd);
    ++fileReads();
    if (found == kept.end()) {
        // The program uses two files; a test may use many folders one after another.
        if (kept.size() >= 4) kept.clear();
        found = kept.emplace(path, KeptIndex{}).first;
    }
    KeptIndex& k = found->second;
    k.stamp = stamp.value_or(FileStamp{});
    k.settled = stamp.has_value() && !unsettled(*stamp);
    k.index.assign(std::move(bytes));
    return &k.index;
}

}  // namespace

std::uint64_t indexedFileReads() {
    std::lock_guard<std::mutex> hold(indexLock());
    return fileReads();
}

IndexedLine findIndexedLine(const std::string& path, const String& key) {
    std::lock_guard<std::mutex> hold(indexLock());
    IndexedLine result;
    const LineIndex* index = currentIndex(path);
    if (index == nullptr) return result;
    result.fileRead = true;
    const int number = index->find(key.view());
    if (number >= 0) result.line = String(index->line(number));
    return result;
}

std::optional<std::vector<String>> indexedLineNames(const std::string& path) {
    std::lock_guard<std::mutex> hold(indexLock());
    const LineIndex* index = currentIndex(path);
    if (index == nullptr) return std::nullopt;
    return index->names();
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
    if (!k.settled || !(k.stamp == before) || k.index.byteCount() != sizeBefore || repairedMarker) {
        kept.erase(found);
        return;
    }
    k.index.extend(written);
    // The new stamp is settled as well: this program has just written these bytes
    // and knows them.
    k.stamp = after;
}

}  // namespace velmaroon
