/*
 * Keeps one table that maps window handles to entries, and carries messages to the procedure
 * stored in each entry. Creation adds an entry before the platform builds the native window, so
 * the handle already resolves when the platform gets it. The report functions turn platform events
 * into messages, mostly sent to the owner of a control or to the top-level window itself. What the
 * procedures leave unhandled falls to the system procedures near the end. A procedure may destroy
 * windows while it runs, so an entry pointer held across sendMessage has to be looked up again.
 */
#include "runtime/windows.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "runtime/controls.h"
#include "runtime/window.h"

namespace velmaroon {

namespace {

// Parent and owner are separate links: the parent gives the place in the tree and decides what is
// destroyed together, while the owner receives a control's notifications. They start out equal for
// child windows and can be changed independently.
struct WindowEntry {
    WindowClass cls = WindowClass::Control;
    int id = 0;
    int templateId = 0;
    WindowHandle parent = 0;
    WindowHandle owner = 0;
    // Stays empty for the desktop, since top-level windows are not entered in its list.
    std::vector<WindowHandle> children;
    WindowProcedure procedure = nullptr;
    void* userPointer = nullptr;
    ModuleHandle module = 0;
    // Set for controls; other windows keep the StaticText default, so the kind alone does not
    // prove that a window is a control.
    ControlKind kind = ControlKind::StaticText;
    std::uint32_t style = 0;
    WindowHandle client = 0;   // frames
    WindowHandle menuBar = 0;  // frames
    // Set by dismissWindow, which hides the window and ends its modal loop but leaves the entry in
    // place, so the result can still be read.
    bool dismissed = false;
    int result = 0;
};

struct WindowSystem {
    Platform* platform = nullptr;
    std::unordered_map<WindowHandle, std::unique_ptr<WindowEntry>> windows;
    // Counts upward and is not reset by resetWindowSystem, so a handle kept from before a reset
    // does not name a window made after it. The two built-in handles, 1 and 2, lie below the
    // start.
    WindowHandle nextHandle = 0x100;
    // The transparent comparison lets a string_view be looked up without building a std::string
    // first.
    std::map<std::string, WindowProcedure, std::less<>> classes;
    const ModuleResources* programResources = nullptr;
    std::vector<const ModuleResources*> modules;  // handle = index + 1
    std::uint32_t lastError = 0;
    // Indexed by ControlClass. A null slot makes new controls of that class start with
    // systemControlProcedure.
    WindowProcedure controlProcedures[6] = {};
    std::vector<WindowHandle> noChildren;

