#pragma once
// The files of the help pages as compiled into the program from
// src/app/resources/help, for help_pages.cpp.
#include <cstddef>

namespace velmaroon {

struct HelpFile {
    const char* name;           // "5000.html", "contents.html", "using_help.html"
    const unsigned char* data;  // UTF-8
    std::size_t size;           // bytes
};

extern const HelpFile helpFiles[];  // ended by an entry with name nullptr

}  // namespace velmaroon
