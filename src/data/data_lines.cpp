#include "data/data_lines.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "runtime/numbers.h"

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

std::optional<std::vector<String>> readLineNames(const std::string& path) {
    std::optional<std::vector<String>> lines = readDataLines(path);
    if (!lines) return std::nullopt;
    std::vector<String> names;
    for (const String& line : *lines) {
        String name = lineName(line);
        if (name.length() > 0) names.push_back(std::move(name));
    }
    return names;
}

int nextSeparator(const String& line, char separator, int start) {
    if (start >= line.length()) return line.length();
    const int found = line.find(String(separator), start);
    return found < 0 ? line.length() : found;
}

std::int16_t pieceNumber(const String& line, int position, int width) {
    const String piece = line.mid(position, width);
    return readWholeNumber(piece.view());
}

bool appendDataLine(const std::string& path, std::string_view line) {
    namespace fs = std::filesystem;
    std::error_code error;
    const bool existed = fs::exists(path, error);
    std::uintmax_t oldSize = 0;
    bool needsLineBreak = false;
    if (existed) {
        oldSize = fs::file_size(path, error);
        if (error) oldSize = 0;
        if (std::FILE* reader = std::fopen(path.c_str(), "rb")) {
            if (std::fseek(reader, -1, SEEK_END) == 0) {
                const int last = std::fgetc(reader);
                needsLineBreak = last != EOF && last != '\n' && last != '\r';
            }
            std::fclose(reader);
        }
    }

    std::string text;
    if (needsLineBreak) text += '\n';
    text.append(line);
    text += '\n';

    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (file == nullptr) return false;
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    written = std::fflush(file) == 0 && written;
    written = std::fclose(file) == 0 && written;
    if (!written) {
        // Take back whatever part of the new line reached the file.
        if (existed) fs::resize_file(path, oldSize, error);
        else fs::remove(path, error);
    }
    return written;
}

void removeEndOfFileMarker(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "r+b");
    if (file == nullptr) return;
    // The whole file is searched: names with accented letters (bytes above 127)
    // may stand before the marker.
    long position = 0;
    int c;
    while ((c = std::fgetc(file)) != EOF) {
        if (c == endOfFileMarker) {
            if (std::fseek(file, position, SEEK_SET) == 0) std::fputc('\r', file);
            break;
        }
        ++position;
    }
    std::fclose(file);
}

bool storableField(const String& text) {
    for (char c : text.view())
        if (c == '*' || c == '\n' || c == '\r' || c == endOfFileMarker) return false;
    return true;
}

}  // namespace velmaroon
