#include "runtime/window.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "runtime/controls.h"
#include "runtime/help.h"
#include "runtime/runtime_error.h"
#include "runtime/windows.h"

namespace velmaroon {

namespace {

// The runtime's one record: the application, the built-in descriptors, the modal
// loops running now and what the program handed over for them. It lives as long
// as the process, as the application of the toolkit below it does; a fresh window
// system (resetWindowSystem) renews the built-in descriptors only.
struct RuntimeState {
    Application application;
    WindowDescriptor desktop, object, foreign;
    ModalObserver modalObserver;
    ModalStateKeeper stateKeeper;              // the program hands it over (its main window)
    int runningLoops = 0;                      // modal loops running now
    std::vector<WindowHandle> runningWindows;  // the windows whose loops run, innermost last
    std::vector<int> cancelledByDepth;
};

RuntimeState& state() {
    static RuntimeState s;
    return s;
}
ModalStateKeeper& stateKeeper() { return state().stateKeeper; }

bool isDialogWindow(WindowHandle window) { return windowClass(window) == WindowClass::Dialog; }

void buildBuiltInDescriptors() {
    RuntimeState& s = state();
    s.desktop = WindowDescriptor{};
    s.desktop.setKind("Desktop");
    s.desktop.window = s.desktop.client = desktopHandle;
    s.object = WindowDescriptor{};
    s.object.setKind("Object");
    s.object.window = s.object.client = objectHandle;
    s.foreign = WindowDescriptor{};
}

bool windowMissing(const WindowDescriptor& d) {
    if (windowExists(d.window)) return false;
    runtimeError(errorWindowNotCreated, 0);
    return true;
}

// Installed on every window the runtime loads: keeps the help instance told which
// window is active, and frees the window record when the window goes.
MessageResult runtimeFrameProcedure(WindowHandle window, Message message, MessageParam first, MessageParam second) {
    WindowRecord* record = windowRecord(window);
    WindowProcedure replaced = record ? record->replaced : nullptr;
    switch (message) {
    case WM_ACTIVATE:
        if (first) helpWindowActivated(window);
        else helpWindowDeactivated(window);
        break;
    case WM_INITMENU: helpWindowActivated(window); break;
    case WM_GUIDATAINDEX: return -1;
    case WM_DESTROY: {
        const MessageResult r = replaced ? replaced(window, message, first, second) : 0;
        setWindowUserPointer(window, nullptr);
        delete record;
        return r;
    }
    default: break;
    }
    return replaced ? replaced(window, message, first, second) : 0;
}

MessageResult systemDefaultFor(WindowHandle window, Message message, MessageParam first, MessageParam second) {
    switch (windowClass(window)) {
    case WindowClass::Dialog: return systemDialogProcedure(window, message, first, second);
    case WindowClass::Frame: return systemFrameProcedure(window, message, first, second);
    case WindowClass::Control: return systemControlProcedure(window, message, first, second);
    case WindowClass::MenuBar: return systemMenuProcedure(window, message, first, second);
    default: return systemWindowProcedure(window, message, first, second);
    }
}

}  // namespace

std::string_view WindowDescriptor::kindName() const { return std::string_view(kind, strnlen(kind, sizeof kind)); }

void WindowDescriptor::setKind(std::string_view k) {
    std::memset(kind, 0, sizeof kind);
    std::memcpy(kind, k.data(), std::min(k.size(), sizeof kind - 1));
}

WindowRecord* windowRecord(WindowHandle window) { return static_cast<WindowRecord*>(windowUserPointer(window)); }

Application& application() { return state().application; }

const WindowDescriptor& desktopDescriptor() {
    if (state().desktop.window == 0) buildBuiltInDescriptors();
    return state().desktop;
}
const WindowDescriptor& objectDescriptor() {
    if (state().object.window == 0) buildBuiltInDescriptors();
    return state().object;
}
const WindowDescriptor& foreignDescriptor() { return state().foreign; }

void prepareWindow(WindowDescriptor& d, int templateId, std::string_view kind, WindowProcedure procedure,
                   ModuleHandle module) {
    d.setKind(kind);
    d.id = static_cast<std::uint32_t>(templateId);
    d.procedure = procedure;
    d.handlers = nullptr;
    d.module = module;
    d.parent = desktopHandle;
    d.window = 0;
    d.client = 0;
}

void prepareWindow(WindowDescriptor& d, int templateId, std::string_view kind, const WindowHandlers& handlers,
                   ModuleHandle module) {
    prepareWindow(d, templateId, kind, boundWindowProcedure, module);
    d.handlers = &handlers;
}

bool loadWindow(WindowDescriptor& d, const WindowDescriptor& owner) {
    const ModuleResources* resources = moduleResources(d.module);
    const WindowTemplate* t = resources ? findWindowTemplate(*resources, static_cast<int>(d.id)) : nullptr;
    if (!t) {
        runtimeError(errorWindowLoad, errorTemplateNotFound);
        return false;
    }
    WindowHandle ownerWindow = owner.client ? owner.client : owner.window;
    if (!windowExists(ownerWindow)) ownerWindow = desktopHandle;
    const WindowHandle window = createTopLevelWindow(*t, ownerWindow, d.procedure, d.module, &d);
    if (!window) {
        runtimeError(errorWindowLoad, lastWindowError());
        return false;
    }

    auto* record = new (std::nothrow) WindowRecord{};
    if (!record) {
        destroyWindowTree(window);
        runtimeError(errorWindowLoad, 0);
        return false;
    }
    record->id = t->id;
    record->handlers = d.handlers;
    record->replaced = subclassWindow(window, runtimeFrameProcedure);
    setWindowUserPointer(window, record);
    d.window = window;

    const WindowHandle client = t->kind == TemplateKind::Frame ? frameClient(window) : window;
    d.client = client;
    if (t->kind == TemplateKind::Frame)
        for (WindowHandle c : windowChildren(client)) setWindowOwner(c, client);

    Platform& p = *currentPlatform();
    if (t->kind == TemplateKind::Frame) {
        if (const MenuTemplate* m = findMenuTemplate(*resources, t->id)) {
            if (WindowHandle bar = attachMenuBar(window, *m)) {
                subclassWindow(bar, menuProcedure);
                sendMessage(bar, WM_CREATE);
            }
        }
    }
    if (const AcceleratorTable* a = findAcceleratorTable(*resources, t->id)) p.setAccelerators(window, *a);
    if (const PictureResource* icon = findPicture(*resources, t->id, PictureType::Icon)) p.setIcon(window, *icon);
    p.updateFrameLayout(window);

    record->savedFocus = client;
    for (WindowHandle c : windowChildren(client))
        if (controlStyle(c) & style::tabStop) {
            record->savedFocus = c;
            break;
        }

    if (t->kind == TemplateKind::Frame && ownerWindow == desktopHandle && !windowExists(application().mainWindow))
        application().mainWindow = window;

    sendMessage(client, WM_GUIWINDOWLOADED);
    return true;
}

int runModal(WindowDescriptor& d) {
    if (windowMissing(d)) return 0;
    const WindowHandle window = d.window;
    Platform& p = *currentPlatform();
    clearDismissed(window);
    p.setVisible(window, true);
    WindowHandle focus = 0;
    if (WindowRecord* r = windowRecord(window)) {
        focus = r->savedFocus;
        r->savedFocus = 0;
    }
    p.activate(window);
    if (windowExists(focus)) p.setFocus(focus);
    const bool kept = window != application().mainWindow && stateKeeper().save && stateKeeper().restore;
    const std::shared_ptr<void> before = kept ? stateKeeper().save() : nullptr;
    if (state().modalObserver) state().modalObserver(d);
    if (!windowExists(window)) return 0;
    const int depth = ++state().runningLoops;
    state().runningWindows.push_back(window);
    if (!isDismissed(window)) p.runModalLoop(window);
    --state().runningLoops;
    state().runningWindows.pop_back();
    // The window whose loop goes on is the one the user works in again: in front,
    // with the keys (a dialog opened from a dialog may be owned by the main window,
    // which would otherwise come first).
    const std::vector<WindowHandle>& running = state().runningWindows;
    if (!running.empty() && windowExists(running.back()) && running.back() != window) p.activate(running.back());
    const int result = windowExists(window) && isDismissed(window) ? dismissResult(window) : 0;
    if (result == cancelledResult && window != application().mainWindow) {
        std::vector<int>& cancelledByDepth = state().cancelledByDepth;
        if (cancelledByDepth.size() <= std::size_t(depth)) cancelledByDepth.resize(depth + 1, 0);
        ++cancelledByDepth[depth];
        if (kept) stateKeeper().restore(before);
    }
    return result;
}

void closeWindow(const WindowDescriptor& d, int result) {
    if (windowMissing(d)) return;
    const WindowHandle top = topLevelOf(d.window);
    dismissWindow(top ? top : d.window, result);
}

void destroyWindow(WindowDescriptor& d) {
    if (windowMissing(d)) return;
    if (application().mainWindow == d.window) application().mainWindow = 0;
    if (application().helpActiveWindow == d.window) application().helpActiveWindow = 0;
    destroyWindowTree(d.window);
    d.window = 0;
    d.client = 0;
}

void invalidateWindow(const WindowDescriptor& d) {
    if (windowMissing(d)) return;
    currentPlatform()->invalidate(d.client ? d.client : d.window);
}

void focusWindow(const WindowDescriptor& d) {
    if (windowMissing(d)) return;
    currentPlatform()->setFocus(d.client && windowClass(d.window) == WindowClass::Frame ? d.client : d.window);
}

WindowDescriptor findChild(const WindowDescriptor& parent, int id, std::string_view kind) {
    WindowDescriptor r;
    r.setKind(kind);
    r.id = static_cast<std::uint32_t>(id);
    r.parent = parent.window;
    r.module = parent.module;
    r.procedure = nullptr;
    if (windowMissing(parent)) return r;
    WindowHandle w = 0;
    auto frameOf = [](WindowHandle h) { return windowClass(h) == WindowClass::Client ? windowParent(h) : h; };
    if (kind == "Menu Bar") {
        w = frameMenuBar(frameOf(parent.window));
    } else if (kind == "Sub Menu" || kind == "Menu Item") {
        w = windowClass(parent.window) == WindowClass::MenuBar ? parent.window : frameMenuBar(frameOf(parent.window));
    } else {
        w = childWithId(parent.client ? parent.client : parent.window, id);
    }
    r.window = w;
    r.client = w;
    return r;
}

WindowDescriptor describeWindow(WindowHandle window) {
    if (window == desktopHandle) return desktopDescriptor();
    if (window == objectHandle) return objectDescriptor();
    if (!windowExists(window)) return foreignDescriptor();
    WindowHandle asked = window;
    if (windowClass(window) == WindowClass::Frame && frameClient(window)) asked = frameClient(window);
    WindowDescriptor r;
    sendMessage(asked, WM_GUIGETWINDOW, 0, reinterpret_cast<MessageParam>(&r));
    if (r.kindName().empty()) {
        r = WindowDescriptor{};
        r.setKind("Unknown");
        r.id = static_cast<std::uint32_t>(windowId(window));
        r.window = r.client = window;
        r.parent = windowParent(window);
    }
    return r;
}

long getProperty(const WindowDescriptor& d, int property) {
    if (windowMissing(d)) return 0;
    return static_cast<long>(sendMessage(d.window, WM_GUIGETPROPERTY, packParam(static_cast<int>(d.id), property), 0));
}

String getTextProperty(const WindowDescriptor& d, int property) {
    if (windowMissing(d)) return String();
    auto* copy = reinterpret_cast<char*>(
        sendMessage(d.window, WM_GUIGETPROPERTY, packParam(static_cast<int>(d.id), property), 0));
    if (!copy) return String();
    String text(copy);
    delete[] copy;
    return text;
}

WindowDescriptor getWindowProperty(const WindowDescriptor& d, int property) {
    WindowDescriptor r;
    if (windowMissing(d)) return r;
    sendMessage(d.window, WM_GUIGETPROPERTY, packParam(static_cast<int>(d.id), property),
                reinterpret_cast<MessageParam>(&r));
    return r;
}

PointerRef getPointerProperty(const WindowDescriptor& d) {
    if (windowMissing(d)) return nullptr;
    auto* ref = reinterpret_cast<const PointerRef*>(
        sendMessage(d.window, WM_GUIGETPROPERTY, packParam(static_cast<int>(d.id), property::pointer), 0));
    return ref ? *ref : nullptr;
}

void setProperty(const WindowDescriptor& d, int property, long value) {
    if (windowMissing(d)) return;
    sendMessage(d.window, WM_GUISETPROPERTY, packParam(static_cast<int>(d.id), property), value);
}

void setTextProperty(const WindowDescriptor& d, const String& text, int property) {
    if (windowMissing(d)) return;
    sendMessage(d.window, WM_GUISETPROPERTY, packParam(static_cast<int>(d.id), property),
                text.isAbsent() ? 0 : reinterpret_cast<MessageParam>(text.c_str()));
}

void setWindowProperty(const WindowDescriptor& d, int property, const WindowDescriptor& target) {
    if (windowMissing(d)) return;
    sendMessage(d.window, WM_GUISETPROPERTY, packParam(static_cast<int>(d.id), property),
                reinterpret_cast<MessageParam>(&target));
}

void setPointerProperty(const WindowDescriptor& d, const PointerRef& pointer) {
    if (windowMissing(d)) return;
    sendMessage(d.window, WM_GUISETPROPERTY, packParam(static_cast<int>(d.id), property::pointer),
                reinterpret_cast<MessageParam>(&pointer));
}

String fileOpenDialog(std::string_view title, const String& initialName) {
    Platform* p = currentPlatform();
    return p ? p->fileOpenDialog(title, initialName) : String();
}

String fileSaveDialog(std::string_view title, const String& initialName) {
    Platform* p = currentPlatform();
    return p ? p->fileSaveDialog(title, initialName) : String();
}

void startApplication(Platform& platform) {
    setPlatform(&platform);
    Application& a = application();
    a = Application{};
    a.processId = static_cast<int>(getpid());
    a.startFocus = platform.focus();
    a.eventDepth = 0;
    a.started = true;
    buildBuiltInDescriptors();
    registerControlClasses();
}

void setNames(std::string_view moduleBaseName, std::string_view title) {
    Application& a = application();
    a.helpLibrary = String(std::string(moduleBaseName) + ".hlp");
    a.helpLibraryRequested = a.helpLibrary;
    a.helpLibraryDefault = a.helpLibrary;
    a.helpModule = 0;
    a.messageFile = String(std::string(moduleBaseName) + ".msg");
    a.title = String(title);
    a.exitCode = 0;
}

void setArguments(const std::vector<String>& arguments) { application().arguments = arguments; }

void quitApplication(int exitCode) {
    application().exitCode = exitCode;
    if (Platform* p = currentPlatform()) p->postQuit();
}

void handleQuitMessage(bool) {
    Platform* p = currentPlatform();
    if (!p) return;
    const WindowHandle main = application().mainWindow;
    if (windowExists(main) && sendMessage(main, WM_GUIQUERYQUIT) == 0) return;  // the shutdown is refused
    p->endAllLoops();
}

int endApplication() {
    Application& a = application();
    Platform* p = currentPlatform();
    if (p && windowExists(a.startFocus)) p->setFocus(a.startFocus);
    a.started = false;
    return a.exitCode;
}

MessageResult defaultProcessing(WindowHandle window, Message message, MessageParam first, MessageParam second) {
    switch (message) {
    case WM_CREATE: return 0;
    case WM_INITDLG: return 1;  // the focus is set by runModal
    case WM_GUIQUERYQUIT: return 1;
    case WM_GUIDATAINDEX: return -1;
    case WM_GUIQUERYHELPLIBRARY: return 0;
    case WM_GUIGETWINDOW: {
        auto* out = reinterpret_cast<WindowDescriptor*>(second);
        if (out) {
            *out = WindowDescriptor{};
            out->setKind("Unknown");
            out->id = static_cast<std::uint32_t>(windowId(window));
            out->window = out->client = window;
            out->parent = windowParent(window);
        }
        return 0;
    }
    case WM_GUIGETPROPERTY:
    case WM_GUISETPROPERTY: {
        MessageResult result = 0;
        if (genericProperty(window, message, first, second, result)) return result;
        break;
    }
    default: break;
    }
    return systemDefaultFor(window, message, first, second);
}

bool enterEventGuard(MessageParam controlParameter) {
    Application& a = application();
    const int before = a.eventDepth;
    a.eventDepth = before + 1;
    if (a.eventDepth > 5) {
        a.eventDepth = before;
        // Events that arrive while the box is up (the focus moving to it and back) are
        // refused with it: one box for one overflow.
        if (!a.reportingOverflow) {
            a.reportingOverflow = true;
            runtimeError(errorRecursiveEvent, static_cast<unsigned long>(controlParameter) & 0xFFFFFFFFul);
            a.reportingOverflow = false;
        }
        return false;
    }
    return true;
}

void leaveEventGuard() {
    Application& a = application();
    if (a.eventDepth > 0) --a.eventDepth;
}

MessageResult runWindowProcedure(const WindowHandlers& h, WindowHandle window, Message message, MessageParam first,
                                 MessageParam second) {
    if (message == WM_GUIGETWINDOW) {
        if (auto* out = reinterpret_cast<WindowDescriptor*>(second); out && h.descriptor) *out = *h.descriptor;
        return 0;
    }
    if (!h.descriptor || h.descriptor->window == 0) return defaultProcessing(window, message, first, second);
    switch (message) {
    case WM_COMMAND:
        // Escape and the close box: the dialog ends as cancelled, whatever its own
        // buttons do.
        if (lowWord(first) == DID_CANCEL && lowWord(second) != CMDSRC_PUSHBUTTON &&
            isDialogWindow(h.descriptor->window)) {
            closeWindow(*h.descriptor, cancelledResult);
            return 0;
        }
        if (h.command) h.command(lowWord(first));
        return 0;
    case WM_CONTROL:
        if (!enterEventGuard(first)) return defaultProcessing(window, message, first, second);
        if (h.control) h.control(lowWord(first), highWord(first));
        leaveEventGuard();
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
        if (h.scroll) h.scroll(lowWord(first), highWord(second));
        return defaultProcessing(window, message, first, second);
    case WM_WINDOWPOSCHANGED:
        if (second & SWP_SIZE) {
            broadcastToDescendants(window, WM_GUIPARENTRESIZED);
            if (h.resized) h.resized();
        }
        return defaultProcessing(window, message, first, second);
    case WM_GUIWINDOWLOADED:
        if (h.loaded) h.loaded();
        return 0;
    case WM_PAINT:
        if (h.paint) h.paint();
        return defaultProcessing(window, message, first, second);
    case WM_CHAR:
        if (h.clientKeys && handleClientKey(window, first, second)) return 1;
        break;
    default: break;
    }
    if (h.other) {
        bool handled = false;
        const MessageResult r = h.other(message, first, second, handled);
        if (handled) return r;
    }
    return defaultProcessing(window, message, first, second);
}

MessageResult boundWindowProcedure(WindowHandle window, Message message, MessageParam first, MessageParam second) {
    const WindowRecord* record = windowRecord(window);
    if (!record) record = windowRecord(topLevelOf(window));  // a frame's client
    if (record && record->handlers) return runWindowProcedure(*record->handlers, window, message, first, second);
    return defaultProcessing(window, message, first, second);
}

void setModalObserver(ModalObserver observer) { state().modalObserver = std::move(observer); }

void setModalStateKeeper(ModalStateKeeper keeper) { stateKeeper() = std::move(keeper); }

int modalDepth() { return state().runningLoops; }

void* windowObject(WindowHandle window) {
    const WindowRecord* r = windowRecord(window);
    return r && r->handlers ? r->handlers->object : nullptr;
}

WindowDescriptor runningWindow(int templateId) {
    const std::vector<WindowHandle>& running = state().runningWindows;
    for (auto it = running.rbegin(); it != running.rend(); ++it)
        if (const WindowRecord* r = windowRecord(*it); r && r->id == templateId) return describeWindow(*it);
    return WindowDescriptor{};
}

int cancelledDialogCount(int depth) {
    const std::vector<int>& cancelled = state().cancelledByDepth;
    return depth >= 0 && std::size_t(depth) < cancelled.size() ? cancelled[depth] : 0;
}

}  // namespace velmaroon
