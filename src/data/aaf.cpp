#include "data/aaf.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "atlas/atlas.h"
#include "atlas/zone_offset.h"
#include "base/codepage.h"
#include "data/data_lines.h"
#include "engine/calendar.h"

namespace velmaroon {

namespace {

bool validUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const auto length = static_cast<std::size_t>(utf8SequenceLength(lead));
        if (length == 0 || i + length > bytes.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

// Whether a byte above 127 stands for a letter in each character set.
bool letterInCp437(unsigned char b) { return (b >= 0x80 && b <= 0xA5) || b == 0xE1; }
bool letterInLatin1(unsigned char b) {
    if (b >= 0xC0) return b != 0xD7 && b != 0xF7;
    return b == 0x8A || b == 0x8C || b == 0x8E || b == 0x9A || b == 0x9C || b == 0x9E || b == 0x9F;
}

std::string trimmed(std::string_view text) {
    const char* blanks = " \t\r\n\f\v";
    const std::size_t start = text.find_first_not_of(blanks);
    if (start == std::string_view::npos) return std::string();
    const std::size_t end = text.find_last_not_of(blanks);
    return std::string(text.substr(start, end - start + 1));
}

std::vector<std::string> splitFields(std::string_view data) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = data.find(',', start);
        fields.push_back(
            trimmed(data.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start)));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return fields;
}

bool unknown(const std::string& field) { return field.empty() || field == "*"; }

std::string lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Reads a whole number at text[at...]; false when there is no digit.
bool readDigits(std::string_view text, std::size_t& at, int& value) {
    const std::size_t start = at;
    value = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && at - start < 9)
        value = value * 10 + (text[at++] - '0');
    return at > start;
}

// A decimal number filling the whole text.
std::optional<double> readDecimal(std::string_view text) {
    const std::string copy(text);
    if (copy.empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// "49n05", "49n05:30", "8e11", "52N5" to arc minutes, north and west positive;
// absent when it is no coordinate with one of the two letters.
std::optional<int> readCoordinate(std::string_view text, char positive, char negative, int maxDegrees) {
    std::size_t at = 0;
    int degrees = 0, minutes = 0, seconds = 0;
    if (!readDigits(text, at, degrees) || at >= text.size()) return std::nullopt;
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(text[at++])));
    if (letter != positive && letter != negative) return std::nullopt;
    if (at < text.size() && !readDigits(text, at, minutes)) return std::nullopt;
    if (at < text.size() && text[at] == ':') {
        ++at;
        if (!readDigits(text, at, seconds)) return std::nullopt;
    }
    if (at != text.size() || minutes >= 60 || seconds >= 60 || degrees > maxDegrees) return std::nullopt;
    const int arcMinutes = degrees * 60 + minutes + (seconds >= 30 ? 1 : 0);
    if (arcMinutes > maxDegrees * 60) return std::nullopt;
    return letter == positive ? arcMinutes : -arcMinutes;
}

// The standard zone field, in seconds in the program's sign (east negative):
// "1he00", "1he", "0e21:48", "5hw30", or hours as a number, east positive
// ("1", "-5", "5.5", "+1:00").
std::optional<int> readZoneField(std::string_view text) {
    std::size_t at = 0;
    int hours = 0;
    const std::string lower = lowered(std::string(text));
    const std::string_view t = lower;
    if (readDigits(t, at, hours)) {
        std::size_t letter = at;
        if (letter < t.size() && t[letter] == 'h') ++letter;
        if (letter < t.size() && (t[letter] == 'e' || t[letter] == 'w')) {
            const bool east = t[letter] == 'e';
            at = letter + 1;
            int minutes = 0, seconds = 0;
            if (at < t.size() && !readDigits(t, at, minutes)) return std::nullopt;
            if (at < t.size() && t[at] == ':') {
                ++at;
                if (!readDigits(t, at, seconds)) return std::nullopt;
            }
            if (at != t.size() || minutes >= 60 || seconds >= 60 || hours > 14) return std::nullopt;
            const int total = hours * 3600 + minutes * 60 + seconds;
            return east ? -total : total;
        }
    }
    // Hours as a number, east of Greenwich positive.
    int sign = 1;
    std::string_view rest = t;
    if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
        sign = rest[0] == '-' ? -1 : 1;
        rest.remove_prefix(1);
    }
    if (const std::size_t colon = rest.find(':'); colon != std::string_view::npos) {
        std::size_t a = 0, b = colon + 1;
        int h = 0, m = 0;
        if (!readDigits(rest, a, h) || a != colon || !readDigits(rest, b, m) || b != rest.size() || m >= 60 || h > 14)
            return std::nullopt;
        return -sign * (h * 3600 + m * 60);
    }
    const std::optional<double> value = readDecimal(rest);
    if (!value || *value > 14.0) return std::nullopt;
    return -sign * static_cast<int>(std::lround(*value * 3600.0));
}

