#pragma once
// Window descriptors and the operations on them: every window of the program is
// prepared, loaded from its template, run modally, closed and destroyed through its
// descriptor, and its controls are reached with findChild and the numbered
// properties. Also the application record, the default processing that the
// program's window procedures fall back on, the event guard and the keyboard
// handling of client windows.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "runtime/messages.h"
#include "runtime/platform_interface.h"
#include "runtime/properties.h"
#include "base/strings.h"
#include "runtime/templates.h"

namespace velmaroon {

struct WindowHandlers;

// What a window is and where it lives. A top-level window's descriptor belongs to
// the object that shows the window (a dialog object, the main window); `window` is 0
// whenever the window does not exist.
struct WindowDescriptor {
    char kind[21] = {};       // "Frame", "Dialog", "Push Button", "Menu Bar", "Desktop", ...
    std::uint32_t id = 0;     // template id, control id or menu item id (low 16 bits)
    WindowHandle window = 0;  // 0 while not created
    WindowHandle client = 0;  // the window whose children are the controls
    WindowHandle parent = 0;  // where it is loaded (the desktop for top-level windows)
    WindowProcedure procedure = nullptr;
    // The handlers of the object the window belongs to, given to prepareWindow: the
    // runtime's procedure (boundWindowProcedure) hands them every message.
    const WindowHandlers* handlers = nullptr;
    ModuleHandle module = 0;  // 0 = the program's own resources

    std::string_view kindName() const;
    void setKind(std::string_view kind);
};

// The record attached to every window the runtime loads, freed when it is destroyed.
struct WindowRecord {
    WindowProcedure replaced = nullptr;  // the procedure the runtime's frame procedure stands in front of
    int id = 0;
    PointerRef pointer;                        // property 14
    WindowHandle savedFocus = 0;               // taken by runModal
    const WindowHandlers* handlers = nullptr;  // the descriptor's, while the window lives
};
WindowRecord* windowRecord(WindowHandle window);  // nullptr for windows without one

// The application record.
struct Application {
    int processId = 0;
    WindowHandle mainWindow = 0;  // the first frame loaded with the desktop as owner
    WindowHandle startFocus = 0;  // the focus window when the program started
    String title;
    String helpLibrary;  // in use
    String helpLibraryRequested;
    String helpLibraryDefault;  // the program's own, from setNames
    ModuleHandle helpModule = 0;
    String messageFile;
    std::vector<String> arguments;
    int exitCode = 0;
    int eventDepth = 0;              // the event guard's nesting depth
    bool reportingOverflow = false;  // the event guard's box is up
    bool helpInstance = false;       // help was created
    WindowHandle helpActiveWindow = 0;
    bool started = false;
};
Application& application();

// The built-in descriptors.
const WindowDescriptor& desktopDescriptor();
const WindowDescriptor& objectDescriptor();
const WindowDescriptor& foreignDescriptor();  // windows of other processes: all empty

// Descriptor operations.
void prepareWindow(WindowDescriptor& d, int templateId, std::string_view kind, WindowProcedure procedure,
                   ModuleHandle module = 0);
// The same for a window whose messages go to handlers bound to an object (their
// lambdas capture it): the descriptor's procedure becomes boundWindowProcedure.
// The handlers must live as long as the window.
void prepareWindow(WindowDescriptor& d, int templateId, std::string_view kind, const WindowHandlers& handlers,
                   ModuleHandle module = 0);
bool loadWindow(WindowDescriptor& d, const WindowDescriptor& owner);
int runModal(WindowDescriptor& d);  // the value given to closeWindow; 0 on failure
// The result of a dialog left with Escape or its close box: the user cancelled it.
inline constexpr int cancelledResult = -1;
void closeWindow(const WindowDescriptor& d, int result);
void destroyWindow(WindowDescriptor& d);
void focusWindow(const WindowDescriptor& d);
void invalidateWindow(const WindowDescriptor& d);  // the client is painted again (WM_PAINT) soon
// A control (by id of the parent's client), the menu bar (kind "Menu Bar") or a menu
// item or submenu (kind "Menu Item", "Sub Menu": the parent is the menu bar; a frame's
// descriptor stands for its menu bar there).
WindowDescriptor findChild(const WindowDescriptor& parent, int id, std::string_view kind);
WindowDescriptor describeWindow(WindowHandle window);

// Properties, sent as WM_GUIGETPROPERTY / WM_GUISETPROPERTY to the descriptor's window.
long getProperty(const WindowDescriptor& d, int property);
String getTextProperty(const WindowDescriptor& d, int property = property::text);  // absent on failure
WindowDescriptor getWindowProperty(const WindowDescriptor& d, int property);       // parent, owner
PointerRef getPointerProperty(const WindowDescriptor& d);
void setProperty(const WindowDescriptor& d, int property, long value);
void setTextProperty(const WindowDescriptor& d, const String& text, int property = property::text);  // absent: empty
void setWindowProperty(const WindowDescriptor& d, int property, const WindowDescriptor& target);     // parent, owner
void setPointerProperty(const WindowDescriptor& d, const PointerRef& pointer);

// The standard file-open dialog, centred: the full path of the chosen file, or absent
// when the user cancels.
String fileOpenDialog(std::string_view title, const String& initialName);
// The standard file-save dialog: the path to write, or absent when the user cancels.
String fileSaveDialog(std::string_view title, const String& initialName);

// The application.
void startApplication(Platform& platform);
void setNames(std::string_view moduleBaseName, std::string_view title);
void setArguments(const std::vector<String>& arguments);
void quitApplication(int exitCode);
int endApplication();  // answers the stored exit code
// Runs from the event queue after quitApplication or the system's quit: asks the main
// window (WM_GUIQUERYQUIT) and ends the loops when it agrees.
void handleQuitMessage(bool fromProgram);

// Default processing for the program's window procedures.
MessageResult defaultProcessing(WindowHandle window, Message message, MessageParam first, MessageParam second);

// The event guard around control events: false when the event is refused (runtime
// error 5 has then been shown and the depth is as before the event).
bool enterEventGuard(MessageParam controlParameter);
void leaveEventGuard();

// The keyboard handling of client windows (no dialogs): mnemonics, Tab and Back-Tab,
// arrows within a group, Enter on the default button. True when the key was handled.
bool handleClientKey(WindowHandle client, MessageParam first, MessageParam second);

// The fixed window-procedure pattern, filled in with handlers bound to the object
// that owns the window and its working values:
//
//   class HarmonicDialog {
//   public:
//       int run(const WindowDescriptor& owner) {
//           prepareWindow(descriptor, harmonic::templateId, "Dialog", handlers);
//           ...loadWindow(descriptor, owner), runModal(descriptor), destroyWindow(descriptor)...
//       }
//   private:
//       int harmonic = 1;  // the working value
//       WindowDescriptor descriptor;
//       const WindowHandlers handlers = WindowHandlers(&descriptor)
//           .onLoaded([this] { ... })
//           .onCommand([this](int id) { if (id == 3023) closeWindow(descriptor, harmonic); });
//   };
struct WindowHandlers {
    using Other = std::function<MessageResult(Message, MessageParam, MessageParam, bool& handled)>;

