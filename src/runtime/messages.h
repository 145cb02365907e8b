#pragma once
// The messages that windows of the program exchange, with their parameter layouts.
// A window procedure is a plain function over (window, message, first parameter,
// second parameter) that answers a number; every delivery is synchronous.
#include <cstdint>

namespace velmaroon {

using WindowHandle = std::uintptr_t;  // 0 = no window
using ModuleHandle = std::uintptr_t;  // 0 = the program itself
using Message = std::uint32_t;
using MessageParam = std::intptr_t;  // a number or a pointer
using MessageResult = std::intptr_t;

using WindowProcedure = MessageResult (*)(WindowHandle window, Message message, MessageParam first,
                                          MessageParam second);

// Two 16-bit halves in one parameter: packParam(3, 4) gives 0x00040003.
constexpr MessageParam packParam(int low, int high) {
    return static_cast<MessageParam>((static_cast<std::uint32_t>(high) & 0xFFFFu) << 16 |
                                     (static_cast<std::uint32_t>(low) & 0xFFFFu));
}
constexpr int lowWord(MessageParam p) { return static_cast<int>(static_cast<std::uint32_t>(p) & 0xFFFFu); }
constexpr int highWord(MessageParam p) { return static_cast<int>((static_cast<std::uint32_t>(p) >> 16) & 0xFFFFu); }
constexpr int signedLowWord(MessageParam p) { return static_cast<std::int16_t>(lowWord(p)); }
constexpr int signedHighWord(MessageParam p) { return static_cast<std::int16_t>(highWord(p)); }

// System messages.
inline constexpr Message WM_NULL = 0x0000;
inline constexpr Message WM_CREATE = 0x0001;  // first: creation parameter; answer 0
inline constexpr Message WM_DESTROY = 0x0002;
inline constexpr Message WM_ACTIVATE = 0x000D;  // first: 1 activated, 0 deactivated
inline constexpr Message WM_COMMAND = 0x0020;   // first: command id (low); second: source (low)
inline constexpr Message WM_HELP = 0x0022;      // the help key; first: id of the focused control
inline constexpr Message WM_PAINT = 0x0023;
inline constexpr Message WM_CLOSE = 0x0029;  // the close box or the system menu's close
inline constexpr Message WM_QUIT = 0x002A;
inline constexpr Message WM_CONTROL = 0x0030;        // first: control id (low), notification (high)
inline constexpr Message WM_VSCROLL = 0x0031;        // first: scroll bar id; second: position (low), command (high)
inline constexpr Message WM_HSCROLL = 0x0032;        // as WM_VSCROLL
inline constexpr Message WM_INITDLG = 0x003B;        // dialog initialisation; nonzero answer: focus set
inline constexpr Message WM_MATCHMNEMONIC = 0x0040;  // first: character; answer 1 when it is the mnemonic
inline constexpr Message WM_ERASEBACKGROUND = 0x004F;
inline constexpr Message WM_WINDOWPOSCHANGED = 0x0055;  // second: SWP_* flags of what changed
inline constexpr Message WM_INITMENU = 0x0033;          // a menu is about to be shown; first: menu id
inline constexpr Message WM_MOUSEMOVE = 0x0070;         // first: x (low), y (high), pixels from the lower left
inline constexpr Message WM_BUTTON1DOWN = 0x0071;       // as WM_MOUSEMOVE
inline constexpr Message WM_BUTTON1UP = 0x0072;
inline constexpr Message WM_BUTTON1DBLCLK = 0x0073;
inline constexpr Message WM_CHAR = 0x007A;  // first: KC_* flags (low); second: character (low), VK_* key (high)
inline constexpr Message WM_PRESPARAMCHANGED = 0x0036;
inline constexpr Message WM_CONTROLPOINTER = 0x0038;  // the pointer of a control is asked for

// The runtime's own messages: the first user message 0x1000 plus an offset.
inline constexpr Message WM_USER = 0x1000;
inline constexpr Message WM_GUIDATAINDEX = 0x1001;         // answer: offset of the runtime's window data, -1 for none
inline constexpr Message WM_GUIGETWINDOW = 0x1002;         // second: WindowDescriptor* to fill; answer 0
inline constexpr Message WM_GUIGETPROPERTY = 0x1003;       // first: property (high), id (low); second: output or 0
inline constexpr Message WM_GUISETPROPERTY = 0x1004;       // first as above; second: the new value
inline constexpr Message WM_GUIWINDOWLOADED = 0x1005;      // sent once to the client when loading is complete
inline constexpr Message WM_GUIPARENTRESIZED = 0x1006;     // sent to all descendants of a resized window
inline constexpr Message WM_GUITHREADENDED = 0x1007;       // defined, never sent
inline constexpr Message WM_GUIQUERYQUIT = 0x1008;         // nonzero answer lets a quit proceed
inline constexpr Message WM_GUIQUERYHELPLIBRARY = 0x1009;  // nonzero: the window has a help library of its own

// Sources of WM_COMMAND (low word of the second parameter).
inline constexpr int CMDSRC_PUSHBUTTON = 1;
inline constexpr int CMDSRC_MENU = 2;
inline constexpr int CMDSRC_ACCELERATOR = 3;
inline constexpr int CMDSRC_OTHER = 0;

// The cancel command of the Escape key and of a dialog's close box.
inline constexpr int DID_OK = 1;
inline constexpr int DID_CANCEL = 2;

// Notification codes of WM_CONTROL (high word of the first parameter).
inline constexpr int BN_CLICKED = 1;  // button clicked (check boxes, radio buttons)
inline constexpr int BN_DBLCLICKED = 2;
inline constexpr int EN_SETFOCUS = 0x0001;  // entry field
inline constexpr int EN_KILLFOCUS = 0x0002;
inline constexpr int EN_CHANGE = 0x0004;  // the text changed (typed or set by the program)
inline constexpr int LN_SELECT = 1;       // list box: the selection changed
inline constexpr int LN_SETFOCUS = 2;
inline constexpr int LN_KILLFOCUS = 3;
inline constexpr int LN_ENTER = 5;      // double click or Enter on an item
inline constexpr int CBN_EFCHANGE = 1;  // combination box: the entry part changed
inline constexpr int CBN_LBSELECT = 3;  // the selection of the list part changed
inline constexpr int CBN_ENTER = 5;     // the user chose an item

// Scroll commands (high word of the second parameter of WM_VSCROLL and WM_HSCROLL).
inline constexpr int SB_LINEUP = 1;    // upper arrow (left arrow for a horizontal bar)
inline constexpr int SB_LINEDOWN = 2;  // lower arrow (right arrow)
inline constexpr int SB_LINELEFT = 1;
inline constexpr int SB_LINERIGHT = 2;
inline constexpr int SB_PAGEUP = 3;
inline constexpr int SB_PAGEDOWN = 4;
inline constexpr int SB_SLIDERTRACK = 5;
inline constexpr int SB_SLIDERPOSITION = 6;
inline constexpr int SB_ENDSCROLL = 7;

// Flags of WM_WINDOWPOSCHANGED.
inline constexpr int SWP_SIZE = 0x0001;
inline constexpr int SWP_MOVE = 0x0002;

// WM_CHAR flags (low word of the first parameter).
inline constexpr int KC_CHAR = 0x0001;
inline constexpr int KC_VIRTUALKEY = 0x0002;
inline constexpr int KC_SHIFT = 0x0008;
inline constexpr int KC_CTRL = 0x0010;
inline constexpr int KC_ALT = 0x0020;
inline constexpr int KC_KEYUP = 0x0040;

// Virtual keys (high word of the second parameter of WM_CHAR).
inline constexpr int VK_BACKSPACE = 0x05;
inline constexpr int VK_TAB = 0x06;
inline constexpr int VK_BACKTAB = 0x07;
inline constexpr int VK_NEWLINE = 0x08;  // the main Return key
inline constexpr int VK_ESC = 0x0F;
inline constexpr int VK_SPACE = 0x10;
inline constexpr int VK_PAGEUP = 0x11;
inline constexpr int VK_PAGEDOWN = 0x12;
inline constexpr int VK_END = 0x13;
inline constexpr int VK_HOME = 0x14;
inline constexpr int VK_LEFT = 0x15;
inline constexpr int VK_UP = 0x16;
inline constexpr int VK_RIGHT = 0x17;
inline constexpr int VK_DOWN = 0x18;
inline constexpr int VK_DELETE = 0x1B;
inline constexpr int VK_ENTER = 0x1E;  // the keypad's Enter key
inline constexpr int VK_F1 = 0x20;
inline constexpr int VK_F10 = 0x29;

}  // namespace velmaroon