struct SummerField {
    bool read = false;
    std::optional<int> seconds;
    bool localMeanTime = false;
};

// The summer-time field: hours (0, 1, 2, 0.5, 1:00), or L / m for local mean time.
SummerField readSummerField(const std::string& text) {
    SummerField f;
    const std::string lower = lowered(text);
    if (lower == "l" || lower == "m" || lower == "lmt") {
        f.read = true;
        f.localMeanTime = true;
        return f;
    }
    if (const std::size_t colon = lower.find(':'); colon != std::string::npos) {
        std::size_t a = 0, b = colon + 1;
        int h = 0, m = 0;
        if (readDigits(lower, a, h) && a == colon && readDigits(lower, b, m) && b == lower.size() && m < 60 && h <= 3) {
            f.read = true;
            f.seconds = h * 3600 + m * 60;
        }
        return f;
    }
    if (const std::optional<double> value = readDecimal(lower); value && *value >= 0.0 && *value <= 3.0) {
        f.read = true;
        f.seconds = static_cast<int>(std::lround(*value * 3600.0));
    }
    return f;
}

bool readDate(const std::string& text, AafRecord& r) {
    // d.m.year; the year may be negative (astronomical years).
    int values[3] = {0, 0, 0};
    std::size_t at = 0;
    for (int k = 0; k < 3; ++k) {
        int sign = 1;
        if (k == 2 && at < text.size() && text[at] == '-') {
            sign = -1;
            ++at;
        }
        if (!readDigits(text, at, values[k])) return false;
        values[k] *= sign;
        if (k < 2) {
            if (at >= text.size() || (text[at] != '.' && text[at] != '/')) return false;
            ++at;
        }
    }
    if (at != text.size()) return false;
    r.day = values[0];
    r.month = values[1];
    r.year = values[2];
    return r.month >= 1 && r.month <= 12 && r.day >= 1 && r.day <= daysInMonth(r.month, r.year) && r.year >= -4712 &&
           r.year <= 5000;
}

