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

}  // namespace velmaroon
