#include "app/dialog_centring.h"

#include <algorithm>

#include "runtime/windows.h"

namespace velmaroon {

WindowDescriptor mainWindowDescriptor() {
    const WindowHandle main = application().mainWindow;
    if (main && windowExists(main)) return describeWindow(main);
    return desktopDescriptor();
}

void centreOnMainWindow(const WindowDescriptor& dialog) {
    const WindowDescriptor main = mainWindowDescriptor();
    long mainX = 0, mainY = 0, mainWidth = 0, mainHeight = 0;
    if (main.window == desktopHandle) {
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
    const long width = getProperty(dialog, property::width);
    const long height = getProperty(dialog, property::height);
    setProperty(dialog, property::x, std::max(0L, mainX + mainWidth / 2 - width / 2));
    setProperty(dialog, property::y, std::max(0L, mainY + mainHeight / 2 - height / 2));
}

}  // namespace velmaroon
