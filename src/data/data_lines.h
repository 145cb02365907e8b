#pragma once
// The line reading and line appending shared by the birth-data file and the place
// file. Both are text files of one entry a line, in the PC code page 437, with
// fields separated by '*' and ','.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "base/strings.h"

namespace velmaroon {

// The reader takes at most 79 characters of a line at a time, its line break
// included, so a longer line is read as two (or more) lines.
inline constexpr int lineBufferSize = 80;

// The bytes of a plain file; nullopt when it cannot be opened for reading or is
// no plain file, with the reason in errorNumber (when given): the system's error
// number, ESPIPE for a pipe, a socket or a device (a link to /dev/zero), EISDIR
// for a folder. Such files are refused without waiting: a pipe is never opened
// for a read that would wait for a writer, a device never read without end.
std::optional<std::string> readPlainFile(const std::string& path, int* errorNumber = nullptr);

// Opens a data file without waiting (a pipe would hold the open until something
// writes into it) and takes it only when it is a plain file: the descriptor, or -1
// with errno set, ESPIPE for a pipe, a socket or a device, EISDIR for a folder.
// `flags` as open(2) takes them (O_RDONLY, O_RDWR | O_APPEND | O_CREAT, ...).
int openPlainFile(const std::string& path, int flags, mode_t mode = 0);

// Appends the bytes of the open file `fd`, from its start, to `bytes`; false when
// a read failed (what came before it stays in `bytes`).
bool readWholeFile(int fd, std::string& bytes);

// Writes all of `bytes` to `fd`: at `offset`, or where the file stands (its end in
// append mode) when offset is -1. 0, or the error number that stopped it (EIO for
// a write that wrote nothing).
int writeWhole(int fd, std::string_view bytes, off_t offset = -1);

// All lines of a file, in file order, without their line breaks; nullopt when the
// file cannot be opened for reading or is no plain file (see readPlainFile). A line ends at a line feed, at a carriage
// return followed by a line feed (files written on the earlier platform), at a
// lone carriage return (an end-of-file marker that has been repaired) and at an
// end-of-file marker (character 26). A line of 85 characters followed by a line
// break gives two lines: its first 79 characters and the last 6.
std::optional<std::vector<String>> readDataLines(const std::string& path);

// The name of a line: the text before its first '*', empty when it has none.
// "Utrecht*3125,-307*-60" gives "Utrecht".
String lineName(const String& line);

// The names of all lines whose first '*' is not their first character, in file
// order; nullopt when the file cannot be opened. Read through the file's kept
// index (line_index.h), so the file is read again only when it has changed.
std::optional<std::vector<String>> readLineNames(const std::string& path);

// Position of the first `separator` at or after `start`, or the line's length when
// there is none (so that every field after a missing separator reads as empty).
int nextSeparator(const String& line, char separator, int start);

// The whole number in the piece of `width` characters of `line` that starts at
// `position`, read as a number typed into a dialog field: leading blanks skipped,
// an optional sign, digits with an optional fraction, the integer part truncated
// toward zero, kept to the low 16 bits. A piece without digits, or a position
// beyond the end of the line, gives 0. In "870*Utrecht" the piece (0, 6) gives 870.
std::int16_t pieceNumber(const String& line, int position, int width);

// Appends `line` and a line break to the file, creating the file when it does not
// exist (a symbolic link is followed to its file), and makes sure both are on the disk (the file and, for a new file, its
// folder are flushed) before it returns. When the file's last line has no line
// break (a user edited it), one is written first, so the new line is never glued
// onto it. An end-of-file marker (character 26) that an editor left in the file is
// repaired as removeEndOfFileMarker does, once the new line is safely written.
// Two programs may append to one file at once (two sessions on one data folder):
// the file is written in append mode and each append holds the file's advisory
// lock (flock) from reading the end to flushing the new line, so no line is
// written over another and no line is lost.
// Returns 0 on success, otherwise the error number (errno) that stopped it:
// EACCES or EROFS for a folder or file that may not be written, ENOSPC, EDQUOT or
// EFBIG for a full disk, ENOTDIR or ENOENT for a missing folder, ELOOP for links
// that go round in a loop, EISDIR for a folder and ESPIPE for a pipe, socket or
// device where the file should be (nothing is written to those), EIO and others.
// A failed append leaves the file exactly as it was, byte for byte (a file that
// did not exist is not left behind either).
int appendDataLine(const std::string& path, std::string_view line);

// Appends every line of `lines` as appendDataLine appends one, in one write under
// one lock: afterwards the file holds all of them, or, after a failure, is byte for
// byte as it was (none of them). Nothing happens for no lines. The result as for
// appendDataLine.
int appendDataLines(const std::string& path, std::span<const std::string_view> lines);

// For tests: the next appends fail with `errorNumber` where the disk would report
// it: EACCES, EROFS and EPERM when the file is opened, ENOSPC, EDQUOT and EFBIG
// halfway through writing the line, any other number when the file is flushed.
// 0 lets the appends reach the disk again.
void simulateAppendError(int errorNumber);

// Repairs an end-of-file marker (character 26) that an editor may have put into a
// data file: the first one becomes a carriage return, so that lines appended after
// it are not hidden behind it. Nothing happens when the file cannot be opened for
// reading and writing, is no plain file or holds no marker.
void removeEndOfFileMarker(const std::string& path);

// The longest line, without its line break, that the reader reads back whole: the
// line and its line break take at most the 79 characters of one read.
inline constexpr int longestStoredLine = 78;

// What keeps an entry from being stored.
enum class EntryProblem {
    None,
    NameMissing,         // fewer than 2 characters
    PlaceMissing,        // fewer than 2 characters
    DateMissing,         // no day
    TimeMissing,         // local time not set (1500 or more)
    ZoneMissing,         // absolute zone offset 1500 or more
    CoordinatesMissing,  // latitude or longitude not set (absolute 20000 or more)
    BadCharacterInName,  // '*' or a line-ending character
    BadCharacterInPlace,
    LineTooLong,  // longer than longestStoredLine
};

// The outcome of a save: stored, or why not.
struct SaveResult {
    EntryProblem problem = EntryProblem::None;
    int errorNumber = 0;  // the error of a failed write (see appendDataLine)
    int lineLength = 0;   // with LineTooLong: the length the line would have
    explicit operator bool() const { return problem == EntryProblem::None && errorNumber == 0; }
};

// True when `text` can be stored as a field: it holds no '*', which ends a
// name, and no character that would end the line.
bool storableField(const String& text);

}  // namespace velmaroon
