#pragma once
// The birth-data file and the place file kept in memory, so that a name typed
// in a dialog is found without reading the file again on every keystroke.
//
// A LineIndex holds a file's lines, split exactly as readDataLines splits them,
// and a table from every name (the text before a line's first '*', in lower
// case) to the first line that has it. The look-ups below keep one index
// per file and read the file again only when it is no longer the file the index
// was made from: another program (the user's text editor) may have changed it,
// replaced it or cut it short. After an append by this program the index takes
// the new line without reading the rest of the file again.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/strings.h"

namespace velmaroon {

// What tells one state of a file from another without reading it: which file it
// is (device and inode, so that a file replaced by another one is noticed), its
// size, its modification time and its change time in nanoseconds. The change
// time is set by the system on every write and cannot be put back, so a file
// edited in place to the same size whose modification time was restored
// (`cp -p`, `touch -r`) still gets a new stamp.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

class NameTable;

// The index keeps no copy of the lines: for every line that has a name it keeps
// the name (the text before the line's first '*') and where the line stands in
// the file, some 15 bytes a person besides the name itself (38 bytes a person for
// names of 23 characters); a look-up
// reads the one line it finds from the file.
class LineIndex {
public:
    // The lines of `bytes`, replacing what the index held.
    void assign(std::string_view bytes);
    // The same in pieces, as a file is read: clear, expect, feed each piece in file
    // order, finish at the end of the file.
    void clear();
    // Room for the names of a file of this size, so that the index does not grow
    // (and copy itself) while the file is read. Pages it does not fill cost nothing.
    void expect(std::uint64_t fileBytes);
    void feed(std::string_view bytes);
    void finish();
    // Bytes written after the end of the file: afterwards the index is the one that
    // assign would make of the old and the new bytes together. False when the new
    // bytes go on with a last line that had no line break: then the index must be
    // made again from the whole file.
    bool extend(std::string_view more);

    // Instead of an index, bytes fed after seek(key) look for the first line whose
    // name in lower case is key (empty: none), split as the index splits them, and
    // keep nothing else: what a look-up finds without a table, while the file is
    // read once.
    struct SoughtLine {
        std::uint64_t start = 0;
        int length = 0;
    };
    void seek(std::string_view key);
    const std::optional<SoughtLine>& sought() const { return sought_; }

    // The lines with a name, in file order ("entries").
    int entryCount() const { return static_cast<int>(entries_.size()); }
    std::string_view name(int entry) const;
    std::uint64_t lineStart(int entry) const;  // bytes from the start of the file
    int lineLength(int entry) const;           // without the line break
    // Whether a look-up by this entry's name finds this entry: the first line of
    // each name (compared in lower case) is the one that counts.
    bool firstOfName(int entry) const;
    // The entry of the first line whose name, in lower case, is `key`; -1 when no
    // line has it. An empty key matches nothing.
    int find(std::string_view key) const;
    // The names of the lines whose first '*' is not their first character, in
    // file order.
    std::vector<String> names() const;
    // The bytes the index was made of.
    std::uint64_t byteCount() const { return offset_; }
    // The bytes of memory the index uses for its names, entries and table.
    std::size_t heldBytes() const {
        return names_.size() + entries_.size() * sizeof(Entry) + lines_.size() + slots_.size() * sizeof(slots_[0]);
    }
    // Whether the bytes hold an end-of-file marker (character 26).
    bool holdsEndOfFileMarker() const { return holdsMarker_; }

private:
    // 9 bytes a line: the name's place in names_ and the low 32 bits of the line's
    // start, and a byte with the line's length and whether it is the first line of
    // its name. A name ends where the next one begins; the line starts past each 4 GB
    // are counted in highStarts_.
    struct Entry {
        std::uint32_t nameStart;
        std::uint32_t lineStartLow;
    };
    void endLine();
    void enterNames();
    void insertName(std::uint32_t entry, std::uint64_t hash);
    void makeRoom(std::size_t names);
    std::size_t slotOf(std::uint64_t hash) const;
    std::uint32_t slotFor(std::uint32_t entry, std::uint64_t hash) const;
    std::uint32_t entryOf(std::uint32_t slot) const { return (tagged_ ? slot & entryMask : slot) - 1; }
    bool tagFits(std::uint32_t slot, std::uint64_t hash) const {
        return !tagged_ || (slot >> 24) == static_cast<std::uint32_t>(hash >> 56);
    }
    static constexpr std::uint32_t entryMask = 0xffffff;

