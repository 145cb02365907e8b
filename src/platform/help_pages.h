#pragma once
// The program's help pages: one Dutch HTML page per help panel (5000 to 5033), a
// contents page and a page on using the help window, compiled into the program.
#include <span>

namespace velmaroon {

struct HelpPage {
    int panel;
    const char* title;   // UTF-8
    const char* body;    // UTF-8 HTML, without the title
};

std::span<const HelpPage> helpPages();
const HelpPage* helpPage(int panel);   // nullptr when the program has no page for it
const char* helpContentsBody();        // "Algemene Help"
const char* helpOnHelpBody();          // "Help Gebruiken"

}  // namespace velmaroon
