#include "data/data_lines.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/line_index.h"
#include "base/numbers.h"
#include "base/profile_store.h"

namespace velmaroon {

namespace {

constexpr char endOfFileMarker = 26;

// What a read gives of the file; a failed read leaves what came before it.
std::string readAll(int fd) {
    std::string bytes;
    readWholeFile(fd, bytes);
    return bytes;
}

}  // namespace

int openPlainFile(const std::string& path, int flags, mode_t mode) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, mode);
    if (fd < 0) return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = S_ISDIR(info.st_mode) ? EISDIR : ESPIPE;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

bool readWholeFile(int fd, std::string& bytes) {
    char buffer[65536];
    off_t offset = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        bytes.append(buffer, static_cast<std::size_t>(n));
        offset += n;
    }
}

int writeWhole(int fd, std::string_view bytes, off_t offset) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            offset < 0 ? ::write(fd, bytes.data() + done, bytes.size() - done)
                       : ::pwrite(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return EIO;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

std::optional<std::string> readPlainFile(const std::string& path, int* errorNumber) {
    const int fd = openPlainFile(path, O_RDONLY);
    if (fd < 0) {
        if (errorNumber != nullptr) *errorNumber = errno;
        return std::nullopt;
    }
    std::string bytes = readAll(fd);
    ::close(fd);
    if (errorNumber != nullptr) *errorNumber = 0;
    return bytes;
}

std::optional<std::vector<String>> readDataLines(const std::string& path) {
    const std::optional<std::string> bytes = readPlainFile(path);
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

}  // namespace

void simulateAppendError(int errorNumber) { simulatedError() = errorNumber; }

namespace {

// Takes the file's advisory lock, which every append of this program holds from
// the reading of the end to the flushing of the new line: two sessions on one
// data folder append one after the other, never over each other.
int lockFile(int fd, int how) {
    while (::flock(fd, how) != 0)
        if (errno != EINTR) return errno;
    return 0;
}

// True when the open file is still the one `path` names: an append that waited
// for the lock may find the file taken away (a failed first append removes the
// file it made) and must open it again.
bool stillNamed(int fd, const std::string& path) {
    struct stat open, named;
    return ::fstat(fd, &open) == 0 && open.st_nlink > 0 && ::stat(path.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// The data file opened for appending and locked; `created` says whether this
// call made it. -1 with errno set when it cannot be had.
int openForAppend(const std::string& path, bool& created) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        created = false;
        int fd = openPlainFile(path, O_RDWR | O_APPEND);
        if (fd < 0 && errno == ENOENT) {
            // Made here, or by another session a moment ago.
            fd = openPlainFile(path, O_RDWR | O_APPEND | O_CREAT | O_EXCL, 0666);
            if (fd < 0 && errno == EEXIST) continue;
            created = fd >= 0;
        }
        if (fd < 0) return -1;
        if (const int error = lockFile(fd, LOCK_EX); error != 0) {
            ::close(fd);
            errno = error;
            return -1;
        }
        if (stillNamed(fd, path)) return fd;
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
}

// Writing inside the file (the marker repair, the taking back of a failed append)
// needs the file out of append mode, where every write goes to the end.
void leaveAppendMode(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_APPEND);
}

}  // namespace

int appendDataLine(const std::string& path, std::string_view line) {
    const std::string_view one[] = {line};
    return appendDataLines(path, one);
}

int appendDataLines(const std::string& path, std::span<const std::string_view> lines) {
    if (lines.empty()) return 0;
    const int simulated = simulatedError();
    if (simulated != 0 && failsAtOpening(simulated)) return simulated;
    // A link is followed to its file (which is made when it is not there yet).
    const std::string target = followLinks(path);
    if (target.empty()) return ELOOP;
    bool created = false;
    const int fd = openForAppend(target, created);
    if (fd < 0) return errno;

    // Under the lock: the end as it is now, after any other session's appends.
    const std::optional<FileStamp> stampBefore = fileStampOf(fd);
    const std::string old = readAll(fd);
    const auto oldSize = static_cast<off_t>(old.size());
    const std::size_t marker = old.find(endOfFileMarker);
    // The marker is repaired to a carriage return: a file that ends in it ends in a
    // line break then.
    char last = old.empty() ? '\n' : old.back();
    if (marker != std::string::npos && marker + 1 == old.size()) last = '\r';
    std::string text;
    if (last != '\n' && last != '\r') text += '\n';
    for (std::string_view line : lines) {
        text.append(line);
        text += '\n';
    }

    int error = 0;
    if (simulated != 0 && failsWhileWriting(simulated)) {
        writeWhole(fd, std::string_view(text).substr(0, text.size() / 2));
        error = simulated;
    } else {
        error = writeWhole(fd, text);
    }
    if (error == 0) error = flush(fd);
    if (error == 0 && marker != std::string::npos) {
        leaveAppendMode(fd);
        error = writeWhole(fd, "\r", static_cast<off_t>(marker));
        if (error == 0) error = flush(fd);
    }
    if (error == 0 && created) error = flushFolderOf(target);
    if (error != 0) {
        // Take back whatever part of the new line reached the file; the lock is
        // still held, so no other session has appended after it.
        if (!created) {
            leaveAppendMode(fd);
            if (::ftruncate(fd, oldSize) == 0) ::fsync(fd);
            if (marker != std::string::npos)
                writeWhole(fd, std::string(1, endOfFileMarker), static_cast<off_t>(marker));
        } else {
            ::unlink(target.c_str());
        }
        ::close(fd);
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
    const int fd = openPlainFile(path, O_RDWR);
    if (fd < 0) return;
    // The whole file is searched: names with accented letters (bytes above 127)
    // may stand before the marker.
    if (lockFile(fd, LOCK_EX) == 0) {
        const std::string bytes = readAll(fd);
        const std::size_t marker = bytes.find(endOfFileMarker);
        if (marker != std::string::npos) writeWhole(fd, "\r", static_cast<off_t>(marker));
    }
    ::close(fd);
}

// A comma is allowed: parsing a birth line looks for commas only after the '*' that ends the name
// or the place.
bool storableField(const String& text) {
    for (char c : text.view())
        if (c == '*' || c == '\n' || c == '\r' || c == endOfFileMarker) return false;
    return true;
}

}  // namespace velmaroon
