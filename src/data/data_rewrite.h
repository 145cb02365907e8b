#pragma once
// Correcting and removing a stored person of velto.bse or a stored place of
// velto.loc. Appending (data_lines.h) never touches an existing line; these are
// the only operations that do, and they touch exactly one: the first line of the
// name, the one the program reads for it. The file is written anew as a temporary
// file in the same folder (named like the file, ".saving-" and six letters or
// digits), flushed, and renamed over the file, so that the file is at every moment
// either the old one or the new one. Every other byte stays as it was: the other
// lines, their line breaks (LF, CR LF or CR), an end-of-file marker (character 26)
// and whatever follows it.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "data/data_lines.h"
#include "engine/chart_record.h"
#include "base/strings.h"

namespace velmaroon {

// The outcome of a correction or a removal.
struct RewriteResult {
    bool lineFound = false;  // the file held a line of the name
    SaveResult save;         // why the new line may not be stored, or the error of the write
    explicit operator bool() const { return lineFound && static_cast<bool>(save); }
};

// Replaces the first line of the file at `path` whose name, in lower case, is `key`
// (lower case, blanks at both ends removed) by `replacement` (without a line break),
// or removes it with its line break when `replacement` is nullopt. The line is the
// whole line as it stands between two line breaks, also when it is longer than the
// reader takes at once. A line ended by the end-of-file marker keeps the marker; a
// last line without a line break stays without one.
//   "A*1\r\nB*2\r\nb*3\n" with key "b" and "B*9" gives "A*1\r\nB*9\r\nb*3\n";
//   removing gives "A*1\r\nb*3\n".
// Nothing is written when no line has the name (lineFound false) or the file cannot
// be read (save.errorNumber). On a failure the file is byte for byte as it was and
// no temporary file is left; save.errorNumber is the error number (errno): EACCES,
// EROFS or EPERM for a folder that may not be written, ENOSPC, EDQUOT or EFBIG for a
// full disk, ENOENT or ENOTDIR for a missing file or folder, EIO and others. A file
// that another program changes while it is rewritten is read again, so that what
// it wrote is kept. The file keeps its permissions; a symbolic link keeps pointing
// to it. The kept index of the file (line_index.h) sees the new file.
RewriteResult rewriteNamedLine(const std::string& path, const String& key, std::optional<std::string_view> replacement);

// For tests: the next rewrites fail with `errorNumber` where the disk would report
// it: EACCES, EROFS and EPERM when the temporary file is made, ENOSPC, EDQUOT and
// EFBIG halfway through writing it, any other number when it is renamed. 0 lets
// the rewrites reach the disk again.
void simulateRewriteError(int errorNumber);

// For tests: `action` runs once, when the next rewrite has written its temporary
// file and is about to rename it (as another session that appends a line just
// then). nullptr: none.
void interruptNextRewrite(std::function<void()> action);

// velto.bse: the first line of the person named `storedName` (compared as the
// person dialog looks names up) gets the chart's birth data, as appendBirthEntry
// would write them; nothing is written when birthEntryProblem finds a problem
// (save.problem). "Voorbeeld" born 5-3-1950 becomes the line
// "Voorbeeld*5,3,1950*870*Utrecht*3125,-307*-60*V".
RewriteResult changeBirthEntry(const String& storedName, const ChartRecord& chart);
RewriteResult removeBirthEntry(const String& storedName);

// velto.loc: the first line of the place named `storedName` gets the chart's place,
// coordinates and zone offset (`zoneOffset`, the one to store), as appendPlaceEntry
// would write them; nothing is written when placeEntryProblem finds a problem.
RewriteResult changePlaceEntry(const String& storedName, const ChartRecord& chart, std::int16_t zoneOffset);
RewriteResult removePlaceEntry(const String& storedName);

}  // namespace velmaroon
