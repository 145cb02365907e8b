#pragma once
// The birth-data file and the place file kept in memory, so that a name typed
// in a dialog is found without reading the file again on every keystroke.
//
// A LineIndex holds a file's bytes, split into lines exactly as readDataLines
// splits them, and a table from every name (the text before a line's first '*',
// in lower case) to the first line that has it. The look-ups below keep one index
// per file and read the file again only when it is no longer the file the index
// was made from: another program (the user's text editor) may have changed it,
// replaced it or cut it short. After an append by this program the index takes
// the new line without reading the rest of the file again.
#include <cstddef>
#include <cstdint>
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

class LineIndex {
public:
    // The lines of `bytes`, replacing what the index held.
    void assign(std::string bytes);
    // Bytes written after the end of the file: afterwards the index is the one
    // that assign would make of the old and the new bytes together.
    void extend(std::string_view more);

    int lineCount() const { return static_cast<int>(lines_.size()); }
    std::string_view line(int number) const;
    // The number of the first line whose name, in lower case, is `key`; -1 when
    // no line has it. An empty key matches nothing.
    int find(std::string_view key) const;
    // The names of the lines whose first '*' is not their first character, in
    // file order.
    std::vector<String> names() const;
    std::size_t byteCount() const { return bytes_.size(); }
    // Whether the bytes hold an end-of-file marker (character 26).
    bool holdsEndOfFileMarker() const { return holdsMarker_; }

private:
    static constexpr std::uint8_t noName = 0xff;
    struct Line {
        std::uint64_t start;
        std::uint8_t length;      // at most lineBufferSize - 1
        std::uint8_t nameLength;  // position of the first '*'; noName without one
    };
    void splitFrom(std::size_t offset);
    void insertName(std::uint32_t number, std::uint64_t hash);
    void makeRoom(std::size_t names);
    std::string_view nameOf(const Line& line) const;

    std::string bytes_;
    std::vector<Line> lines_;
    // Open addressing: the upper half of a name's hash, then its line number + 1;
    // 0 for a free slot. Only the first line of each name is entered.
    std::vector<std::uint64_t> slots_;
    std::size_t namesEntered_ = 0;
    bool holdsMarker_ = false;
};

// The outcome of a look-up by name in a data file.
struct IndexedLine {
    bool fileRead = false;  // false when the file cannot be opened for reading
    String line;            // the first line with the name; absent when none has it
};

// The first line of the file at `path` whose name in lower case is `key` (a name
// already in lower case, blanks at both ends removed, as the callers compare).
IndexedLine findIndexedLine(const std::string& path, const String& key);

// The names of the file's lines as LineIndex::names gives them; nullopt when the
// file cannot be opened for reading. A file that is no plain file (a pipe, a
// device, a folder) is not read: it reads as a file that cannot be opened.
std::optional<std::vector<String>> indexedLineNames(const std::string& path);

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
