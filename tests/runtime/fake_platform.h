/*
 * Stands in for the window toolkit by keeping one plain record per handle in a map, which the
 * runtime fills and reads through the Platform calls and a test may read or change directly.
 * Creation calls make the records, the setters and getters work on them, and destroying a window
 * removes its record and those of its descendants. Three actions call back into the runtime before
 * they return: a click, a changed entry field text and a list selection. Modal loops are kept on a
 * stack and finish in the same call that started them, so a test runs from start to end without an
 * event queue.
 */
#pragma once
// A platform without a screen, for the tests of the window runtime itself. It keeps
// what the runtime sets on each handle (text, geometry, visibility, state, list
// items, menu items) and answers it back, keeps the focus and the active window, and
// writes every call that makes or unmakes a window or runs a loop into `calls`, in
// order ("create top 3 of 100", "create control 4 id 101 in 3", "destroy 3",
// "loop 3", "end loop 3"). Like the toolkit, a click on a button and a changed text
// of an entry field report themselves to the runtime.
//
// A modal loop runs `whileWaiting` (what the user does while the window waits) and
// returns once the runtime ends it. A loop nobody ends returns at once and is written
// into `problems`, so that a test fails instead of hanging.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/strings.h"
#include "runtime/controls.h"
#include "runtime/list_rows.h"
#include "runtime/messages.h"
#include "runtime/platform_interface.h"
#include "runtime/templates.h"
#include "runtime/windows.h"

namespace velmaroon::testing {

class FakePlatform final : public Platform {
public:
    struct MenuItem {
        String text;
        bool enabled = true, checked = false;
    };
    // The record of one window, control or menu bar; which fields matter depends on what the
    // handle was created as. The vectors items, itemHandles and selected run in parallel, one
    // element for each list row, so every insertion, deletion or clearing has to touch all three.
    struct Shown {
        WindowHandle parent = 0;
        bool control = false;
        ControlKind kind = ControlKind::StaticText;
        String text;
        Rect rect;
        bool visible = false, enabled = true, isDefault = false, updates = true;
        int check = 0, textLimit = 0, selectionStart = 0, selectionEnd = 0, top = 0;
        std::vector<String> items;
        std::vector<std::intptr_t> itemHandles;
        std::vector<bool> selected;
        ScrollState scroll;
        PointerRef pointer;
        std::map<int, MenuItem> menu;  // a menu bar's items, submenus included
        int invalidated = 0;
    };
    struct ErrorBox {
        std::string title, text;
    };

    std::map<WindowHandle, Shown> windows;
    std::vector<std::string> calls;
    // Filled by runModalLoop alone. Nothing here asserts, so a loop that nobody ended shows up
    // only to a test that looks at this list.
    std::vector<std::string> problems;
    std::vector<ErrorBox> errorBoxes;
    // Called once for each modal loop with the handle of the waiting window. If it opens another
    // modal window it is entered again, nested, with that window's handle, so a script that
    // handles several windows has to tell them apart by the argument.
    std::function<void(WindowHandle)> whileWaiting;
    std::vector<std::string> programsStarted;
    String fileDialogAnswer;
    int quitsPosted = 0;

    // Uses count because indexing the map would create a record for an unknown handle, and merely
    // asking would then make the window exist.
    bool shown(WindowHandle w) const { return windows.count(w) != 0; }

