#include "data/data_rewrite.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/profile_store.h"
#include "data/birth_file.h"
#include "data/line_index.h"
#include "data/place_file.h"
#include "data/data_lines.h"

namespace velmaroon {

namespace {

constexpr char endOfFileMarker = 26;

bool breaksLine(char c) { return c == '\n' || c == '\r' || c == endOfFileMarker; }
char lowerByte(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

int& simulatedError() {
    static int error = 0;
    return error;
}

std::function<void()>& interruption() {
    static std::function<void()> action;
    return action;
}

bool failsAtCreating(int e) { return e == EACCES || e == EROFS || e == EPERM; }
bool failsWhileWriting(int e) { return e == ENOSPC || e == EDQUOT || e == EFBIG; }

// Where a line stands in the file: its text from start to end, then its line
// break up to breakEnd (nothing for a last line without one).
struct LineSpan {
    std::size_t start = 0, end = 0, breakEnd = 0;
};

// The whole line that holds the first piece of the name, the pieces cut as the
// reader cuts them (readDataLines): at line breaks and after lineBufferSize - 1
// characters; nullopt when no piece has the name.
std::optional<LineSpan> findNamedLine(const std::string& b, std::string_view key) {
    if (key.empty()) return std::nullopt;
    std::size_t lineStart = 0;  // where the whole line that holds the piece begins
    std::size_t i = 0;
    while (i < b.size()) {
        const std::size_t start = i;
        const std::size_t limit = std::min(b.size(), start + static_cast<std::size_t>(lineBufferSize - 1));
        std::size_t star = std::string::npos;
        while (i < limit && !breaksLine(b[i])) {
            if (b[i] == '*' && star == std::string::npos) star = i;
            ++i;
        }
        if (star != std::string::npos && star - start == key.size()) {
            bool same = true;
            for (std::size_t k = 0; same && k < key.size(); ++k) same = lowerByte(b[start + k]) == key[k];
            if (same) {
                LineSpan span;
                span.start = lineStart;
                span.end = start;
                while (span.end < b.size() && !breaksLine(b[span.end])) ++span.end;
                span.breakEnd = span.end;
                if (span.breakEnd < b.size()) {
                    if (b[span.breakEnd] == '\r' && span.breakEnd + 1 < b.size() && b[span.breakEnd + 1] == '\n')
                        ++span.breakEnd;
                    ++span.breakEnd;
                }
                return span;
            }
        }
        // A full piece leaves the line break that follows for a piece of its own.
        const bool fullPiece = i - start == static_cast<std::size_t>(lineBufferSize - 1);
        if (!fullPiece && i < b.size()) {
            if (b[i] == '\r' && i + 1 < b.size() && b[i + 1] == '\n') ++i;
            ++i;
            lineStart = i;
        } else if (fullPiece && i < b.size() && breaksLine(b[i])) {
            // The break after a full piece is read as an empty line, and ends the line.
            if (b[i] == '\r' && i + 1 < b.size() && b[i + 1] == '\n') ++i;
            ++i;
            lineStart = i;
        }
    }
    return std::nullopt;
}

std::string rewritten(const std::string& b, const LineSpan& span, std::optional<std::string_view> replacement) {
    std::string out = b.substr(0, span.start);
    if (replacement) {
        out.append(*replacement);
        out.append(b, span.end, std::string::npos);
    } else {
        // A line ended by the end-of-file marker goes, the marker stays where it was.
        const bool endsInMarker = span.end < b.size() && b[span.end] == endOfFileMarker;
        out.append(b, endsInMarker ? span.end : span.breakEnd, std::string::npos);
    }
    return out;
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Writes bytes into a new temporary file beside target, with its permissions,
// flushed; its name in `temporary`. 0 or the error number (no file left behind).
int writeTemporary(const std::string& target, mode_t mode, std::string_view bytes, std::string& temporary) {
    const int simulated = simulatedError();
    if (simulated != 0 && failsAtCreating(simulated)) return simulated;
    temporary = target + ".saving-XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return errno;
    int error = ::fchmod(fd, mode & 07777) == 0 ? 0 : errno;
    if (error == 0 && simulated != 0 && failsWhileWriting(simulated)) {
        writeWhole(fd, bytes.substr(0, bytes.size() / 2));
        error = simulated;
    }
    if (error == 0) error = writeWhole(fd, bytes);
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) ::unlink(temporary.c_str());
    return error;
}

RewriteResult failed(int errorNumber, bool found) {
    RewriteResult result;
    result.lineFound = found;
    result.save.errorNumber = errorNumber;
    return result;
}

}  // namespace

void simulateRewriteError(int errorNumber) { simulatedError() = errorNumber; }

void interruptNextRewrite(std::function<void()> action) { interruption() = std::move(action); }

RewriteResult rewriteNamedLine(const std::string& path, const String& key,
                               std::optional<std::string_view> replacement) {
    // The file a symbolic link names is rewritten; the link stays.
    const std::string target = followLinks(path);
    if (target.empty()) return failed(ELOOP, false);
    // A few rounds at most: another program that keeps changing the file wins.
    for (int round = 0; round < 5; ++round) {
        const int fd = openPlainFile(target, O_RDONLY);
        if (fd < 0) return failed(errno, false);
        struct stat info {};
        ::fstat(fd, &info);  // the permissions the new file takes over
        // Another session of the program that takes the same lock waits until the
        // new file is in place.
        ::flock(fd, LOCK_EX);
        const std::optional<FileStamp> before = fileStampOf(fd);
        std::string bytes;
        if (!before || !readWholeFile(fd, bytes)) {
            const int error = errno != 0 ? errno : EIO;
            ::close(fd);
            return failed(error, false);
        }
        const std::optional<LineSpan> span = findNamedLine(bytes, key.view());
        if (!span) {
            ::close(fd);
            return failed(0, false);
        }
        std::string temporary;
        int error = writeTemporary(target, info.st_mode, rewritten(bytes, *span, replacement), temporary);
        if (error != 0) {
            ::close(fd);
            return failed(error, true);
        }
        if (std::function<void()> action = std::exchange(interruption(), nullptr)) action();
        // What another program appended meanwhile would be lost by the rename: the
        // file is read again instead.
        const std::optional<FileStamp> now = fileStampOf(target);
        if (!now || !(*now == *before)) {
            ::unlink(temporary.c_str());
            ::close(fd);
            continue;
        }
        const int simulated = simulatedError();
        if (simulated != 0 && !failsAtCreating(simulated) && !failsWhileWriting(simulated)) error = simulated;
        else if (::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
        if (error != 0) {
            ::unlink(temporary.c_str());
            ::close(fd);
            return failed(error, true);
        }
        // The rename itself reaches the disk when the folder is flushed.
        const int folder = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            ::fsync(folder);
            ::close(folder);
        }
        ::close(fd);
        return failed(0, true);
    }
    return failed(EBUSY, true);
}

namespace {

String keyOf(const String& name) { return name.trimmed().lower(); }

BirthEntry birthEntryOf(const ChartRecord& c) {
    return BirthEntry{c.name,  c.day,      c.month,     c.year,       c.localTime,
                      c.place, c.latitude, c.longitude, c.zoneOffset, c.sex};
}

}  // namespace

RewriteResult changeBirthEntry(const String& storedName, const ChartRecord& chart) {
    RewriteResult result;
    const String line = formatBirthLine(birthEntryOf(chart));
    result.save.problem = birthEntryProblem(chart);
    if (result.save.problem == EntryProblem::LineTooLong) result.save.lineLength = line.length();
    if (result.save.problem != EntryProblem::None) {
        result.lineFound = true;
        return result;
    }
    return rewriteNamedLine(birthFilePath(), keyOf(storedName), line.view());
}

RewriteResult removeBirthEntry(const String& storedName) {
    return rewriteNamedLine(birthFilePath(), keyOf(storedName), std::nullopt);
}

RewriteResult changePlaceEntry(const String& storedName, const ChartRecord& chart, std::int16_t zoneOffset) {
    ChartRecord stored = chart;
    stored.zoneOffset = zoneOffset;
    RewriteResult result;
    const String line = formatPlaceLine(PlaceEntry{stored.place, stored.latitude, stored.longitude, zoneOffset});
    result.save.problem = placeEntryProblem(stored);
    if (result.save.problem == EntryProblem::LineTooLong) result.save.lineLength = line.length();
    if (result.save.problem != EntryProblem::None) {
        result.lineFound = true;
        return result;
    }
    return rewriteNamedLine(placeFilePath(), keyOf(storedName), line.view());
}

RewriteResult removePlaceEntry(const String& storedName) {
    return rewriteNamedLine(placeFilePath(), keyOf(storedName), std::nullopt);
}

}  // namespace velmaroon
