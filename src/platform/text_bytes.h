#pragma once
// Texts from outside the program (UTF-8, as JSON and the terminal give them) turned
// into the program's own 8-bit texts in code page 437.
#include <string>
#include <string_view>

namespace velmaroon {

// The code-page-437 bytes of a UTF-8 text; a character that the code page lacks
// becomes "?", and so does every byte of malformed UTF-8. "Daniëlle" gives
// "Dani\x89lle".
std::string cp437FromUtf8(std::string_view utf8);

}  // namespace velmaroon
