#pragma once
// The form in which place names are compared: what a user types must find a
// place whatever letter case, accents, blanks and hyphens it uses.
#include <string>
#include <string_view>

namespace velmaroon {

// A UTF-8 name folded for comparison: letters lowercased and stripped of their
// accents (also ß to ss, æ to ae, ø to o, ł to l), everything but letters and
// digits left out (blanks, hyphens, apostrophes, dots). Letters of other
// scripts are kept as they are. Bytes that are not valid UTF-8 are left out.
//   "'s-Hertogenbosch" and "s hertogenbosch" give "shertogenbosch",
//   "Curaçao" gives "curacao", "Liège" gives "liege".
std::string searchKey(std::string_view utf8);

// The same, appended to key.
void appendSearchKey(std::string_view utf8, std::string& key);

}  // namespace velmaroon