    // Creation.
    bool createTopLevel(WindowHandle window, WindowHandle client, const WindowTemplate& t, WindowHandle) override {
        Shown& s = windows[window];
        s.text = String(t.title);
        s.rect = {t.x, t.y, t.width, t.height};
        // A client of 0 means the window has none. Otherwise the client becomes a visible child of
        // the frame at once, while the frame itself stays hidden until setVisible, since Shown
        // starts with visible false.
        if (client) {
            windows[client].parent = window;
            windows[client].visible = true;
        }
        calls.push_back("create top " + std::to_string(window) + " of " + std::to_string(t.id));
        return true;
    }
    bool createControl(WindowHandle control, WindowHandle parent, const ControlTemplate& t,
                       const PictureResource*) override {
        Shown& s = windows[control];
        s.parent = parent;
        s.control = true;
        s.kind = t.kind;
        s.text = String(t.text);
        s.rect = {t.x, t.y, t.width, t.height};
        // The style bits are negative ones: a control without them starts visible and enabled.
        // Visibility is the control's own and does not depend on whether its parent is shown.
        s.visible = !(t.style & style::hidden);
        s.enabled = !(t.style & style::disabled);
        s.isDefault = t.style & style::defaultButton;
        calls.push_back("create control " + std::to_string(control) + " id " + std::to_string(t.id) + " in " +
                        std::to_string(parent));
        return true;
    }
    bool createMenuBar(WindowHandle frame, WindowHandle menuBar, const MenuTemplate& t) override {
        Shown& s = windows[menuBar];
        s.parent = frame;
        // The items of all submenus land in the record of the menu bar, so the menu calls below
        // need the bar's handle and an item id, never a submenu.
        addMenuItems(s.menu, t.items);
        calls.push_back("create menu bar " + std::to_string(menuBar) + " in " + std::to_string(frame));
        return true;
    }
    void setAccelerators(WindowHandle, const AcceleratorTable&) override {}
    void setIcon(WindowHandle, const PictureResource&) override {}
    void updateFrameLayout(WindowHandle) override {}
    void destroy(WindowHandle window) override {
        // Written once, for the window asked for; the children that go with it leave no line of
        // their own in calls.
        calls.push_back("destroy " + std::to_string(window));
        forget(window);
    }
    // From here on the window is destroyed together with its new parent, because forget finds
    // children by this field alone.
    void reparent(WindowHandle window, WindowHandle newParent) override { windows[window].parent = newParent; }

    // Text, geometry and state.
    String text(WindowHandle w) override { return shown(w) ? windows[w].text : String(""); }
    void setText(WindowHandle w, const String& text) override {
        if (!shown(w)) return;
        Shown& s = windows[w];
        // Compared before the text is stored, so setting the same text twice gives one EN_CHANGE.
        // The report comes last, so a handler that reads the field back gets the new text.
        const bool changed = s.text != text;
        s.text = text;
        if (changed && s.control && s.kind == ControlKind::EntryField) reportControl(w, EN_CHANGE);
    }
    Rect rect(WindowHandle w) override { return shown(w) ? windows[w].rect : Rect{}; }
    void setRect(WindowHandle w, const Rect& r) override {
        if (shown(w)) windows[w].rect = r;
    }
    // A fixed size, so positions worked out from it are the same on every machine.
    Rect desktopRect() override { return {0, 0, 1600, 1200}; }
    // A control counts as visible unless it was hidden itself, a top-level window once shown.
    bool isVisible(WindowHandle w) override { return shown(w) && windows[w].visible; }
    void setVisible(WindowHandle w, bool visible) override {
        if (shown(w)) windows[w].visible = visible;
    }
    bool isEnabled(WindowHandle w) override { return shown(w) && windows[w].enabled; }
    void setEnabled(WindowHandle w, bool enabled) override {
        if (shown(w)) windows[w].enabled = enabled;
    }
    // Only keeps the flag: invalidate goes on counting while updates are off.
    void setUpdatesEnabled(WindowHandle w, bool on) override {
        if (shown(w)) windows[w].updates = on;
    }
    void invalidate(WindowHandle w) override {
        if (shown(w)) ++windows[w].invalidated;
    }
    void setPointer(WindowHandle w, const PointerRef& pointer) override {
        if (shown(w)) windows[w].pointer = pointer;
    }

    // Focus and activation.
    WindowHandle focus() override { return focused_; }
    void setFocus(WindowHandle w) override {
        if (shown(w)) focused_ = w;
    }
    void activate(WindowHandle topLevel) override {
        if (shown(topLevel)) active_ = topLevel;
    }
    WindowHandle activeWindow() override { return active_; }

    // Buttons: a click reports itself, as the toolkit's clicked signal does.
    void click(WindowHandle button) override {
        // A disabled or unknown button does nothing at all: its check state stays and no click is
        // reported.
        if (!shown(button) || !windows[button].enabled) return;
        Shown& s = windows[button];
        if (!isButtonKind(s.kind)) return;
        if (s.kind == ControlKind::AutoCheckBox) s.check = s.check ? 0 : 1;
        if (s.kind == ControlKind::AutoRadioButton) s.check = 1;
        // Steps through 0, 1, 2 and back to 0. As with the other automatic kinds, the state
        // changes before the report, so the click handler sees the new one. Setting a state
        // through setCheckState reports nothing.
        if (s.kind == ControlKind::AutoThreeState) s.check = (s.check + 1) % 3;
        reportButtonClicked(button);
    }
    int checkState(WindowHandle b) override { return shown(b) ? windows[b].check : 0; }
    void setCheckState(WindowHandle b, int state) override {
        if (shown(b)) windows[b].check = state;
    }
    bool isDefaultButton(WindowHandle b) override { return shown(b) && windows[b].isDefault; }
    void setDefaultButton(WindowHandle b, bool on) override {
        if (shown(b)) windows[b].isDefault = on;
    }