    explicit WindowHandlers(WindowDescriptor* d = nullptr) : descriptor(d) {}
    // clang-format off
    WindowHandlers& onLoaded(std::function<void()> f) { loaded = std::move(f); return *this; }
    WindowHandlers& onCommand(std::function<void(int)> f) { command = std::move(f); return *this; }
    WindowHandlers& onControl(std::function<void(int, int)> f) { control = std::move(f); return *this; }
    WindowHandlers& onScroll(std::function<void(int, int)> f) { scroll = std::move(f); return *this; }
    WindowHandlers& onPaint(std::function<void()> f) { paint = std::move(f); return *this; }
    WindowHandlers& onResized(std::function<void()> f) { resized = std::move(f); return *this; }
    WindowHandlers& onOther(Other f) { other = std::move(f); return *this; }
    WindowHandlers& withClientKeys() { clientKeys = true; return *this; }
    WindowHandlers& ofObject(void* o) { object = o; return *this; }
    // clang-format on

    WindowDescriptor* descriptor = nullptr;
    std::function<void()> loaded;                           // WM_GUIWINDOWLOADED
    std::function<void(int id)> command;                    // WM_COMMAND
    std::function<void(int id, int notification)> control;  // WM_CONTROL, inside the event guard
    std::function<void(int id, int command)> scroll;        // WM_VSCROLL and WM_HSCROLL
    std::function<void()> paint;                            // WM_PAINT (before default processing)
    std::function<void()> resized;                          // WM_WINDOWPOSCHANGED with a new size
    // Anything else; set `handled` to answer the result instead of default processing.
    Other other;
    bool clientKeys = false;  // WM_CHAR goes to handleClientKey (frame clients, not dialogs)
    void* object = nullptr;   // the object the handlers are bound to, for windowObject
};
MessageResult runWindowProcedure(const WindowHandlers& handlers, WindowHandle window, Message message,
                                 MessageParam first, MessageParam second);
// The procedure of a window prepared with handlers (and of a frame client class
// whose frame was): runs the handlers of the window's top-level record, default
// processing before the window is loaded and after it is gone.
MessageResult boundWindowProcedure(WindowHandle window, Message message, MessageParam first, MessageParam second);

// Escape and the close box cancel a dialog: the program comes back to the state it
// had when the dialog opened. The runtime does not know that state; the program
// hands over how to keep it (save answers a copy, restore puts a copy back). Every
// modal window but the main window is kept this way, nested dialogs each by their
// own copy: cancelling the place dialog opened from the person dialog brings back
// what the person dialog showed when the place dialog opened.
struct ModalStateKeeper {
    std::function<std::shared_ptr<void>()> save;
    std::function<void(const std::shared_ptr<void>&)> restore;
};
void setModalStateKeeper(ModalStateKeeper keeper);
// The number of modal loops running now (the main window's included).
int modalDepth();
// The innermost window of template templateId whose modal loop runs now, as its
// object describes it (its descriptor); window 0 when none runs. For tests, which
// reach a dialog that the command they started owns.
WindowDescriptor runningWindow(int templateId);
// The object a window prepared with handlers was bound to (ofObject); nullptr for
// other windows.
void* windowObject(WindowHandle window);
// How many dialogs whose loop ran at this depth have been cancelled since the
// program started. A command run at depth d that sees the count of d + 1 change
// knows that the user cancelled one of its own dialogs (not one opened from them).
int cancelledDialogCount(int depth);

// Tells tests when a window starts its modal loop (the scripted user acts then).
using ModalObserver = std::function<void(WindowDescriptor& d)>;
void setModalObserver(ModalObserver observer);

}  // namespace velmaroon
