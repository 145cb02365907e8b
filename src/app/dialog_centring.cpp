#include "app/dialog_centring.h"

#include <algorithm>

#include "runtime/windows.h"
#include "runtime/messages.h"
#include "runtime/platform_interface.h"

namespace velmaroon {

WindowDescriptor mainWindowDescriptor() {
    const WindowHandle main = application().mainWindow;
    if (main == 0 || !windowExists(main)) return desktopDescriptor();
    return describeWindow(main);
}

void centreOverMainWindow(const WindowDescriptor& window) {
    Platform* platform = currentPlatform();
    if (!platform) return;
    // The frame's outer rectangle, read from the window system itself: a frame hands
    // the property messages to its client, which may answer for its own area.
    const WindowDescriptor main = mainWindowDescriptor();
    const Rect around =
        main.window == desktopHandle || main.window == 0 ? platform->desktopRect() : platform->rect(main.window);
    const long width = getProperty(window, property::width);
    const long height = getProperty(window, property::height);
    setProperty(window, property::x, std::max(0L, around.x + around.width / 2 - width / 2));
    setProperty(window, property::y, std::max(0L, around.y + around.height / 2 - height / 2));
}

}  // namespace velmaroon