    // Entry fields.
    void setTextLimit(WindowHandle f, int characters) override { windows[f].textLimit = characters; }
    int selectionStart(WindowHandle f) override { return windows[f].selectionStart; }
    int selectionEnd(WindowHandle f) override { return windows[f].selectionEnd; }
    void setSelection(WindowHandle f, int start, int end) override {
        windows[f].selectionStart = start;
        windows[f].selectionEnd = end;
    }

    // Lists.
    int listCount(WindowHandle l) override { return static_cast<int>(windows[l].items.size()); }
    int listInsert(WindowHandle l, int index, const String& text) override {
        Shown& s = windows[l];
        // An index below 0 or past the end appends: with three rows, both -1 and 7 give position
        // 3. The position really used is returned, and rows from there on move down with their
        // handles and selection marks.
        const int at = index < 0 || index > static_cast<int>(s.items.size()) ? static_cast<int>(s.items.size()) : index;
        s.items.insert(s.items.begin() + at, text);
        s.itemHandles.insert(s.itemHandles.begin() + at, 0);
        s.selected.insert(s.selected.begin() + at, false);
        return at;
    }
    void listDelete(WindowHandle l, int index) override {
        Shown& s = windows[l];
        if (!validItem(s, index)) return;
        s.items.erase(s.items.begin() + index);
        s.itemHandles.erase(s.itemHandles.begin() + index);
        s.selected.erase(s.selected.begin() + index);
    }
    void listClear(WindowHandle l) override {
        Shown& s = windows[l];
        s.items.clear();
        s.itemHandles.clear();
        s.selected.clear();
    }
    String listText(WindowHandle l, int index) override {
        return validItem(windows[l], index) ? windows[l].items[index] : String("");
    }
    void listSetText(WindowHandle l, int index, const String& text) override {
        if (validItem(windows[l], index)) windows[l].items[index] = text;
    }
    void listSelect(WindowHandle l, int index, bool select) override {
        Shown& s = windows[l];
        if (!validItem(s, index)) return;
        // Keeps at most one row selected: with row 2 selected, selecting row 0 leaves only row 0.
        // With select false the whole list ends up without a selection.
        s.selected.assign(s.selected.size(), false);
        s.selected[index] = select;
        // Reported on each call with a valid index, even when the row was already selected, unlike
        // setText, which stays silent without a change. A list box sends LN_SELECT and any other
        // kind CBN_LBSELECT.
        reportControl(l, s.kind == ControlKind::ListBox ? LN_SELECT : CBN_LBSELECT);
    }
    // The search starts one row past `after`, so -1 finds the first selected row. With only row 1
    // selected, -1 gives 1, and 1 gives -1 for no more.
    int listSelection(WindowHandle l, int after) override {
        const Shown& s = windows[l];
        for (int i = after + 1; i < static_cast<int>(s.selected.size()); ++i)
            if (s.selected[i]) return i;
        return -1;
    }
    int listTop(WindowHandle l) override { return windows[l].top; }
    void setListTop(WindowHandle l, int index) override { windows[l].top = index; }
    std::intptr_t listItemHandle(WindowHandle l, int index) override {
        // A missing row gives 0, the same as a row whose handle was never set.
        return validItem(windows[l], index) ? windows[l].itemHandles[index] : 0;
    }
    void setListItemHandle(WindowHandle l, int index, std::intptr_t handle) override {
        if (validItem(windows[l], index)) windows[l].itemHandles[index] = handle;
    }

    // Scroll bars.
    ScrollState scroll(WindowHandle bar) override { return windows[bar].scroll; }
    void setScroll(WindowHandle bar, const ScrollState& state) override { windows[bar].scroll = state; }

