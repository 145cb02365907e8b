#include "base/codepage.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace velmaroon {

namespace {

// The Unicode character of every byte of code page 437.
constexpr std::array<char16_t, 256> cp437Table = {
    0x0000, 0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0006, 0x0007,  // 00
    0x0008, 0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x000E, 0x000F,  // 08
    0x0010, 0x0011, 0x0012, 0x0013, 0x0014, 0x0015, 0x0016, 0x0017,  // 10
    0x0018, 0x0019, 0x001A, 0x001B, 0x001C, 0x001D, 0x001E, 0x001F,  // 18
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  // 28
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 38
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // 48
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  // 58
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  // 68
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x007F,  // 78
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// Letters that the code page holds precomposed: base letter, combining accent, byte.
struct Composition {
    char16_t base;
    char16_t accent;
    unsigned char byte;
};
constexpr Composition compositions[] = {
    {0x0043, 0x0327, 0x80},  // Ç
    {0x0075, 0x0308, 0x81},  // ü
    {0x0065, 0x0301, 0x82},  // é
    {0x0061, 0x0302, 0x83},  // â
    {0x0061, 0x0308, 0x84},  // ä
    {0x0061, 0x0300, 0x85},  // à
    {0x0061, 0x030A, 0x86},  // å
    {0x0063, 0x0327, 0x87},  // ç
    {0x0065, 0x0302, 0x88},  // ê
    {0x0065, 0x0308, 0x89},  // ë
    {0x0065, 0x0300, 0x8A},  // è
    {0x0069, 0x0308, 0x8B},  // ï
    {0x0069, 0x0302, 0x8C},  // î
    {0x0069, 0x0300, 0x8D},  // ì
    {0x0041, 0x0308, 0x8E},  // Ä
    {0x0041, 0x030A, 0x8F},  // Å
    {0x0045, 0x0301, 0x90},  // É
    {0x006F, 0x0302, 0x93},  // ô
    {0x006F, 0x0308, 0x94},  // ö
    {0x006F, 0x0300, 0x95},  // ò
    {0x0075, 0x0302, 0x96},  // û
    {0x0075, 0x0300, 0x97},  // ù
    {0x0079, 0x0308, 0x98},  // ÿ
    {0x004F, 0x0308, 0x99},  // Ö
    {0x0055, 0x0308, 0x9A},  // Ü
    {0x0061, 0x0301, 0xA0},  // á
    {0x0069, 0x0301, 0xA1},  // í
    {0x006F, 0x0301, 0xA2},  // ó
    {0x0075, 0x0301, 0xA3},  // ú
    {0x006E, 0x0303, 0xA4},  // ñ
    {0x004E, 0x0303, 0xA5},  // Ñ
};

// The byte of each Unicode character below U+2600 that the code page holds (0 for
// none), built once from the table above.
struct ReverseTable {
    std::array<unsigned char, 0x2600> bytes{};
    constexpr ReverseTable() {
        for (int b = 255; b >= 0; --b) bytes[cp437Table[static_cast<std::size_t>(b)]] = static_cast<unsigned char>(b);
    }
};
constexpr ReverseTable reverse;

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The characters of Windows code page 1252 at 0x80..0x9F, where ISO 8859-1 has
// control characters (the bytes no file of names means as such); 0 where it has none.
constexpr char16_t windows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char32_t windows1252Of(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0 && windows1252High[byte - 0x80] != 0) return windows1252High[byte - 0x80];
    return byte;
}

}  // namespace

char32_t unicodeOfCp437(unsigned char byte) { return cp437Table[byte]; }

unsigned char cp437OfUnicode(char32_t character) {
    if (character < 0x80) return static_cast<unsigned char>(character);
    if (character < reverse.bytes.size() && reverse.bytes[character] != 0) return reverse.bytes[character];
    return '?';
}

std::string cp437ToUtf8(std::string_view cp437) {
    std::string out;
    out.reserve(cp437.size() + cp437.size() / 4);
    for (char c : cp437) appendUtf8(out, cp437Table[static_cast<unsigned char>(c)]);
    return out;
}

