#pragma once
// What the window runtime needs from the screen: native windows and controls built
// from templates, their texts, geometry and state, modal loops, the error box, the
// help window and program start. The platform layer implements it over the toolkit;
// the runtime owns the window handles, the tree of windows and every message.
//
// Geometry is in pixels, with x and y of the lower-left corner relative to the
// parent's lower-left corner (y upwards), as the window properties report it.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "runtime/list_rows.h"
#include "runtime/messages.h"
#include "base/strings.h"
#include "runtime/templates.h"

namespace velmaroon {

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// A mouse pointer shape (property 14): 32-bit pixels 0xAARRGGBB, rows from the top.
struct PointerShape {
    int width = 0, height = 0;
    int hotX = 0, hotY = 0;  // the hot spot, pixels from the top left
    std::vector<std::uint32_t> pixels;
};
using PointerRef = std::shared_ptr<const PointerShape>;  // reference-counted copies

struct ScrollState {
    int minimum = 0, maximum = 100, position = 0;
};

class Platform {
public:
    virtual ~Platform() = default;

    // Creation; the handles are chosen by the runtime. A frame gets its client
    // (client != 0) filling it; a dialog gets client 0.
    virtual bool createTopLevel(WindowHandle window, WindowHandle client, const WindowTemplate& t,
                                WindowHandle owner) = 0;
    // A control of a top-level window or client; picture is the image of an image
    // button or image static ("#number" text), or nullptr.
    virtual bool createControl(WindowHandle control, WindowHandle parent, const ControlTemplate& t,
                               const PictureResource* picture) = 0;
    virtual bool createMenuBar(WindowHandle frame, WindowHandle menuBar, const MenuTemplate& t) = 0;
    virtual void setAccelerators(WindowHandle frame, const AcceleratorTable& t) = 0;
    virtual void setIcon(WindowHandle frame, const PictureResource& icon) = 0;
    virtual void updateFrameLayout(WindowHandle frame) = 0;
    // Destroys a top-level window with all its children, or one control.
    virtual void destroy(WindowHandle window) = 0;
    virtual void reparent(WindowHandle window, WindowHandle newParent) = 0;

    // Text, geometry and state of any window or control.
    virtual String text(WindowHandle window) = 0;                       // never absent
    virtual void setText(WindowHandle window, const String& text) = 0;  // notifies like typing
    virtual Rect rect(WindowHandle window) = 0;
    virtual void setRect(WindowHandle window, const Rect& r) = 0;
    virtual Rect desktopRect() = 0;
    // The work areas of all screens (without panels), the primary screen first, in
    // the coordinates of desktopRect (y upwards from the primary screen's lower edge).
    virtual std::vector<Rect> screenRects() { return {desktopRect()}; }
    // A top-level window's place and size as it is when neither maximised nor full
    // screen: what a restart should open it at.
    virtual Rect normalRect(WindowHandle window) { return rect(window); }
    // The short text shown while the pointer rests on a control.
    virtual void setToolTip(WindowHandle, const String&) {}
    virtual bool isVisible(WindowHandle window) = 0;
    virtual void setVisible(WindowHandle window, bool visible) = 0;
    virtual bool isEnabled(WindowHandle window) = 0;
    virtual void setEnabled(WindowHandle window, bool enabled) = 0;
    virtual void setUpdatesEnabled(WindowHandle window, bool on) = 0;
    virtual void invalidate(WindowHandle window) = 0;
    virtual void setPointer(WindowHandle window, const PointerRef& pointer) = 0;  // nullptr: default

    // Focus and activation.
    virtual WindowHandle focus() = 0;  // 0 when no window of ours has it
    virtual void setFocus(WindowHandle window) = 0;
    virtual void activate(WindowHandle topLevel) = 0;
    virtual WindowHandle activeWindow() = 0;

    // Buttons.
    virtual void click(WindowHandle button) = 0;      // as a user's click
    virtual int checkState(WindowHandle button) = 0;  // 0, 1, or 2 (three-state)
    virtual void setCheckState(WindowHandle button, int state) = 0;
    virtual bool isDefaultButton(WindowHandle button) = 0;
    virtual void setDefaultButton(WindowHandle button, bool on) = 0;

