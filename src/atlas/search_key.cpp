#include "atlas/search_key.h"

#include <cstdint>

namespace velmaroon {
namespace {

// ASCII spellings of U+00C0..U+017F (Latin-1 Supplement and Latin Extended-A),
// lowercased; "" for the signs among them (× and ÷).
constexpr const char* latinFold[] = {
    // U+00C0
    // clang-format off
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
    "d", "n", "o", "o", "o", "o", "o", "", "o", "u", "u", "u", "u", "y", "th", "ss",
    // U+00E0
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
    "d", "n", "o", "o", "o", "o", "o", "", "o", "u", "u", "u", "u", "y", "th", "y",
    // U+0100
    "a", "a", "a", "a", "a", "a", "c", "c", "c", "c", "c", "c", "c", "c", "d", "d",
    "d", "d", "e", "e", "e", "e", "e", "e", "e", "e", "e", "e", "g", "g", "g", "g",
    // U+0120
    "g", "g", "g", "g", "h", "h", "h", "h", "i", "i", "i", "i", "i", "i", "i", "i",
    "i", "i", "ij", "ij", "j", "j", "k", "k", "k", "l", "l", "l", "l", "l", "l", "l",
    // U+0140
    "l", "l", "l", "n", "n", "n", "n", "n", "n", "n", "n", "n", "o", "o", "o", "o",
    "o", "o", "oe", "oe", "r", "r", "r", "r", "r", "r", "s", "s", "s", "s", "s", "s",
    // U+0160
    "s", "s", "t", "t", "t", "t", "t", "t", "u", "u", "u", "u", "u", "u", "u", "u",
    "u", "u", "u", "u", "w", "w", "y", "y", "y", "z", "z", "z", "z", "z", "z", "s",
    // clang-format on
};
static_assert(std::size(latinFold) == 0x180 - 0xC0);

// Decodes one UTF-8 sequence at text[at]; returns its length, 0 when it is not
// a valid sequence (then the byte is skipped).
std::size_t decode(std::string_view text, std::size_t at, std::uint32_t& codePoint) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    std::uint32_t value = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        value = (value << 6) | (byte(at + i) & 0x3F);
    }
    static constexpr std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    codePoint = value;
    return length;
}

// Further letters that occur in place names.
const char* otherFold(std::uint32_t codePoint) {
    switch (codePoint) {
    // clang-format off
    case 0x0218: case 0x0219: return "s";  // Ș ș
    case 0x021A: case 0x021B: return "t";  // Ț ț
    case 0x01A0: case 0x01A1: return "o";  // Ơ ơ
    case 0x01AF: case 0x01B0: return "u";  // Ư ư
    case 0x01CD: case 0x01CE: return "a";  // Ǎ ǎ
    case 0x01CF: case 0x01D0: return "i";  // Ǐ ǐ
    case 0x01D1: case 0x01D2: return "o";  // Ǒ ǒ
    case 0x01D3: case 0x01D4: return "u";  // Ǔ ǔ
    case 0x0259: case 0x018F: return "e";  // ə Ə
    case 0x02BB: case 0x02BC: case 0x2018: case 0x2019: return "";  // ʻ ʼ ‘ ’
    // clang-format on
    default: return nullptr;
    }
}

}  // namespace

std::string searchKey(std::string_view utf8) {
    std::string key;
    key.reserve(utf8.size());
    appendSearchKey(utf8, key);
    return key;
}

void appendSearchKey(std::string_view utf8, std::string& key) {
    for (std::size_t at = 0; at < utf8.size();) {
        std::uint32_t codePoint = 0;
        const std::size_t length = decode(utf8, at, codePoint);
        if (length == 0) {
            ++at;
            continue;
        }
        if (codePoint < 0x80) {
            const char c = static_cast<char>(codePoint);
            if (c >= 'A' && c <= 'Z') key += static_cast<char>(c - 'A' + 'a');
            else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) key += c;
        } else if (codePoint >= 0xC0 && codePoint < 0x180) {
            key += latinFold[codePoint - 0xC0];
        } else if (const char* folded = otherFold(codePoint)) {
            key += folded;
        } else if (codePoint >= 0x80 && codePoint < 0xC0) {
            // Signs and blanks of Latin-1 (no-break space, ª, º and the like).
        } else {
            key.append(utf8.substr(at, length));
        }
        at += length;
    }
}

}  // namespace velmaroon