std::string utf8ToCp437(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    char32_t previous = 0;  // the last character written, for combining accents
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        char32_t c = 0;
        std::size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
        if (lead < 0x80) {
            c = lead;
            length = 1;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            c = lead & 0x1F;
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            c = lead & 0x0F;
            length = 3;
            if (lead == 0xE0) low = 0xA0;   // no overlong forms
            if (lead == 0xED) high = 0x9F;  // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            c = lead & 0x07;
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
        } else {
            out += '?';
            previous = 0;
            ++i;
            continue;
        }
        // Take the continuation bytes; a sequence broken off early is one '?'.
        std::size_t taken = 1;
        bool valid = true;
        while (taken < length) {
            if (i + taken >= utf8.size()) {
                valid = false;
                break;
            }
            const auto b = static_cast<unsigned char>(utf8[i + taken]);
            const bool fits = taken == 1 ? (b >= low && b <= high) : isContinuation(b);
            if (!fits) {
                valid = false;
                break;
            }
            c = (c << 6) | (b & 0x3F);
            ++taken;
        }
        i += taken;
        if (!valid) {
            out += '?';
            previous = 0;
            continue;
        }
        if (c >= 0x0300 && c <= 0x036F && previous != 0) {
            bool composed = false;
            for (const Composition& k : compositions) {
                if (k.base == previous && k.accent == c) {
                    out.back() = static_cast<char>(k.byte);
                    composed = true;
                    break;
                }
            }
            previous = 0;
            if (composed) continue;
        }
        const unsigned char byte = cp437OfUnicode(c);
        out += static_cast<char>(byte);
        previous = (byte == '?' && c != '?') ? 0 : c;
    }
    return out;
}

namespace {

// The nearest letters without accent of the Latin letters U+00C0..U+024F, for the
// characters that the code page lacks: "" where there is none. Made from the
// Unicode decompositions with the accents left out, and by hand for the letters
// that have no decomposition (Ø, Ł, Đ, Œ, Þ, ı).
constexpr const char* nearestLatin[] = {
    "A", "A",  "A",  "A",  "A", "A", "AE", "C",   // 00C0
    "E", "E",  "E",  "E",  "I", "I", "I",  "I",   // 00C8
    "D", "N",  "O",  "O",  "O", "O", "O",  "x",   // 00D0
    "O", "U",  "U",  "U",  "U", "Y", "Th", "ss",  // 00D8
    "a", "a",  "a",  "a",  "a", "a", "ae", "c",   // 00E0
    "e", "e",  "e",  "e",  "i", "i", "i",  "i",   // 00E8
    "d", "n",  "o",  "o",  "o", "o", "o",  "",    // 00F0
    "o", "u",  "u",  "u",  "u", "y", "th", "y",   // 00F8
    "A", "a",  "A",  "a",  "A", "a", "C",  "c",   // 0100
    "C", "c",  "C",  "c",  "C", "c", "D",  "d",   // 0108
    "D", "d",  "E",  "e",  "E", "e", "E",  "e",   // 0110
    "E", "e",  "E",  "e",  "G", "g", "G",  "g",   // 0118
    "G", "g",  "G",  "g",  "H", "h", "H",  "h",   // 0120
    "I", "i",  "I",  "i",  "I", "i", "I",  "i",   // 0128
    "I", "i",  "IJ", "ij", "J", "j", "K",  "k",   // 0130
    "k", "L",  "l",  "L",  "l", "L", "l",  "",    // 0138
    "",  "L",  "l",  "N",  "n", "N", "n",  "N",   // 0140
    "n", "'n", "N",  "n",  "O", "o", "O",  "o",   // 0148
    "O", "o",  "OE", "oe", "R", "r", "R",  "r",   // 0150
    "R", "r",  "S",  "s",  "S", "s", "S",  "s",   // 0158
    "S", "s",  "T",  "t",  "T", "t", "T",  "t",   // 0160
    "U", "u",  "U",  "u",  "U", "u", "U",  "u",   // 0168
    "U", "u",  "U",  "u",  "W", "w", "Y",  "y",   // 0170
    "Y", "Z",  "z",  "Z",  "z", "Z", "z",  "s",   // 0178
    "",  "",   "",   "",   "",  "",  "",   "",    // 0180
    "",  "",   "",   "",   "",  "",  "",   "",    // 0188
    "",  "",   "",   "",   "",  "",  "",   "",    // 0190
    "",  "",   "",   "",   "",  "",  "",   "",    // 0198
    "O", "o",  "",   "",   "",  "",  "",   "",    // 01A0
    "",  "",   "",   "",   "",  "",  "",   "U",   // 01A8
    "u", "",   "",   "",   "",  "",  "",   "",    // 01B0
    "",  "",   "",   "",   "",  "",  "",   "",    // 01B8
    "",  "",   "",   "",   "",  "",  "",   "",    // 01C0
    "",  "",   "",   "",   "",  "A", "a",  "I",   // 01C8
    "i", "O",  "o",  "U",  "u", "U", "u",  "U",   // 01D0
    "u", "U",  "u",  "U",  "u", "",  "A",  "a",   // 01D8
    "A", "a",  "",   "",   "",  "",  "G",  "g",   // 01E0
    "K", "k",  "O",  "o",  "O", "o", "",   "",    // 01E8
    "j", "",   "",   "",   "G", "g", "",   "",    // 01F0
    "N", "n",  "A",  "a",  "",  "",  "",   "",    // 01F8
    "A", "a",  "A",  "a",  "E", "e", "E",  "e",   // 0200
    "I", "i",  "I",  "i",  "O", "o", "O",  "o",   // 0208
    "R", "r",  "R",  "r",  "U", "u", "U",  "u",   // 0210
    "S", "s",  "T",  "t",  "",  "",  "H",  "h",   // 0218
    "",  "",   "",   "",   "",  "",  "A",  "a",   // 0220
    "E", "e",  "O",  "o",  "O", "o", "O",  "o",   // 0228
    "O", "o",  "Y",  "y",  "",  "",  "",   "",    // 0230
    "",  "",   "",   "",   "",  "",  "",   "",    // 0238
    "",  "",   "",   "",   "",  "",  "",   "",    // 0240
    "",  "",   "",   "",   "",  "",  "",   "",    // 0248
};

// The nearest text of a character the code page lacks, or "" when there is none:
// the Latin letters of the table, the typographic quotes and dashes.
std::string_view nearestOf(char32_t c) {
    if (c >= 0xC0 && c < 0xC0 + std::size(nearestLatin)) return nearestLatin[c - 0xC0];
    switch (c) {
    case 0x2018:
    case 0x2019:
    case 0x201A:
    case 0x2032: return "'";
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x2033: return "\"";
    case 0x2010:
    case 0x2011:
    case 0x2012:
    case 0x2013:
    case 0x2014: return "-";
    case 0x2026: return "...";
    default: return "";
    }
}

// The characters of a UTF-8 text; a malformed sequence gives U+FFFD.
std::u32string decodeUtf8(std::string_view utf8) {
    std::u32string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const auto length = static_cast<std::size_t>(utf8SequenceLength(lead));
        char32_t c = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
        bool valid = length > 0 && i + length <= utf8.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto b = static_cast<unsigned char>(utf8[i + k]);
            valid = isContinuation(b);
            c = (c << 6) | (b & 0x3F);
        }
        if (valid && ((length == 3 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))) ||
                      (length == 4 && (c < 0x10000 || c > 0x10FFFF))))
            valid = false;
        if (!valid) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        out += c;
        i += length;
    }
    return out;
}