bool readTime(const std::string& text, AafRecord& r) {
    std::size_t at = 0;
    int hours = 0, minutes = 0, seconds = 0;
    if (!readDigits(text, at, hours) || at >= text.size() || (text[at] != ':' && text[at] != '.' && text[at] != 'h'))
        return false;
    ++at;
    if (!readDigits(text, at, minutes)) return false;
    if (at < text.size() && text[at] == ':') {
        ++at;
        if (!readDigits(text, at, seconds)) return false;
    }
    if (at != text.size() || hours > 23 || minutes > 59 || seconds > 59) return false;
    r.localTime = hours * 60 + minutes;
    return true;
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

void readA93(const std::vector<std::string>& given, AafRecord& r) {
    std::vector<std::string> f = given;
    // Some files leave the type out: the third field is then the date.
    if (f.size() == 6 && f[2].find('.') != std::string::npos) f.insert(f.begin() + 2, "*");
    f.resize(std::max<std::size_t>(f.size(), 7));
    r.name = unknown(f[0]) ? "" : f[0];
    r.firstName = unknown(f[1]) ? "" : f[1];
    const std::string type = lowered(f[2]);
    r.sex = type == "m" ? 'M' : (type == "f" || type == "w") ? 'V' : 0;
    if (!unknown(f[3])) {
        r.hasDate = readDate(f[3], r);
        if (!r.hasDate) r.fieldProblems.push_back("de datum " + quoted(f[3]) + " is geen datum die het programma kent");
    }
    if (!unknown(f[4])) {
        r.hasTime = readTime(f[4], r);
        if (!r.hasTime) r.fieldProblems.push_back("de tijd " + quoted(f[4]) + " is geen kloktijd");
    }
    r.place = unknown(f[5]) ? "" : f[5];
    r.country = unknown(f[6]) ? "" : f[6];
}

void readB93(const std::vector<std::string>& given, AafRecord& r) {
    std::vector<std::string> f = given;
    f.resize(std::max<std::size_t>(f.size(), 5));
    if (!unknown(f[0])) {
        r.julianDay = readDecimal(f[0]);
        if (!r.julianDay) r.fieldProblems.push_back("het Juliaanse dagnummer " + quoted(f[0]) + " is geen getal");
    }
    if (!unknown(f[1])) {
        r.latitude = readCoordinate(f[1], 'n', 's', 90);
        if (!r.latitude) r.fieldProblems.push_back("de breedte " + quoted(f[1]) + " is geen breedte (zoals 52n05)");
    }
    if (!unknown(f[2])) {
        r.longitude = readCoordinate(f[2], 'w', 'e', 180);
        if (!r.longitude) r.fieldProblems.push_back("de lengte " + quoted(f[2]) + " is geen lengte (zoals 5e07)");
    }
    if (!unknown(f[3])) {
        if (lowered(f[3]) == "lmt") r.localMeanTime = true;
        else {
            r.standardZoneSeconds = readZoneField(f[3]);
            if (!r.standardZoneSeconds)
                r.fieldProblems.push_back("de tijdzone " + quoted(f[3]) + " is geen tijdzone (zoals 1he00)");
        }
    }
    if (!unknown(f[4])) {
        const SummerField s = readSummerField(f[4]);
        if (!s.read) r.fieldProblems.push_back("de zomertijd " + quoted(f[4]) + " is geen aantal uren");
        r.summerTimeSeconds = s.seconds;
        r.localMeanTime = r.localMeanTime || s.localMeanTime;
    }
}

void addChunk(std::vector<AafRecord>& records, const std::string& id, const std::string& data, int line) {
    if (id == "A93") {
        AafRecord r;
        r.line = line;
        readA93(splitFields(data), r);
        records.push_back(std::move(r));
        return;
    }
    if (records.empty()) return;
    AafRecord& r = records.back();
    if (id == "B93") readB93(splitFields(data), r);
    else if (id == "ZNAM") {
        r.zoneName = trimmed(data);
        if (lowered(r.zoneName) == "lmt") r.localMeanTime = true;
    }
}

}  // namespace

const char* encodingName(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf8: return "UTF-8";
    case TextEncoding::Latin1: return "Latin-1";
    case TextEncoding::Cp437: return "CP437";
    }
    return "";
}

DecodedText decodeExchangeText(std::string_view bytes) {
    DecodedText d;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    if (validUtf8(bytes)) {
        d.utf8 = std::string(bytes);
        d.encoding = TextEncoding::Utf8;
        return d;
    }
    int cp437 = 0, latin1 = 0;
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) continue;
        cp437 += letterInCp437(b) ? 1 : 0;
        latin1 += letterInLatin1(b) ? 1 : 0;
    }
    if (cp437 > latin1) {
        d.utf8 = cp437ToUtf8(bytes);
        d.encoding = TextEncoding::Cp437;
    } else {
        d.utf8 = latin1ToUtf8(bytes);
        d.encoding = TextEncoding::Latin1;
    }
    return d;
}

std::optional<int> statedZoneOffset(const AafRecord& r) {
    if (r.localMeanTime) {
        if (r.standardZoneSeconds) return static_cast<int>(std::lround(*r.standardZoneSeconds / 60.0));
        if (r.longitude) return static_cast<int>(std::lround(*r.longitude / 15.0));
        return std::nullopt;
    }
    if (!r.standardZoneSeconds || !r.summerTimeSeconds) return std::nullopt;
    return static_cast<int>(std::lround((*r.standardZoneSeconds - *r.summerTimeSeconds) / 60.0));
}

