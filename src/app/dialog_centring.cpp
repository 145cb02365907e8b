#include "app/dialog_centring.h"

#include <algorithm>

#include "runtime/windows.h"

namespace velmaroon {

WindowDescriptor mainWindowDescriptor() {
    const WindowHandle main = application().mainWindow;
    if (main == 0 || !windowExists(main)) return desktopDescriptor();
    return describeWindow(main);
}

void centreOverMainWindow(const WindowDescriptor& window) {
    long mainX = 0, mainY = 0, mainWidth = 0, mainHeight = 0;
    const WindowDescriptor main = mainWindowDescriptor();
    if (main.window == desktopHandle || main.window == 0) {
        Platform* platform = currentPlatform();
        if (!platform) return;
        const Rect desk = platform->desktopRect();
        mainX = desk.x;
        mainY = desk.y;
        mainWidth = desk.width;
        mainHeight = desk.height;
    } else {
        mainX = getProperty(main, property::x);
        mainY = getProperty(main, property::y);
        mainWidth = getProperty(main, property::width);
        mainHeight = getProperty(main, property::height);
    }
    const long width = getProperty(window, property::width);
    const long height = getProperty(window, property::height);
    setProperty(window, property::x, std::max(0L, mainX + mainWidth / 2 - width / 2));
    setProperty(window, property::y, std::max(0L, mainY + mainHeight / 2 - height / 2));
}

void centreOnMainWindow(const WindowDescriptor& dialog) { centreOverMainWindow(dialog); }

}  // namespace velmaroon
