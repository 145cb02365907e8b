#include "platform/help_pages.h"

namespace velmaroon {

namespace {

constexpr HelpPage pages[] = {
    {5000, "Velmaroon", "<p>Velmaroon berekent horoscopen.</p>"},
};

}  // namespace

std::span<const HelpPage> helpPages() { return pages; }

const HelpPage* helpPage(int panel) {
    for (const HelpPage& p : pages)
        if (p.panel == panel) return &p;
    return nullptr;
}

const char* helpContentsBody() { return "<p>Inhoud</p>"; }
const char* helpOnHelpBody() { return "<p>Help gebruiken</p>"; }

}  // namespace velmaroon