void noteReplaced(std::u32string* replaced, char32_t c) {
    if (replaced != nullptr && replaced->find(c) == std::u32string::npos) *replaced += c;
}

}  // namespace

std::string utf8ToCp437Nearest(std::string_view utf8, std::u32string* replaced) {
    const std::u32string text = decodeUtf8(utf8);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c >= 0x0300 && c <= 0x036F) {
            // A combining accent: the precomposed letter when the code page has it,
            // otherwise the letter before it stays without the accent.
            bool composed = false;
            if (i > 0 && !out.empty()) {
                for (const Composition& k : compositions) {
                    if (k.base == text[i - 1] && k.accent == c &&
                        static_cast<unsigned char>(out.back()) == text[i - 1]) {
                        out.back() = static_cast<char>(k.byte);
                        composed = true;
                        break;
                    }
                }
            }
            if (!composed) noteReplaced(replaced, c);
            continue;
        }
        const unsigned char byte = cp437OfUnicode(c);
        if (byte != '?' || c == '?') {
            out += static_cast<char>(byte);
            continue;
        }
        noteReplaced(replaced, c);
        const std::string_view nearest = nearestOf(c);
        out += nearest.empty() ? std::string_view("?") : nearest;
    }
    return out;
}

std::string latin1ToUtf8(std::string_view latin1) {
    std::string out;
    out.reserve(latin1.size() + latin1.size() / 4);
    for (char c : latin1) appendUtf8(out, windows1252Of(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace velmaroon