    WindowSystem() { addBuiltIns(); }
    // Works on the members directly. The constructor calls this while the static in sys() is still
    // being initialised, and going through sys() here would enter that initialisation again.
    void addBuiltIns() {
        auto desktop = std::make_unique<WindowEntry>();
        desktop->cls = WindowClass::Desktop;
        desktop->procedure = systemWindowProcedure;
        windows[desktopHandle] = std::move(desktop);
        auto object = std::make_unique<WindowEntry>();
        object->cls = WindowClass::Object;
        object->procedure = systemWindowProcedure;
        windows[objectHandle] = std::move(object);
    }
};

WindowSystem& sys() {
    static WindowSystem s;
    return s;
}

// The pointer stays valid while other windows are added, because the entry lives on the heap
// behind a unique_ptr. Erasing this handle ends its life.
WindowEntry* entry(WindowHandle h) {
    auto it = sys().windows.find(h);
    return it == sys().windows.end() ? nullptr : it->second.get();
}

WindowHandle addWindow(std::unique_ptr<WindowEntry> e) {
    const WindowHandle h = sys().nextHandle++;
    // Has to come before the move below, which empties e. A parent that does not exist is passed
    // over and the window is still added.
    if (WindowEntry* parent = entry(e->parent); parent && e->parent != desktopHandle) parent->children.push_back(h);
    sys().windows[h] = std::move(e);
    return h;
}

// A window inside another (a client, a control, a menu bar), owned by its parent.
std::unique_ptr<WindowEntry> childEntry(WindowClass cls, int id, int templateId, WindowHandle parent,
                                        ModuleHandle module, WindowProcedure procedure) {
    auto e = std::make_unique<WindowEntry>();
    e->cls = cls;
    e->id = id;
    e->templateId = templateId;
    e->parent = parent;
    e->owner = parent;
    e->module = module;
    e->procedure = procedure;
    return e;
}

// Needed whenever an entry with a parent is erased on its own; otherwise the parent's list would
// keep a handle that no longer resolves.
void unlinkFromParent(WindowHandle h, WindowHandle parent) {
    if (WindowEntry* p = entry(parent)) std::erase(p->children, h);
}

bool isTopLevelClass(WindowClass c) { return c == WindowClass::Frame || c == WindowClass::Dialog; }

}  // namespace

void setPlatform(Platform* platform) { sys().platform = platform; }
Platform* currentPlatform() { return sys().platform; }

void registerWindowClass(std::string_view name, WindowProcedure procedure) {
    sys().classes[std::string(name)] = procedure;
}

WindowProcedure windowClassProcedure(std::string_view name) {
    auto it = sys().classes.find(name);
    return it == sys().classes.end() ? nullptr : it->second;
}

// Keeps a pointer and no copy, so the resources must outlive their use here. The same holds for
// registerModule.
void setProgramResources(const ModuleResources& resources) { sys().programResources = &resources; }

ModuleHandle registerModule(const ModuleResources& resources) {
    sys().modules.push_back(&resources);
    // The size after the push is the index plus one: the first module gets handle 1, which leaves
    // 0 for the program's own resources.
    return sys().modules.size();
}

const ModuleResources* moduleResources(ModuleHandle module) {
    if (module == 0) return sys().programResources;
    // With two modules registered, handle 2 reads index 1 and handle 3 gives nullptr. Module 0
    // also gives nullptr until setProgramResources has been called.
    if (module > sys().modules.size()) return nullptr;
    return sys().modules[module - 1];
}

// Affects controls created afterwards. Existing ones keep the procedure copied into their entry at
// creation.
void setControlClassProcedure(ControlClass cls, WindowProcedure procedure) {
    sys().controlProcedures[static_cast<int>(cls)] = procedure;
}

std::uint32_t lastWindowError() { return sys().lastError; }

// Builds the window in a fixed order: entries, native top-level window, WM_CREATE to the client,
// controls, then WM_INITDLG for a dialog. A frame ignores dialogProcedure. The answers to
// WM_CREATE and WM_INITDLG are not looked at, so a handler cannot refuse creation through them.
WindowHandle createTopLevelWindow(const WindowTemplate& t, WindowHandle owner, WindowProcedure dialogProcedure,
                                  ModuleHandle module, void* creationParameter) {
    WindowSystem& s = sys();
    Platform* platform = s.platform;
    WindowProcedure clientProcedure = nullptr;
    if (t.kind == TemplateKind::Frame) {
        // A frame template without a class name gets the system procedure; a name that is not
        // registered fails here, before anything has been added that would need undoing.
        clientProcedure = t.clientClass ? windowClassProcedure(t.clientClass) : systemWindowProcedure;
        if (!clientProcedure) {
            s.lastError = errorNoClientClass;
            return 0;
        }
    }
    if (!platform) {
        s.lastError = errorCreationFailed;
        return 0;
    }

    auto top = std::make_unique<WindowEntry>();
    top->cls = t.kind == TemplateKind::Frame ? WindowClass::Frame : WindowClass::Dialog;
    top->id = t.id;
    top->templateId = t.id;
    top->parent = desktopHandle;
    top->owner = owner;
    top->module = module;
    // A dialog prepared without a procedure gets the runtime's default processing.
    top->procedure = t.kind == TemplateKind::Frame ? systemFrameProcedure
                     : dialogProcedure             ? dialogProcedure
                                                   : defaultProcessing;
    const WindowHandle window = addWindow(std::move(top));

    WindowHandle client = 0;
    if (t.kind == TemplateKind::Frame) {
        // The frame is the client's parent, so addWindow also enters the client in the frame's
        // child list.
        client = addWindow(childEntry(WindowClass::Client, FID_CLIENT, t.id, window, module, clientProcedure));
        entry(window)->client = client;
    }

    // A desktop owner is passed to the platform as 0, while the entry keeps desktopHandle.
    if (!platform->createTopLevel(window, client, t, owner == desktopHandle ? 0 : owner)) {
        // Erasing directly is enough at this point: no WM_CREATE has gone out, so no WM_DESTROY is
        // due, and the desktop has no child list to correct.
        if (client) s.windows.erase(client);
        s.windows.erase(window);
        s.lastError = errorCreationFailed;
        return 0;
    }
    // Sent before any control exists, so a client's WM_CREATE handler finds no children from the
    // template yet. A dialog's WM_INITDLG comes after the controls and can fill them.
    if (client) sendMessage(client, WM_CREATE, reinterpret_cast<MessageParam>(creationParameter));

    // In a frame the controls hang under the client, and since childEntry makes the parent the
    // owner, their notifications go to the client and not to the frame.
    const WindowHandle holder = client ? client : window;
    const ModuleResources* resources = moduleResources(module);
    for (const ControlTemplate& ct : t.controls) {
        const WindowProcedure proc = s.controlProcedures[static_cast<int>(controlClassOf(ct.kind))];
        auto c = childEntry(WindowClass::Control, ct.id, t.id, holder, module, proc ? proc : systemControlProcedure);
        c->kind = ct.kind;
        c->style = ct.style;
        const WindowHandle control = addWindow(std::move(c));

        // Image buttons and image statics name their picture with "#number".
        const PictureResource* picture = nullptr;
        const bool iconPicture =
            ct.kind == ControlKind::Icon || (isButtonKind(ct.kind) && (ct.style & style::iconButton));
        // A button with both picture styles is looked up as a bitmap, because this flag decides
        // the type below.
        const bool bitmapPicture =
            ct.kind == ControlKind::Bitmap || (isButtonKind(ct.kind) && (ct.style & style::bitmapButton));
        // Without resources, or when pictureNumber gives a negative number, the picture stays null
        // and the control is still created.
        if ((iconPicture || bitmapPicture) && resources) {
            const int number = pictureNumber(ct.text ? ct.text : "");
            if (number >= 0)
                picture = findPicture(*resources, number, bitmapPicture ? PictureType::Bitmap : PictureType::Icon);
        }
        if (!platform->createControl(control, holder, ct, picture)) {
            // Earlier controls and the client have already had WM_CREATE, so the whole tree goes
            // through the normal teardown with its WM_DESTROY messages.
            destroyWindowTree(window);
            // Set after the teardown, because a WM_DESTROY handler that creates a window would
            // overwrite the error.
            s.lastError = errorCreationFailed;
            return 0;
        }
        // Comes after createControl, so the handler can already ask the platform about the native
        // control.
        sendMessage(control, WM_CREATE);
    }
    if (t.kind == TemplateKind::Dialog)
        sendMessage(window, WM_INITDLG, 0, reinterpret_cast<MessageParam>(creationParameter));
    s.lastError = 0;
    return window;
}

WindowHandle attachMenuBar(WindowHandle frame, const MenuTemplate& t) {
    WindowEntry* f = entry(frame);
    if (!f || f->cls != WindowClass::Frame || !sys().platform) return 0;
    const WindowHandle bar =
        addWindow(childEntry(WindowClass::MenuBar, FID_MENU, f->templateId, frame, f->module, systemMenuProcedure));
    if (!sys().platform->createMenuBar(frame, bar, t)) {
        // The parent's list is corrected before the entry goes, leaving the frame as it was before
        // the call.
        unlinkFromParent(bar, frame);
        sys().windows.erase(bar);
        return 0;
    }
    entry(frame)->menuBar = bar;
    return bar;
}

// Follows children and not owners: a dialog owned by this window hangs under the desktop and
// survives. The desktop and object windows are refused, as is an unknown handle, so destroying a
// window twice does nothing the second time.
void destroyWindowTree(WindowHandle window) {
    WindowEntry* e = entry(window);
    if (!e || window == desktopHandle || window == objectHandle) return;
    // Children first, so that each can still see its parent while it goes.
    const std::vector<WindowHandle> children = e->children;
    // The loop runs over a copy because each recursive call removes its window from e->children. A
    // child that a handler has already destroyed is simply not found.
    for (WindowHandle c : children) destroyWindowTree(c);
    // The children's WM_DESTROY handlers may have destroyed this window too, which would leave the
    // old pointer dangling. The same applies after the window's own WM_DESTROY below.
    e = entry(window);
    if (!e) return;
    const bool top = isTopLevelClass(e->cls);
    sendMessage(window, WM_DESTROY);
    e = entry(window);
    if (!e) return;
    if (top && sys().platform) {
        // A dismissed window had its modal loop ended by dismissWindow, so it is not ended a
        // second time.
        if (!e->dismissed) sys().platform->endModalLoop(window);
        sys().platform->destroy(window);
    }
    unlinkFromParent(window, e->parent);
    sys().windows.erase(window);
}

MessageResult sendMessage(WindowHandle window, Message message, MessageParam first, MessageParam second) {
    WindowEntry* e = entry(window);
    if (!e || !e->procedure) return 0;
    // The entry is not touched after this call, so a procedure may destroy its own window. An
    // answer of 0 can also mean that there was no such window.
    return e->procedure(window, message, first, second);
}

// The window itself does not get the message. The child list is copied because handlers may add or
// remove children; a child created during the broadcast can be missed, and one destroyed meanwhile
// is skipped.
void broadcastToDescendants(WindowHandle window, Message message, MessageParam first, MessageParam second) {
    WindowEntry* e = entry(window);
    if (!e) return;
    const std::vector<WindowHandle> children = e->children;
    for (WindowHandle c : children) {
        if (!entry(c)) continue;
        sendMessage(c, message, first, second);
        broadcastToDescendants(c, message, first, second);
    }
}

// The new procedure must keep the returned one and call it for what it does not handle; nothing
// here chains them. A window given a null procedure answers 0 to all messages.
WindowProcedure subclassWindow(WindowHandle window, WindowProcedure procedure) {
    WindowEntry* e = entry(window);
    if (!e) return nullptr;
    WindowProcedure previous = e->procedure;
    e->procedure = procedure;
    return previous;
}

bool windowExists(WindowHandle window) { return window != 0 && entry(window) != nullptr; }

WindowClass windowClass(WindowHandle window) {
    WindowEntry* e = entry(window);
    // An unknown handle looks like the object window here; use windowExists to tell them apart.
    return e ? e->cls : WindowClass::Object;
}

int windowId(WindowHandle window) {
    WindowEntry* e = entry(window);
    return e ? e->id : 0;
}

void setWindowId(WindowHandle window, int id) {
    // Keeps the low 16 bits, since WM_CONTROL packs the id together with a notification code: -1
    // is stored as 65535.
    if (WindowEntry* e = entry(window)) e->id = id & 0xFFFF;
}

WindowHandle windowParent(WindowHandle window) {
    WindowEntry* e = entry(window);
    return e ? e->parent : 0;
}

WindowHandle windowOwner(WindowHandle window) {
    WindowEntry* e = entry(window);
    return e ? e->owner : 0;
}

void setWindowOwner(WindowHandle window, WindowHandle owner) {
    // Redirects a control's later notifications, because the report functions look up the owner
    // when the event happens. The new owner is not checked.
    if (WindowEntry* e = entry(window)) e->owner = owner;
}

void setWindowParent(WindowHandle window, WindowHandle parent) {
    WindowEntry* e = entry(window);
    // Refuses a move that would make a loop in the tree, which would keep topLevelOf and
    // isDescendantOf from ending. The window itself needs its own test because isDescendantOf does
    // not count a window as its own descendant.
    if (!e || !windowExists(parent) || parent == window || isDescendantOf(parent, window)) return;
    unlinkFromParent(window, e->parent);
    e->parent = parent;
    if (parent != desktopHandle) entry(parent)->children.push_back(window);
    // The owner is left alone, so a moved control goes on notifying the window it notified before.
    // Only controls are moved natively.
    if (sys().platform && e->cls == WindowClass::Control) sys().platform->reparent(window, parent);
}

// Returns the live list, not a copy. Creating, moving or destroying children changes it, so copy
// it before sending messages from a loop over it.
const std::vector<WindowHandle>& windowChildren(WindowHandle window) {
    WindowEntry* e = entry(window);
    return e ? e->children : sys().noChildren;
}

WindowHandle childWithId(WindowHandle parent, int id) {
    // Looks at direct children only and, when ids repeat, finds the one that was added first.
    for (WindowHandle c : windowChildren(parent))
        if (windowId(c) == id) return c;
    return 0;
}

WindowHandle topLevelOf(WindowHandle window) {
    // Climbs from the window itself, so a frame answers its own handle and a control goes by way
    // of client to frame. From the desktop the next handle is 0, which has no entry, and the loop
    // ends.
    while (WindowEntry* e = entry(window)) {
        if (isTopLevelClass(e->cls)) return window;
        window = e->parent;
    }
    return 0;
}

WindowHandle frameClient(WindowHandle frame) {
    WindowEntry* e = entry(frame);
    return e ? e->client : 0;
}

WindowHandle frameMenuBar(WindowHandle frame) {
    WindowEntry* e = entry(frame);
    return e ? e->menuBar : 0;
}

ModuleHandle windowModule(WindowHandle window) {
    WindowEntry* e = entry(window);
    return e ? e->module : 0;
}

int windowTemplateId(WindowHandle window) {
    WindowEntry* e = entry(window);
    return e ? e->templateId : 0;
}

ControlKind controlKind(WindowHandle control) {
    WindowEntry* e = entry(control);
    return e ? e->kind : ControlKind::StaticText;
}

std::uint32_t controlStyle(WindowHandle control) {
    WindowEntry* e = entry(control);
    return e ? e->style : 0;
}

bool isDescendantOf(WindowHandle window, WindowHandle ancestor) {
    for (WindowHandle p = windowParent(window); p; p = windowParent(p))
        if (p == ancestor) return true;
    return false;
}

void setWindowUserPointer(WindowHandle window, void* pointer) {
    if (WindowEntry* e = entry(window)) e->userPointer = pointer;
}

void* windowUserPointer(WindowHandle window) {
    WindowEntry* e = entry(window);
    return e ? e->userPointer : nullptr;
}

void dismissWindow(WindowHandle topLevel, int result) {
    WindowEntry* e = entry(topLevel);
    if (!e) return;
    // The flag and the result are stored before endModalLoop, so code that resumes when the loop
    // ends can read them.
    e->dismissed = true;
    e->result = result;
    if (sys().platform) {
        sys().platform->setVisible(topLevel, false);
        sys().platform->endModalLoop(topLevel);
    }
}

void clearDismissed(WindowHandle topLevel) {
    // Resets the flag alone; the old result stays until the next dismissWindow.
    if (WindowEntry* e = entry(topLevel)) e->dismissed = false;
}

bool isDismissed(WindowHandle topLevel) {
    WindowEntry* e = entry(topLevel);
    return e && e->dismissed;
}

int dismissResult(WindowHandle topLevel) {
    WindowEntry* e = entry(topLevel);
    return e ? e->result : 0;
}

// --- The system's default procedures ---------------------------------------------------

MessageResult systemWindowProcedure(WindowHandle window, Message message, MessageParam, MessageParam) {
    switch (message) {
    case WM_CLOSE: {
        // A secondary frame's close box ends that window; the main window's ends the program
        // because its modal loop is the program's.
        const WindowHandle top = topLevelOf(window);
        // The desktop and object windows use this procedure too; they have no top-level window, so
        // closing them does nothing.
        if (top) dismissWindow(top, 0);
        return 0;
    }
    case WM_GUIDATAINDEX: return -1;
    default: return 0;
    }
}

MessageResult systemDialogProcedure(WindowHandle window, Message message, MessageParam first, MessageParam second) {
    switch (message) {
    // Sent through sendMessage, so the dialog's current procedure sees the cancel command. The
    // default answer to WM_COMMAND here is 0 with no action, so the dialog stays open unless its
    // own procedure closes it.
    case WM_CLOSE: sendMessage(window, WM_COMMAND, DID_CANCEL, packParam(CMDSRC_OTHER, 0)); return 0;
    case WM_CHAR: {
        // Matches the packing in reportKeyHandled: flags in the low word of the first parameter,
        // virtual key in the high word of the second.
        const int flags = lowWord(first);
        const int key = highWord(second);
        const bool keyUp = flags & KC_KEYUP;
        if ((flags & KC_VIRTUALKEY) && key == VK_ESC) {
            // Both press and release count as handled, but only the press sends the command, so
            // one keystroke cancels once.
            if (!keyUp) sendMessage(window, WM_COMMAND, DID_CANCEL, packParam(CMDSRC_OTHER, 0));
            return 1;
        }
        if ((flags & KC_VIRTUALKEY) && (key == VK_ENTER || key == VK_NEWLINE)) {
            Platform* p = currentPlatform();
            if (keyUp || !p) return 1;
            for (WindowHandle c : windowChildren(window))
                if (controlKind(c) == ControlKind::PushButton && windowClass(c) == WindowClass::Control &&
                    p->isDefaultButton(c) && p->isEnabled(c)) {
                    p->click(c);
                    // Returns at once, because the click may have destroyed the dialog and with it
                    // the list being walked.
                    return 1;
                }
            // With no enabled default button among the direct children, Enter is reported as not
            // handled.
            return 0;
        }
        // Mnemonics and the arrows within a group, as in client windows.
        return handleClientKey(window, first, second) ? 1 : 0;
    }
    case WM_INITDLG: return 0;
    case WM_GUIDATAINDEX: return -1;
    default: return 0;
    }
}

MessageResult systemFrameProcedure(WindowHandle window, Message message, MessageParam first, MessageParam second) {
    const WindowHandle client = frameClient(window);
    switch (message) {
    case WM_CLOSE:
    case WM_COMMAND:
    case WM_CHAR:
    case WM_HELP:
    case WM_GUIGETWINDOW:
    case WM_GUIQUERYQUIT:
    // The client's answer becomes the frame's. For WM_CLOSE, a client that passes it on to
    // systemWindowProcedure gets this frame dismissed.
    case WM_GUIQUERYHELPLIBRARY: return client ? sendMessage(client, message, first, second) : 0;
    case WM_WINDOWPOSCHANGED:
    case WM_ACTIVATE:
        // The client is told, but its answer is dropped and the frame answers 0.
        if (client) sendMessage(client, message, first, second);
        return 0;
    case WM_GUIGETPROPERTY:
    case WM_GUISETPROPERTY: {
        // The frame answers the window properties itself (position, size, title, ...).
        MessageResult result = 0;
        genericProperty(window, message, first, second, result);
        return result;
    }
    case WM_GUIDATAINDEX: return -1;
    default: return 0;
    }
}

MessageResult systemControlProcedure(WindowHandle window, Message message, MessageParam first, MessageParam) {
    switch (message) {
    case WM_MATCHMNEMONIC: {
        // Buttons and statics have mnemonics; a "~" typed into a field is no mnemonic.
        const ControlClass cls = controlClassOf(controlKind(window));
        Platform* p = currentPlatform();
        if (!p || (cls != ControlClass::Button && cls != ControlClass::Static)) return 0;
        const char m = mnemonicOf(p->text(window).view());
        // The mask keeps the argument within the range std::tolower accepts; a typed 'A' is
        // compared as 'a'. The test for 0 stops a label without a mnemonic from matching character
        // 0.
        return m != 0 && m == std::tolower(lowWord(first) & 0xFF);
    }
    default: return 0;
    }
}

MessageResult systemMenuProcedure(WindowHandle, Message message, MessageParam, MessageParam) {
    return message == WM_GUIDATAINDEX ? -1 : 0;
}

// --- Events from the platform -------------------------------------------------------------

void reportButtonClicked(WindowHandle button) {
    const ControlKind kind = controlKind(button);
    const WindowHandle owner = windowOwner(button);
    const int id = windowId(button);
    if (kind == ControlKind::PushButton || kind == ControlKind::UserButton)
        sendMessage(owner, WM_COMMAND, id, packParam(CMDSRC_PUSHBUTTON, 0));
    else sendMessage(owner, WM_CONTROL, packParam(id, BN_CLICKED), static_cast<MessageParam>(button));
}

void reportControl(WindowHandle control, int notification) {
    if (!windowExists(control)) return;
    sendMessage(windowOwner(control), WM_CONTROL, packParam(windowId(control), notification),
                static_cast<MessageParam>(control));
}

void reportScroll(WindowHandle bar, int command) {
    if (!windowExists(bar) || !sys().platform) return;
    // The position is asked from the platform at this moment and travels with the command, so the
    // handler need not query it.
    const int position = sys().platform->scroll(bar).position;
    const Message m = controlKind(bar) == ControlKind::HorzScrollBar ? WM_HSCROLL : WM_VSCROLL;
    sendMessage(windowOwner(bar), m, windowId(bar), packParam(position, command));
}

void reportCommand(WindowHandle topLevel, int command, int source) {
    sendMessage(topLevel, WM_COMMAND, command, packParam(source, 0));
}

void reportClose(WindowHandle topLevel) { sendMessage(topLevel, WM_CLOSE); }

bool reportKeyHandled(WindowHandle window, int flags, int character, int virtualKey) {
    // Any nonzero answer counts as handled; an unknown window answers 0 and so leaves the key
    // unhandled.
    return sendMessage(window, WM_CHAR, packParam(flags, 0), packParam(character, virtualKey)) != 0;
}

void reportPositionChanged(WindowHandle window, int swpFlags) { sendMessage(window, WM_WINDOWPOSCHANGED, 0, swpFlags); }

void reportActivation(WindowHandle topLevel, bool active) { sendMessage(topLevel, WM_ACTIVATE, active ? 1 : 0); }

void reportPaint(WindowHandle window) { sendMessage(window, WM_PAINT); }

void reportMouse(WindowHandle window, Message message, int x, int y) { sendMessage(window, message, packParam(x, y)); }

void resetWindowSystem() {
    WindowSystem& s = sys();
    std::vector<WindowHandle> tops;
    // Handles are collected first because destroyWindowTree erases from the map, which would
    // invalidate this iteration.
    for (auto& [h, e] : s.windows)
        if (isTopLevelClass(e->cls)) tops.push_back(h);
    // Runs while classes, modules and the platform are still in place, so WM_DESTROY handlers can
    // use them.
    for (WindowHandle h : tops) destroyWindowTree(h);
    Platform* platform = s.platform;
    // Removes what hung under no top-level window, and the two built-in windows, which addBuiltIns
    // puts back below. The control class procedures are kept.
    s.windows.clear();
    s.classes.clear();
    s.modules.clear();
    s.programResources = nullptr;
    s.lastError = 0;
    s.addBuiltIns();
    s.platform = platform;
}

}  // namespace velmaroon
