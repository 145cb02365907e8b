#include "runtime/window.h"

#include <algorithm>

#include "runtime/controls.h"
#include "runtime/windows.h"
#include "runtime/messages.h"
#include "runtime/platform_interface.h"
#include "runtime/templates.h"

// The keyboard of a frame client: mnemonics, Tab and Back-Tab through the tab stops,
// the arrows within a group of controls, Enter for the default button.

namespace velmaroon {

namespace {

bool isTabStopCandidate(Platform& p, WindowHandle c) {
    return windowClass(c) == WindowClass::Control && (controlStyle(c) & style::tabStop) && p.isEnabled(c) &&
           p.isVisible(c);
}

void moveFocusTo(Platform& p, WindowHandle c) {
    p.setFocus(c);
    if (isRadioKind(controlKind(c))) p.click(c);
}

}  // namespace

bool handleClientKey(WindowHandle client, MessageParam flagsParam, MessageParam second) {
    Platform* platform = currentPlatform();
    if (!platform) return false;
    Platform& p = *platform;
    const int flags = lowWord(flagsParam);
    const int character = lowWord(second);
    const int key = highWord(second);
    const bool keyUp = flags & KC_KEYUP;
    const std::vector<WindowHandle> children = windowChildren(client);

    if ((flags & KC_CHAR) && !keyUp && character > ' ') {
        for (WindowHandle c : children) {
            if (!p.isEnabled(c) || !p.isVisible(c)) continue;
            if (sendMessage(c, WM_MATCHMNEMONIC, character)) {
                if (controlClassOf(controlKind(c)) == ControlClass::Static) {
                    // A label's mnemonic leads to the control after it.
                    const auto at = std::find(children.begin(), children.end(), c);
                    for (auto next = at + 1; next != children.end(); ++next)
                        if (controlClassOf(controlKind(*next)) != ControlClass::Static && p.isEnabled(*next) &&
                            p.isVisible(*next)) {
                            p.setFocus(*next);
                            break;
                        }
                    return true;
                }
                p.setFocus(c);
                if (isButtonKind(controlKind(c))) p.click(c);
                return true;
            }
        }
    }
    if (!(flags & KC_VIRTUALKEY)) return false;

    const WindowHandle focus = p.focus();
    const auto at = std::find(children.begin(), children.end(), focus);
    const int current = at == children.end() ? -1 : static_cast<int>(at - children.begin());
    const int n = static_cast<int>(children.size());

    switch (key) {
    case VK_TAB:
    case VK_BACKTAB: {
        if (keyUp || n == 0) return true;
        const bool forward = key == VK_TAB && !(flags & KC_SHIFT);
        for (int step = 1; step <= n; ++step) {
            const int start = current < 0 ? (forward ? -1 : n) : current;
            const int i = ((start + (forward ? step : -step)) % n + n) % n;
            if (isTabStopCandidate(p, children[i])) {
                moveFocusTo(p, children[i]);
                break;
            }
        }
        return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        if (keyUp || current < 0) return true;
        // The group of the focus control: from the last group start at or before it to
        // the next group start.
        int first = current;
        while (first > 0 && !(controlStyle(children[first]) & style::group)) --first;
        int last = current + 1;
        while (last < n && !(controlStyle(children[last]) & style::group)) ++last;
        const int size = last - first;
        const bool forward = key == VK_RIGHT || key == VK_DOWN;
        for (int step = 1; step < size; ++step) {
            const int offset = ((current - first) + (forward ? step : -step)) % size;
            const WindowHandle c = children[first + (offset + size) % size];
            if (windowClass(c) == WindowClass::Control && p.isEnabled(c) && p.isVisible(c) &&
                !(controlClassOf(controlKind(c)) == ControlClass::Static)) {
                moveFocusTo(p, c);
                break;
            }
        }
        return true;
    }
    case VK_ENTER:
    case VK_NEWLINE:
        if (!keyUp)
            for (WindowHandle c : children)
                if (controlKind(c) == ControlKind::PushButton && windowClass(c) == WindowClass::Control &&
                    p.isDefaultButton(c) && p.isEnabled(c)) {
                    p.click(c);
                    break;
                }
        return true;
    default: return false;
    }
}

}  // namespace velmaroon
