#include "runtime/help.h"

#include <string>

#include "runtime/window.h"
#include "runtime/windows.h"
#include "base/strings.h"
#include "runtime/platform_interface.h"

namespace velmaroon {

namespace {

constexpr HelpItem mainItems[] = {
    {3002, 5007}, {2000, 5002}, {2001, 5007}, {2002, 5014}, {2003, 5015}, {2004, 5016}, {2005, 5018}, {2006, 5022},
    {2007, 5023}, {2008, 5023}, {2009, 5023}, {2011, 5025}, {2012, 5004}, {2013, 5026}, {2014, 5027}, {2015, 5028},
    {2016, 5005}, {2017, 5029}, {2018, 5029}, {2019, 5030}, {2020, 5030}, {2021, 5006}, {2022, 5031}, {2023, 5032},
    {2024, 5033}, {3003, 5015}, {3004, 5025}, {2, 5022},    {3006, 5018}, {3007, 5014}, {3008, 5027}, {3009, 5030},
    {3010, 5031}, {3011, 5016}, {2030, 5038}, {2031, 5036}, {2032, 5037}, {2033, 5038}, {2034, 5036}, {2035, 5036},
    {2036, 5036}, {3012, 5038}, {2037, 5039}, {2038, 5039},
};
constexpr HelpItem pickListItems[] = {{3013, 5009}};
constexpr HelpItem nameListItems[] = {{3091, 5009}, {3092, 5009}};
constexpr HelpItem placeItems[] = {{3025, 5013}};
constexpr HelpItem personItems[] = {{3050, 5009}, {3051, 5009}, {3052, 5010}, {3053, 5011}};
constexpr HelpItem timingItems[] = {{3051, 5009}};
// The two buttons of "Efemeride" in the options dialog: the page on the accuracy of each.
constexpr HelpItem optionsItems[] = {{3053, 5035}, {3054, 5035}};

// clang-format off
constexpr HelpTableEntry table[] = {
    {3000, 4001, 5000, mainItems},  {3012, 4002, 5009, pickListItems},
    {3014, 4003, 5012, placeItems}, {1003, 4004, 5008, optionsItems},
    {3037, 4005, 5010, {}},         {3043, 4006, 5003, personItems},
    {3055, 4007, 5019, {}},         {3056, 4008, 5020, {}},
    {3064, 4009, 5011, {}},         {3069, 4010, 5013, {}},
    {3070, 4011, 5021, {}},         {3080, 4013, 0, {}},
    {1007, 4014, 5017, {}},         {3085, 4015, 5010, timingItems},
    {3090, 4016, 5009, nameListItems}, {3100, 4017, 5036, {}},
    {3200, 4018, 5039, {}},         {3210, 4019, 5039, {}},
};
// clang-format on

std::string title() {
    const String& t = application().title;
    return t.isAbsent() ? std::string("Help") : t.str();
}

// The program's own library is requested again (with no module of a window's own).
void requestOwnLibrary() {
    Application& a = application();
    a.helpLibraryRequested = a.helpLibraryDefault;
    a.helpModule = 0;
}

// When the requested library differs from the one in use, the help instance takes the
// requested one (with help table 4000 of its module) before it shows anything. In this
// program the two never differ.
void takeRequestedLibrary() {
    Application& a = application();
    if (!(a.helpLibraryRequested == a.helpLibrary)) a.helpLibrary = a.helpLibraryRequested;
}

}  // namespace

std::span<const HelpTableEntry> helpTable() { return table; }

const HelpTableEntry* helpEntryFor(int windowId) {
    for (const HelpTableEntry& e : table)
        if (e.window == windowId) return &e;
    return nullptr;
}

int helpPanelFor(int windowId, int controlId) {
    const HelpTableEntry* e = helpEntryFor(windowId);
    if (!e) return 0;
    for (const HelpItem& i : e->items)
        if (i.id == controlId) return i.panel;
    return e->generalPanel;
}

std::vector<std::uint16_t> helpTableWords() {
    std::vector<std::uint16_t> words;
    for (const HelpTableEntry& e : table)
        for (int w : {e.window, e.subtable, 0xFFFF, e.generalPanel}) words.push_back(static_cast<std::uint16_t>(w));
    words.push_back(0);
    return words;
}

std::vector<std::uint16_t> helpSubtableWords(int subtable) {
    for (const HelpTableEntry& e : table) {
        if (e.subtable != subtable) continue;
        std::vector<std::uint16_t> words{2};
        for (const HelpItem& i : e.items) {
            words.push_back(static_cast<std::uint16_t>(i.id));
            words.push_back(static_cast<std::uint16_t>(i.panel));
        }
        words.push_back(0);
        return words;
    }
    return {};
}

bool createHelp() {
    Platform* p = currentPlatform();
    application().helpInstance = p && p->hasHelpPages();
    return application().helpInstance;
}

void destroyHelp() {
    application().helpInstance = false;
    application().helpActiveWindow = 0;
}

bool helpAvailable() { return application().helpInstance; }

void helpWindowActivated(WindowHandle window) {
    Application& a = application();
    a.helpActiveWindow = window;
    // A window that answers nonzero keeps a help library of its own; the program's
    // windows answer 0 and the program's library is requested again.
    if (sendMessage(window, WM_GUIQUERYHELPLIBRARY) == 0) requestOwnLibrary();
}

void helpWindowDeactivated(WindowHandle window) {
    if (application().helpActiveWindow == window) application().helpActiveWindow = 0;
}

void helpCommand(int command) {
    Platform* p = currentPlatform();
    if (!p || !helpAvailable()) return;
    // The help commands first go back to the program's own library.
    requestOwnLibrary();
    takeRequestedLibrary();
    switch (command) {
    case helpIndexCommand: p->showHelpIndex(title()); break;
    case helpContentsCommand: p->showHelpContents(title()); break;
    case helpOnHelpCommand: p->showHelpOnHelp(title()); break;
    case helpKeysCommand: p->showHelpPanel(helpKeysPanel, title()); break;
    default: break;
    }
}

namespace {

struct PanelSource {
    int windowId = 0;
    int (*panelOf)() = nullptr;
};
PanelSource& panelSource() {
    static PanelSource source;
    return source;
}

}  // namespace

void setGeneralPanelSource(int windowId, int (*panelOf)()) { panelSource() = {windowId, panelOf}; }

void showHelpFor(WindowHandle window) {
    Platform* p = currentPlatform();
    if (!p || !helpAvailable()) return;
    takeRequestedLibrary();
    WindowHandle top = topLevelOf(window);
    if (!top) top = application().helpActiveWindow;
    if (!top) return;
    const int windowId = windowTemplateId(top);
    const WindowHandle focus = p->focus();
    int panel = focus && isDescendantOf(focus, top) && windowClass(focus) == WindowClass::Control
                    ? helpPanelFor(windowId, velmaroon::windowId(focus))
                    : helpPanelFor(windowId, -1);
    const HelpTableEntry* entry = helpEntryFor(windowId);
    if (const PanelSource& source = panelSource();
        source.panelOf && source.windowId == windowId && entry && panel == entry->generalPanel)
        if (const int shown = source.panelOf(); shown > 0) panel = shown;
    if (panel > 0) p->showHelpPanel(panel, title());
}

}  // namespace velmaroon