    std::string names_;
    std::vector<Entry> entries_;
    std::vector<std::uint8_t> lines_;        // per entry: bits 0-6 the line's length, bit 7 first of its name
    std::vector<std::uint32_t> highStarts_;  // [k]: the first entry whose line starts at or past (k + 1) * 4 GB
    // Open addressing, 4 bytes a slot at most 70 % taken: the entry + 1, with the top
    // 8 bits of the name's hash in the top byte while the entries fit in the other
    // 24 bits (a file of fewer than 16 million persons); 0 for a free slot. Only the
    // first line of each name is entered.
    std::vector<std::uint32_t> slots_;
    bool tagged_ = true;
    bool seeking_ = false;
    std::string seekKey_;
    std::optional<SoughtLine> sought_;
    std::size_t namesEntered_ = 0;
    std::size_t hashedEntries_ = 0;  // entries whose names have been looked at
    bool holdsMarker_ = false;

    // The line being split: where it starts, how long it is so far, where its first
    // '*' is (-1: none yet) and its bytes up to that '*'.
    std::uint64_t offset_ = 0;  // of the next byte fed
    std::uint64_t lineStart_ = 0;
    int lineLength_ = 0;
    int star_ = -1;
    char pending_[80] = {};
    bool lastLineOpen_ = false;  // finish entered a last line without a line break
};

// The outcome of a look-up by name in a data file.
struct IndexedLine {
    bool fileRead = false;  // false when the file cannot be opened for reading
    String line;            // the first line with the name; absent when none has it
};

// The first line of the file at `path` whose name in lower case is `key` (a name
// already in lower case, blanks at both ends removed, as the callers compare),
// read from the file where the index has it; a file whose line is no longer there
// (changed without its stamp showing it) is read again.
IndexedLine findIndexedLine(const std::string& path, const String& key);

// The same look-up without the index: the file read from its start up to the
// line, nothing kept. findIndexedLine does this instead of waiting while the
// thread of prepareNameTable reads the file into the index, so that a keystroke
// then takes one reading of the file's bytes at most (some 10 ms at a million
// persons) instead of waiting for the index.
IndexedLine findLineInFile(const std::string& path, const String& key);

// The names of the file's lines as LineIndex::names gives them; nullopt when the
// file cannot be opened for reading. A file that is no plain file (a pipe, a
// device, a folder) is not read: it reads as a file that cannot be opened.
std::optional<std::vector<String>> indexedLineNames(const std::string& path);

// The names of the file in the order of a pick list, one for each name a look-up
// finds (see name_table.h), made when first asked for and kept with the index
// until the file changes; nullptr when the file cannot be opened for reading.
std::shared_ptr<const NameTable> indexedNameTable(const std::string& path);

// Makes the kept name table of indexedNameTable(path) ahead of need, as a dialog
// that may show the list calls it when it opens: the file is read under the
// index's lock, as a look-up reads it, and the names are sorted outside it, so
// that a look-up meanwhile does not wait for the sort. The table is kept only when
// the kept index is still the one it was made of. Nothing when the table is kept
// already or the file cannot be read. Safe to call from any thread.
void prepareNameTable(const std::string& path);

// Called by appendDataLine after it has put `written` at the end of the file,
// which before the append was `before` and `sizeBefore` bytes long; `after` is
// the file's stamp once the bytes are on the disk. An index made from the file as
// it was before takes the new bytes; any other is dropped and read again when next
// needed.
void noteAppendedBytes(const std::string& path, const FileStamp& before, std::size_t sizeBefore,
                       std::string_view written, bool repairedMarker, const FileStamp& after);

// How many times a data file has been read whole into an index since the program
// started: a look-up of an unchanged file, or one after an append, reads nothing.
std::uint64_t indexedFileReads();

// The stamp of an open file or of a path; nullopt when it cannot be had.
std::optional<FileStamp> fileStampOf(int fd);
std::optional<FileStamp> fileStampOf(const std::string& path);

}  // namespace velmaroon