std::vector<AafRecord> parseAaf(std::string_view text) {
    std::vector<AafRecord> records;
    std::string id, data;
    int chunkLine = 0;
    bool inChunk = false;
    auto flush = [&] {
        if (inChunk) addChunk(records, id, data, chunkLine);
        inChunk = false;
    };
    int lineNumber = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(at, end - at);
        at = end;
        if (at < text.size()) at += text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
        ++lineNumber;
        if (!line.empty() && line[0] == '#') {
            flush();
            const std::size_t colon = line.find(':');
            if (colon == std::string_view::npos || colon == 1) continue;  // "#:" is a comment
            id = std::string(line.substr(1, colon - 1));
            for (char& c : id) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            data = std::string(line.substr(colon + 1));
            chunkLine = lineNumber;
            inChunk = true;
        } else if (inChunk) {
            // Line breaks inside a chunk only lay it out.
            data += trimmed(line).empty() ? std::string() : std::string(line);
        }
    }
    flush();
    return records;
}

double julianDayOf(int day, int month, int year, int localTime, int zoneOffset) {
    return dayNumber(day, month, year) - 0.5 + (localTime + zoneOffset) / 1440.0;
}

namespace {

std::string withoutCommas(const std::string& text, const char* what, std::vector<std::string>* notes) {
    if (text.find(',') == std::string::npos) return text;
    std::string out = text;
    for (char& c : out)
        if (c == ',') c = ';';
    if (notes)
        notes->push_back(std::string(what) + " " + quoted(text) + " bevat een komma, die AAF niet kent: als " +
                         quoted(out) + " geschreven");
    return out;
}

std::string twoDigits(int n) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02d", n);
    return buffer;
}

// Arc minutes as AAF writes them: 3125 north as "52n05", -307 west (east) as "5e07".
std::string coordinateText(int arcMinutes, char positive, char negative) {
    const int a = std::abs(arcMinutes);
    return std::to_string(a / 60) + (arcMinutes < 0 ? negative : positive) + twoDigits(a % 60);
}

// Minutes in the program's sign as an AAF zone: -60 as "1he00", 300 as "5hw00".
std::string zoneText(int zoneOffset) {
    const int a = std::abs(zoneOffset);
    return std::to_string(a / 60) + "h" + (zoneOffset > 0 ? 'w' : 'e') + twoDigits(a % 60);
}

bool alphabetic(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!std::isalpha(static_cast<unsigned char>(c))) return false;
    return true;
}

// The car codes that AAF files from German-speaking programs give countries,
// beside the ISO codes of the atlas.
struct CountryCode {
    const char* iso;
    const char* aaf;
};
constexpr CountryCode countryCodes[] = {
    {"DE", "D"}, {"FR", "F"},   {"BE", "B"}, {"AT", "A"}, {"IT", "I"},   {"ES", "E"},
    {"PT", "P"}, {"LU", "L"},   {"SE", "S"}, {"NO", "N"}, {"FI", "FIN"}, {"IE", "IRL"},
    {"HU", "H"}, {"US", "USA"}, {"JP", "J"}, {"MT", "M"}, {"CA", "CDN"},
};

std::string aafCountry(const std::string& iso) {
    for (const CountryCode& c : countryCodes)
        if (iso == c.iso) return c.aaf;
    return iso;
}

std::string decimalDegrees(int arcMinutes) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.4f", arcMinutes / 60.0);
    return buffer;
}

std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string utcText(int zoneOffset) {
    const int east = -zoneOffset;
    const int a = std::abs(east);
    return std::string(east < 0 ? "-" : "+") + twoDigits(a / 60) + ":" + twoDigits(a % 60);
}

}  // namespace

std::string aafCountryToIso(const std::string& code) {
    std::string upper = code;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const CountryCode& c : countryCodes)
        if (upper == c.aaf) return c.iso;
    return upper;
}

