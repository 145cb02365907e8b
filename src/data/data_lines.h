#pragma once
// The line reading and line appending shared by the birth-data file and the place
// file. Both are text files of one entry a line, in the PC code page 437, with
// fields separated by '*' and ','.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/strings.h"

namespace velmaroon {

// The reader takes at most 79 characters of a line at a time, its line break
// included, so a longer line is read as two (or more) lines.
inline constexpr int lineBufferSize = 80;

// All lines of a file, in file order, without their line breaks; nullopt when the
// file cannot be opened for reading. A line ends at a line feed, at a carriage
// return followed by a line feed (files written on the earlier platform), at a
// lone carriage return (an end-of-file marker that has been repaired) and at an
// end-of-file marker (character 26). A line of 85 characters followed by a line
// break gives two lines: its first 79 characters and the last 6.
std::optional<std::vector<String>> readDataLines(const std::string& path);

// The name of a line: the text before its first '*', empty when it has none.
// "Utrecht*3125,-307*-60" gives "Utrecht".
String lineName(const String& line);

// The names of all lines whose first '*' is not their first character, in file
// order; nullopt when the file cannot be opened.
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
// exist. When the file's last line has no line break (a user edited it), one is
// written first, so the new line is never glued onto it. Returns false when the
// file cannot be opened or the write fails; a failed write is undone, so the file
// keeps exactly the lines it had.
bool appendDataLine(const std::string& path, std::string_view line);

// Repairs an end-of-file marker (character 26) that an editor may have put into a
// data file: the first one becomes a carriage return, so that lines appended after
// it are not hidden behind it. Nothing happens when the file cannot be opened for
// reading and writing or holds no marker.
void removeEndOfFileMarker(const std::string& path);

// True when `text` can be stored as a field: it holds no '*', which ends a
// name, and no character that would end the line.
bool storableField(const String& text);

}  // namespace velmaroon