    // Menus.
    bool menuHasItem(WindowHandle menu, int item) override { return windows[menu].menu.count(item) != 0; }
    String menuItemText(WindowHandle menu, int item) override {
        return menuHasItem(menu, item) ? windows[menu].menu[item].text : String("");
    }
    void setMenuItemText(WindowHandle menu, int item, const String& text) override {
        if (menuHasItem(menu, item)) windows[menu].menu[item].text = text;
    }
    bool menuItemEnabled(WindowHandle menu, int item) override {
        return menuHasItem(menu, item) && windows[menu].menu[item].enabled;
    }
    void setMenuItemEnabled(WindowHandle menu, int item, bool enabled) override {
        if (menuHasItem(menu, item)) windows[menu].menu[item].enabled = enabled;
    }
    bool menuItemChecked(WindowHandle menu, int item) override {
        return menuHasItem(menu, item) && windows[menu].menu[item].checked;
    }
    void setMenuItemChecked(WindowHandle menu, int item, bool checked) override {
        if (menuHasItem(menu, item)) windows[menu].menu[item].checked = checked;
    }

    // Loops.
    void runModalLoop(WindowHandle window) override {
        calls.push_back("loop " + std::to_string(window));
        loops_.push_back({window, false});
        // Remembers the position and not a reference, because a loop started inside whileWaiting
        // pushes onto the same vector and may move its elements.
        const std::size_t mine = loops_.size() - 1;
        if (whileWaiting) whileWaiting(window);
        if (!loops_[mine].ended) problems.push_back("the loop of " + std::to_string(window) + " was never ended");
        // Takes this loop off the stack again, leaving the outer loops and their ended marks as
        // they were.
        loops_.resize(mine);
    }
    void endModalLoop(WindowHandle window) override {
        calls.push_back("end loop " + std::to_string(window));
        // Only marks the loop; runModalLoop returns when whileWaiting does. With window 7 waiting
        // inside window 3, ending 3 marks the outer loop and leaves that of 7 running.
        for (Loop& l : loops_)
            if (l.window == window) l.ended = true;
    }
    void endAllLoops() override {
        calls.push_back("end all loops");
        for (Loop& l : loops_) l.ended = true;
    }
    // Counts the request and ends no loop; that takes endAllLoops.
    void postQuit() override { ++quitsPosted; }

    void errorBox(std::string_view title, std::string_view text) override {
        // Copies both texts, since the views may point at strings that are gone by the time a test
        // reads them.
        errorBoxes.push_back({std::string(title), std::string(text)});
    }
    String fileOpenDialog(std::string_view, const String&) override { return fileDialogAnswer; }

    bool hasHelpPages() override { return false; }
    void showHelpPanel(int, std::string_view) override {}
    void showHelpIndex(std::string_view) override {}
    void showHelpContents(std::string_view) override {}
    void showHelpOnHelp(std::string_view) override {}

    // Starts nothing and returns -1 for every program; only the program's name is kept.
    long startProgram(const String& program, const String&, bool) override {
        programsStarted.push_back(std::string(program.view()));
        return -1;
    }

private:
    struct Loop {
        WindowHandle window;
        bool ended;
    };
    // The running modal loops, the innermost last.
    std::vector<Loop> loops_;
    WindowHandle focused_ = 0, active_ = 0;

    static bool validItem(const Shown& s, int index) { return index >= 0 && index < static_cast<int>(s.items.size()); }
    static void addMenuItems(std::map<int, MenuItem>& menu, std::span<const MenuItemTemplate> items) {
        for (const MenuItemTemplate& i : items) {
            // Items with id 0 get no entry, though their submenus are still walked. An id that
            // occurs twice keeps the later item. The parameter menu does not hide the namespace
            // here, because a name before :: is looked up among namespaces and types only.
            if (i.id) menu[i.id] = {String(i.text), !(i.flags & menu::disabled), (i.flags & menu::checked) != 0};
            addMenuItems(menu, i.items);
        }
    }
    // A destroyed window takes its children along, and the focus when it held it.
    void forget(WindowHandle window) {
        // The children are gathered first, because each recursive call erases from the map being
        // walked. For a frame 3 with client 4 and a control 5 in that client, 5 goes first, then
        // 4, then 3.
        std::vector<WindowHandle> children;
        for (const auto& [handle, s] : windows)
            if (s.parent == window) children.push_back(handle);
        for (WindowHandle c : children) forget(c);
        windows.erase(window);
        // Runs for each descendant too, so focus on a control inside the destroyed window falls
        // back to 0; it is not handed to another window.
        if (focused_ == window) focused_ = 0;
        if (active_ == window) active_ = 0;
    }
};

}  // namespace velmaroon::testing
