#pragma once
// Code page 437, the PC character set in which the data files and the dialog
// templates hold their texts, and its conversion to and from UTF-8, the text of
// the screen. The program's String holds code page 437 bytes; the platform layer
// converts at the boundary: cp437ToUtf8 for what it shows, utf8ToCp437 for what
// the user types.
#include <string>
#include <string_view>

namespace velmaroon {

// The Unicode character of a code page 437 byte. Bytes 0..127 are ASCII and stay
// as they are; 0x89 gives U+00EB (e with diaeresis), 0xFF gives U+00A0.
char32_t unicodeOfCp437(unsigned char byte);

// The code page 437 byte of a Unicode character, or '?' when the code page has no
// such character: U+00EB gives 0x89, U+20AC (the euro sign) gives '?'.
unsigned char cp437OfUnicode(char32_t character);

// A code page 437 text as UTF-8: "Dani\x89lle" gives "Dani\xC3\xABlle".
std::string cp437ToUtf8(std::string_view cp437);

// A UTF-8 text in code page 437. Characters the code page lacks become '?', and
// so does every malformed UTF-8 sequence. A letter followed by a combining accent
// (e + U+0308) becomes the accented letter when the code page has it.
// "Cura\xC3\xA7ao" gives "Cura\x87ao".
std::string utf8ToCp437(std::string_view utf8);

// A UTF-8 text in code page 437 as utf8ToCp437 makes it, except that a character
// the code page lacks becomes its nearest letter without accent ("\xC5\x81" L with
// stroke gives "L", "\xC5\x91" o with double acute "o", U+0152 "OE"), typographic
// quotes and dashes their plain forms, and only the others '?'. Each character
// replaced so, or dropped (a combining accent the code page cannot compose), is
// added once to `replaced` when given, in the order met.
// "\xC5\x81\xC3\xB3d\xC5\xBA" (Lodz with its accents) gives "L\xA2dz", replaced "\u0141\u017A".
std::string utf8ToCp437Nearest(std::string_view utf8, std::u32string* replaced = nullptr);

// A text of ISO 8859-1 (Latin-1) as UTF-8; the bytes 0x80..0x9F are read as
// Windows code page 1252 has them (0x80 the euro sign), as files written on
// Windows under the name Latin-1 mean them. "Ren\xE9" gives "Ren\xC3\xA9".
std::string latin1ToUtf8(std::string_view latin1);

// The length of the UTF-8 sequence a lead byte begins (1 to 4), 0 for a byte that
// begins none (a continuation byte, 0xC0, 0xC1, 0xF5 and above).
inline int utf8SequenceLength(unsigned char lead) {
    return lead < 0x80                    ? 1
           : lead >= 0xC2 && lead <= 0xDF ? 2
           : lead >= 0xE0 && lead <= 0xEF ? 3
           : lead >= 0xF0 && lead <= 0xF4 ? 4
                                          : 0;
}

}  // namespace velmaroon