std::string formatAafRecord(const BirthEntry& e, const Atlas* atlas, std::vector<std::string>* notes) {
    return formatAafRecord(e, cp437ToUtf8(e.name.view()), cp437ToUtf8(e.place.view()), atlas, notes);
}

std::string formatAafRecord(const BirthEntry& e, const std::string& fullName, const std::string& placeName,
                            const Atlas* atlas, std::vector<std::string>* notes) {
    std::string lastName = fullName, firstName;
    if (const std::size_t blank = fullName.find(' '); blank != std::string::npos && blank > 0 &&
                                                      blank + 1 < fullName.size() && fullName[blank + 1] != ' ' &&
                                                      fullName.back() != ' ') {
        firstName = fullName.substr(0, blank);
        lastName = fullName.substr(blank + 1);
    }
    const std::string sex = e.sex == 'M' ? "m" : e.sex == 'V' ? "f" : "*";

    std::string country = "*", zoneName;
    int standard = e.zoneOffset, summer = 0;
    if (atlas != nullptr) {
        if (const std::optional<AtlasPlace> found = atlas->findNear(placeName, e.latitude, e.longitude)) {
            country = aafCountry(found->country);
            const ZoneOffset z = zoneOffsetAt(found->zone, e.day, e.month, e.year, e.localTime);
            if (z.known && z.offsetMinutes == e.zoneOffset) {
                if (alphabetic(z.abbreviation)) zoneName = z.abbreviation;
                // Summer time in whole hours is told apart from the standard zone.
                const int difference = z.standardOffsetMinutes - z.offsetMinutes;
                if (difference > 0 && difference % 60 == 0) {
                    standard = z.standardOffsetMinutes;
                    summer = difference / 60;
                }
            }
        }
    }
    char julian[40];
    std::snprintf(julian, sizeof julian, "%014.6f", julianDayOf(e.day, e.month, e.year, e.localTime, e.zoneOffset));

    std::string text = "#A93:" + withoutCommas(lastName.empty() ? "*" : lastName, "De naam", notes) + "," +
                       withoutCommas(firstName.empty() ? "*" : firstName, "De naam", notes) + "," + sex + "," +
                       std::to_string(e.day) + "." + std::to_string(e.month) + "." + std::to_string(e.year) + "," +
                       std::to_string(e.localTime / 60) + ":" + twoDigits(e.localTime % 60) + "," +
                       withoutCommas(placeName.empty() ? "*" : placeName, "De plaats", notes) + "," + country + "\r\n";
    text += "#B93:" + std::string(julian) + "," + coordinateText(e.latitude, 'n', 's') + "," +
            coordinateText(e.longitude, 'w', 'e') + "," + zoneText(standard) + "," + std::to_string(summer) + "\r\n";
    if (!zoneName.empty()) text += "#ZNAM:" + zoneName + "\r\n";
    return text;
}

std::string csvHeader() { return "naam,datum,tijd,plaats,breedte,lengte,zone\r\n"; }

std::string csvRow(const BirthEntry& e) {
    char date[32];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", e.year, e.month, e.day);
    if (e.year < 0) std::snprintf(date, sizeof date, "-%04d-%02d-%02d", -e.year, e.month, e.day);
    const std::string time = twoDigits(e.localTime / 60) + ":" + twoDigits(e.localTime % 60);
    return csvField(cp437ToUtf8(e.name.view())) + "," + date + "," + time + "," +
           csvField(cp437ToUtf8(e.place.view())) + "," + decimalDegrees(e.latitude) + "," +
           decimalDegrees(-e.longitude) + "," + utcText(e.zoneOffset) + "\r\n";
}

int writeExchangeFile(const std::string& path, std::string_view bytes) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return S_ISDIR(info.st_mode) ? EISDIR : ESPIPE;
    std::string temporary = path + ".saving-XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return errno;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    int error = ::fchmod(fd, 0666 & ~mask) == 0 ? 0 : errno;
    if (error == 0) error = writeWhole(fd, bytes);
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) ::unlink(temporary.c_str());
    return error;
}

}  // namespace velmaroon