    // Entry fields.
    virtual void setTextLimit(WindowHandle field, int characters) = 0;
    virtual int selectionStart(WindowHandle field) = 0;
    virtual int selectionEnd(WindowHandle field) = 0;
    virtual void setSelection(WindowHandle field, int start, int end) = 0;

    // List boxes and combination boxes. Indexes from 0.
    virtual int listCount(WindowHandle list) = 0;
    virtual int listInsert(WindowHandle list, int index,
                           const String& text) = 0;  // index or -1 at the end; answers the index
    virtual void listDelete(WindowHandle list, int index) = 0;
    virtual void listClear(WindowHandle list) = 0;
    virtual String listText(WindowHandle list, int index) = 0;  // empty when the index is not valid
    virtual void listSetText(WindowHandle list, int index, const String& text) = 0;
    virtual void listSelect(WindowHandle list, int index, bool select) = 0;  // notifies the selection
    virtual int listSelection(WindowHandle list, int after) = 0;             // first selected index > after; -1 none
    virtual int listTop(WindowHandle list) = 0;
    virtual void setListTop(WindowHandle list, int index) = 0;
    virtual std::intptr_t listItemHandle(WindowHandle list, int index) = 0;
    virtual void setListItemHandle(WindowHandle list, int index, std::intptr_t handle) = 0;
    // Row lists: the rows to show (nullptr: none), asked for only while in view; the
    // first row is on top and nothing is selected. How many rows the list shows at once.
    virtual void setListRows(WindowHandle, std::shared_ptr<const ListRows>) {}
    virtual int listVisibleRows(WindowHandle) { return 0; }

    // Scroll bars.
    virtual ScrollState scroll(WindowHandle bar) = 0;
    virtual void setScroll(WindowHandle bar, const ScrollState& state) = 0;

    // Menus: an item of a menu bar or of any of its submenus, by id.
    virtual bool menuHasItem(WindowHandle menu, int item) = 0;
    virtual String menuItemText(WindowHandle menu, int item) = 0;
    virtual void setMenuItemText(WindowHandle menu, int item, const String& text) = 0;
    virtual bool menuItemEnabled(WindowHandle menu, int item) = 0;
    virtual void setMenuItemEnabled(WindowHandle menu, int item, bool enabled) = 0;
    virtual bool menuItemChecked(WindowHandle menu, int item) = 0;
    virtual void setMenuItemChecked(WindowHandle menu, int item, bool checked) = 0;

    // Loops. runModalLoop returns after endModalLoop on the same window, or after
    // endAllLoops; loops nest.
    virtual void runModalLoop(WindowHandle window) = 0;
    virtual void endModalLoop(WindowHandle window) = 0;
    virtual void endAllLoops() = 0;
    // Queues the quit: the runtime's handleQuitMessage runs from the event queue.
    virtual void postQuit() = 0;

    // The error box: modal, one OK button, the error icon. Returns when it is closed.
    virtual void errorBox(std::string_view title, std::string_view text) = 0;

    // The standard file-open dialog: the chosen file's full path, or absent when the
    // user cancels. initialName may hold a pattern such as "*.BMP".
    virtual String fileOpenDialog(std::string_view title, const String& initialName) = 0;
    // The standard file-save dialog: the full path of the file to write (the dialog has
    // asked before replacing one), or absent when the user cancels. initialName is the
    // proposed path. A platform without one answers absent.
    virtual String fileSaveDialog(std::string_view, const String&) { return String(); }

    // The help window. False when the program carries no help pages.
    virtual bool hasHelpPages() = 0;
    virtual void showHelpPanel(int panel, std::string_view windowTitle) = 0;
    virtual void showHelpIndex(std::string_view windowTitle) = 0;
    virtual void showHelpContents(std::string_view windowTitle) = 0;
    virtual void showHelpOnHelp(std::string_view windowTitle) = 0;

    // Starts a program with one argument (absent: none), never through a shell.
    // Asynchronous: the process id; synchronous: its exit code; -1 when it cannot start.
    virtual long startProgram(const String& program, const String& argument, bool asynchronous) = 0;
};

}  // namespace velmaroon
