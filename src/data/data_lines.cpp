/*
 * Splits data files into lines, cuts names and numbers out of a line, and appends lines so that a
 * failure can be undone. An append notes the old content, writes past its end and flushes, and
 * only then repairs an end-of-file marker within the old bytes. On an error it cuts the file back
 * or deletes a new one; on success it passes the new bytes to the kept index. A simulated error
 * number, shared by the append steps, makes a chosen step fail.
 */
#include "data/data_lines.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/line_index.h"
#include "base/numbers.h"

namespace velmaroon {

namespace {

constexpr char endOfFileMarker = 26;

std::optional<std::string> readWholeFile(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return std::nullopt;
    std::string bytes;
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
    std::fclose(file);
    return bytes;
}

}  // namespace

// LineIndex::splitFrom follows the same rules; the two must change together, or a look-up and a
// full read would see different lines.
std::optional<std::vector<String>> readDataLines(const std::string& path) {
    const std::optional<std::string> bytes = readWholeFile(path);
    if (!bytes) return std::nullopt;
    std::vector<String> lines;
    std::string piece;
    const std::string& b = *bytes;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const char c = b[i];
        if (c == '\r' && i + 1 < b.size() && b[i + 1] == '\n') continue;  // CR LF is one line break
        if (c == '\n' || c == '\r' || c == endOfFileMarker) {
            lines.emplace_back(piece);
            piece.clear();
            continue;
        }
        piece += c;
        // A full buffer: the rest of the line comes with the next read.
        if (static_cast<int>(piece.size()) == lineBufferSize - 1) {
            // A line of exactly 79 characters leaves its line break for the next piece, which then
            // gives an empty line; 78 characters avoid this.
            lines.emplace_back(piece);
            piece.clear();
        }
    }
    if (!piece.empty()) lines.emplace_back(piece);
    return lines;
}

String lineName(const String& line) {
    const int star = line.find(String("*"));
    if (star < 0) return String("");
    return line.left(star);
}

std::optional<std::vector<String>> readLineNames(const std::string& path) { return indexedLineNames(path); }

int nextSeparator(const String& line, char separator, int start) {
    // Callers pass the last position plus one, which is the length plus one after a missing
    // separator.
    if (start >= line.length()) return line.length();
    const int found = line.find(String(separator), start);
    return found < 0 ? line.length() : found;
}

std::int16_t pieceNumber(const String& line, int position, int width) {
    const String piece = line.mid(position, width);
    return readWholeNumber(piece.view());
}

namespace {

int& simulatedError() {
    static int error = 0;
    return error;
}

bool failsAtOpening(int e) { return e == EACCES || e == EROFS || e == EPERM; }
bool failsWhileWriting(int e) { return e == ENOSPC || e == EDQUOT || e == EFBIG; }

// Writes all of `bytes` at `offset`; 0 or the error number.
int writeAt(int fd, std::string_view bytes, off_t offset) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // pwrite may take fewer bytes than asked, so the next round goes on behind those already
        // written.
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return EIO;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

int flush(int fd) {
    // Only numbers that neither the opening nor the writing step has claimed fail here.
    if (const int e = simulatedError(); e != 0 && !failsAtOpening(e) && !failsWhileWriting(e)) return e;
    return ::fsync(fd) == 0 ? 0 : errno;
}

// The folder's entry of a new file reaches the disk only when the folder is flushed.
int flushFolderOf(const std::string& path) {
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare file name such as velto.bse has no parent path and lies in the current directory.
    if (folder.empty()) folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int error = flush(fd);
    ::close(fd);
    return error;
}

std::string readAll(int fd) {
    std::string bytes;
    char buffer[4096];
    off_t offset = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
        offset += n;
    }
    return bytes;
}

}  // namespace

void simulateAppendError(int errorNumber) { simulatedError() = errorNumber; }

int appendDataLine(const std::string& path, std::string_view line) {
    const int simulated = simulatedError();
    if (simulated != 0 && failsAtOpening(simulated)) return simulated;
    struct stat before;
    // Decides how a failure is undone (cut back or delete) and whether the folder must be flushed;
    // it has to be asked before O_CREAT makes the file.
    const bool existed = ::stat(path.c_str(), &before) == 0;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return errno;

    const std::optional<FileStamp> stampBefore = fileStampOf(fd);
    const std::string old = readAll(fd);
    const auto oldSize = static_cast<off_t>(old.size());
    const std::size_t marker = old.find(endOfFileMarker);
    // The marker is repaired to a carriage return: a file that ends in it ends in a
    // line break then.
    char last = old.empty() ? '\n' : old.back();
    if (marker != std::string::npos && marker + 1 == old.size()) last = '\r';
    std::string text;
    // After A*1 without a line break, adding B*2 writes a line feed, B*2 and a line feed; after a
    // finished line the first line feed is left out.
    if (last != '\n' && last != '\r') text += '\n';
    text.append(line);
    text += '\n';

    int error = 0;
    if (simulated != 0 && failsWhileWriting(simulated)) {
        writeAt(fd, std::string_view(text).substr(0, text.size() / 2), oldSize);
        error = simulated;
    } else {
        error = writeAt(fd, text, oldSize);
    }
    if (error == 0) error = flush(fd);
    // The old bytes change only now that the new line is flushed; a failure before this point
    // leaves the marker untouched.
    if (error == 0 && marker != std::string::npos) {
        error = writeAt(fd, "\r", static_cast<off_t>(marker));
        if (error == 0) error = flush(fd);
    }
    if (error == 0 && !existed) error = flushFolderOf(path);
    if (error != 0) {
        // Take back whatever part of the new line reached the file.
        if (existed) {
            if (::ftruncate(fd, oldSize) == 0) ::fsync(fd);
            // The repair may have been written before its flush failed, so the marker is put back.
            if (marker != std::string::npos) writeAt(fd, std::string(1, endOfFileMarker), static_cast<off_t>(marker));
        }
        ::close(fd);
        if (!existed) ::unlink(path.c_str());
        return error;
    }
    // The kept index of the file takes the new line (see line_index.h).
    const std::optional<FileStamp> stampAfter = fileStampOf(fd);
    if (stampBefore && stampAfter)
        noteAppendedBytes(path, *stampBefore, old.size(), text, marker != std::string::npos, *stampAfter);
    if (::close(fd) != 0) return errno;
    return 0;
}

void removeEndOfFileMarker(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "r+b");
    if (file == nullptr) return;
    // The whole file is searched: names with accented letters (bytes above 127)
    // may stand before the marker.
    long position = 0;
    // An int, since EOF must stay distinct from byte 255.
    int c;
    while ((c = std::fgetc(file)) != EOF) {
        if (c == endOfFileMarker) {
            // A stream opened for update needs a seek between reading and writing; position counts
            // the bytes before the marker, which is its offset.
            if (std::fseek(file, position, SEEK_SET) == 0) std::fputc('\r', file);
            break;
        }
        ++position;
    }
    std::fclose(file);
}

// A comma is allowed: parsing a birth line looks for commas only after the '*' that ends the name
// or the place.
bool storableField(const String& text) {
    for (char c : text.view())
        if (c == '*' || c == '\n' || c == '\r' || c == endOfFileMarker) return false;
    return true;
}

}  // namespace velmaroon
