#pragma once
// The window system under the runtime: every window of the program has a handle, a
// place in the tree of windows (parent, owner, children in creation order), a class,
// a window procedure chain and a user pointer. Messages are delivered synchronously
// with sendMessage. The native look lives in the platform; everything a handler can
// observe lives here.
#include <cstdint>
#include <string_view>
#include <vector>

#include "runtime/messages.h"
#include "runtime/platform_interface.h"
#include "runtime/templates.h"

namespace velmaroon {

inline constexpr WindowHandle desktopHandle = 1;  // the desktop window
inline constexpr WindowHandle objectHandle = 2;   // the object window

// The id of a frame's menu bar child, as findChild knows it.
inline constexpr int FID_MENU = 0x8005;
inline constexpr int FID_CLIENT = 0x8008;

enum class WindowClass : std::uint8_t {
    Desktop,
    Object,
    Frame,   // a frame window: title, menu bar, icon, border; its client does the work
    Client,  // a frame's client, of a class the program registered
    Dialog,
    Control,  // one of the six runtime control classes (controlKind says which)
    MenuBar,
};

// The platform the windows are shown on; none until one is set.
void setPlatform(Platform* platform);
Platform* currentPlatform();

// Window classes for frame clients ("Frame2", "map"): the procedure every client of
// that class starts with. Registering a name again replaces its procedure.
void registerWindowClass(std::string_view name, WindowProcedure procedure);
WindowProcedure windowClassProcedure(std::string_view name);  // nullptr when unknown

// Modules: resources addressed by handle; module 0 is the program's own.
void setProgramResources(const ModuleResources& resources);
ModuleHandle registerModule(const ModuleResources& resources);
const ModuleResources* moduleResources(ModuleHandle module);  // nullptr when unknown

// Creating windows. Each returns 0 on failure and then lastWindowError() says why.
WindowHandle createTopLevelWindow(const WindowTemplate& t, WindowHandle owner, WindowProcedure dialogProcedure,
                                  ModuleHandle module, void* creationParameter);
void destroyWindowTree(WindowHandle window);

inline constexpr std::uint32_t errorTemplateNotFound = 0x1103;  // lastWindowError values
inline constexpr std::uint32_t errorNoClientClass = 0x1005;
inline constexpr std::uint32_t errorCreationFailed = 0x1001;
std::uint32_t lastWindowError();

// Delivering messages.
MessageResult sendMessage(WindowHandle window, Message message, MessageParam first = 0, MessageParam second = 0);
// Sends to all descendants, parents before children.
void broadcastToDescendants(WindowHandle window, Message message, MessageParam first = 0, MessageParam second = 0);

// Replaces the window procedure, answering the one it replaced.
WindowProcedure subclassWindow(WindowHandle window, WindowProcedure procedure);

// The tree.
bool windowExists(WindowHandle window);
WindowClass windowClass(WindowHandle window);
int windowId(WindowHandle window);
void setWindowId(WindowHandle window, int id);
WindowHandle windowParent(WindowHandle window);
WindowHandle windowOwner(WindowHandle window);
void setWindowOwner(WindowHandle window, WindowHandle owner);
void setWindowParent(WindowHandle window, WindowHandle parent);  // placed on top (last child)
const std::vector<WindowHandle>& windowChildren(WindowHandle window);
WindowHandle childWithId(WindowHandle parent, int id);  // 0 when none
WindowHandle topLevelOf(WindowHandle window);           // the frame or dialog that holds it
WindowHandle frameClient(WindowHandle frame);           // 0 when none
WindowHandle frameMenuBar(WindowHandle frame);          // 0 when none
ModuleHandle windowModule(WindowHandle window);
int windowTemplateId(WindowHandle window);  // of the top-level window
ControlKind controlKind(WindowHandle control);
std::uint32_t controlStyle(WindowHandle control);
bool isDescendantOf(WindowHandle window, WindowHandle ancestor);

// The user pointer (the runtime's window record).
void setWindowUserPointer(WindowHandle window, void* pointer);
void* windowUserPointer(WindowHandle window);

// Attaching a menu bar (a window of class MenuBar child of the frame) and accelerators.
WindowHandle attachMenuBar(WindowHandle frame, const MenuTemplate& t);

// The system's default procedures, to which the runtime's procedures pass what they
// do not handle.
MessageResult systemWindowProcedure(WindowHandle window, Message message, MessageParam first, MessageParam second);
MessageResult systemDialogProcedure(WindowHandle window, Message message, MessageParam first, MessageParam second);
MessageResult systemFrameProcedure(WindowHandle window, Message message, MessageParam first, MessageParam second);
MessageResult systemControlProcedure(WindowHandle window, Message message, MessageParam first, MessageParam second);
MessageResult systemMenuProcedure(WindowHandle window, Message message, MessageParam first, MessageParam second);

// Events reported by the platform, turned into messages to the windows concerned.
// A push button's click: WM_COMMAND to its owner; other buttons: WM_CONTROL BN_CLICKED.
void reportButtonClicked(WindowHandle button);
void reportControl(WindowHandle control, int notification);          // WM_CONTROL to the owner
void reportScroll(WindowHandle bar, int command);                    // WM_VSCROLL / WM_HSCROLL to the owner
void reportCommand(WindowHandle topLevel, int command, int source);  // menu and accelerator commands
void reportClose(WindowHandle topLevel);                             // the close box
bool reportKeyHandled(WindowHandle window, int flags, int character, int virtualKey);  // WM_CHAR; true when handled
void reportPositionChanged(WindowHandle window, int swpFlags);
void reportActivation(WindowHandle topLevel, bool active);
void reportPaint(WindowHandle window);
void reportMouse(WindowHandle window, Message message, int x, int y);

// The modal state of a top-level window: closeWindow dismisses it with a result,
// which ends its modal loop.
void dismissWindow(WindowHandle topLevel, int result);
void clearDismissed(WindowHandle topLevel);
bool isDismissed(WindowHandle topLevel);
int dismissResult(WindowHandle topLevel);

// The procedures of the six runtime control classes (set when they are registered);
// controls of a class not yet registered use systemControlProcedure.
void setControlClassProcedure(ControlClass cls, WindowProcedure procedure);

// Tears every window down and forgets classes and modules (for the end of the program
// and between tests).
void resetWindowSystem();

}  // namespace velmaroon
