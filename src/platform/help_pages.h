#pragma once
// The program's help pages: one Dutch HTML page per help panel (5000 to 5034), a
// contents page and a page on using the help window, compiled into the program
// from the files of src/app/resources/help (5000.html ..., contents.html,
// using_help.html).
#include <span>

namespace velmaroon {

struct HelpPage {
    int panel;
    const char* title;  // UTF-8
    const char* body;   // UTF-8 HTML, without the title
};

std::span<const HelpPage> helpPages();
const HelpPage* helpPage(int panel);  // nullptr when the program has no page for it
const char* helpContentsBody();       // "Algemene Help"
const char* helpOnHelpBody();         // "Help Gebruiken"

}  // namespace velmaroon
