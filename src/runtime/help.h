#pragma once
// Help: help table 4000 links each window (by template id) to the panel of its general
// help and, through its subtable, each of its controls and menu items to a panel. The
// panels are the program's own help pages, shown in the help window of the platform.
#include <cstdint>
#include <span>
#include <vector>

#include "runtime/messages.h"

namespace velmaroon {

inline constexpr int helpTableId = 4000;

// Help commands of the main menu.
inline constexpr int helpIndexCommand = 2026;     // "Help Index"
inline constexpr int helpContentsCommand = 2027;  // "Algemene Help"
inline constexpr int helpOnHelpCommand = 2028;    // "Help Gebruiken"
inline constexpr int helpKeysCommand = 2029;      // "Help bij Toetsen": the page of the keys
inline constexpr int helpKeysPanel = 5034;

struct HelpItem {
    int id;  // a control or menu item of the window
    int panel;
};

struct HelpTableEntry {
    int window;        // template id
    int subtable;      // 4001 ..
    int generalPanel;  // 0: none
    std::span<const HelpItem> items;
};

std::span<const HelpTableEntry> helpTable();
const HelpTableEntry* helpEntryFor(int windowId);  // nullptr for windows without help
// The panel for a control of a window, else the window's general panel; 0 for none.
// helpPanelFor(3043, 3052) gives 5010; helpPanelFor(3043, 3044) gives 5003.
int helpPanelFor(int windowId, int controlId);

// A window whose help depends on what it shows (the main window: the page of a
// view): when F1 finds no panel of a control, panelOf is asked first, and its
// answer, when above 0, is shown in place of the window's general panel.
// nullptr removes it.
void setGeneralPanelSource(int windowId, int (*panelOf)());

// The table in its resource form of 16-bit words: for each window (window id, subtable
// id, 0xFFFF, general panel), then 0; helpSubtableWords gives 2 (words per item), the
// (id, panel) pairs, then 0.
std::vector<std::uint16_t> helpTableWords();
std::vector<std::uint16_t> helpSubtableWords(int subtable);  // empty for an unknown subtable

// Creates the help instance (at start-up): false, and help stays off, when the program
// has no help pages.
bool createHelp();
void destroyHelp();
bool helpAvailable();

// The runtime's window hooks.
void helpWindowActivated(WindowHandle window);
void helpWindowDeactivated(WindowHandle window);

// The help commands 2026 to 2029; other ids do nothing.
void helpCommand(int command);
// The help key in a window: the panel of its focused control, else of the window.
void showHelpFor(WindowHandle window);

}  // namespace velmaroon
