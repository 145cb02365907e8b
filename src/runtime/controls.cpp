#include "runtime/controls.h"

#include <cctype>
#include <cstring>
#include <map>

#include "runtime/runtime_error.h"
#include "runtime/windows.h"
#include "runtime/platform_interface.h"
#include "runtime/templates.h"

namespace velmaroon {

namespace {

// Mouse pointers of controls (the windows the runtime loaded keep theirs in their record).
std::map<WindowHandle, PointerRef>& controlPointers() {
    static std::map<WindowHandle, PointerRef> pointers;
    return pointers;
}

PointerRef* pointerSlot(WindowHandle window) {
    if (WindowRecord* r = windowRecord(window)) return &r->pointer;
    return &controlPointers()[window];
}

char* newTextCopy(const String& text) {
    const std::string_view v = text.view();
    char* copy = new char[v.size() + 1];
    std::memcpy(copy, v.data(), v.size());
    copy[v.size()] = 0;
    return copy;
}

bool listMissing(const WindowDescriptor& list) {
    if (!windowExists(list.window)) {
        runtimeError(errorWindowNotCreated, 0);
        return true;
    }
    return !isListKind(controlKind(list.window)) || windowClass(list.window) != WindowClass::Control;
}

// True when the list exists and index names one of its items.
bool itemMissing(const WindowDescriptor& list, int index) {
    return listMissing(list) || index < 0 || index >= currentPlatform()->listCount(list.window);
}

// What WM_GUIGETWINDOW answers for a control or menu: its kind, id and relations.
void describeAs(WindowDescriptor& out, WindowHandle w, std::string_view kind) {
    out = WindowDescriptor{};
    out.setKind(kind);
    out.id = static_cast<std::uint32_t>(windowId(w));
    out.window = out.client = w;
    out.parent = windowParent(w);
    out.module = windowModule(w);
}

// Ascending order with the letter case ignored, then byte order, so that equal names
// that differ only in case keep a stable order.
int compareForSort(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

// Properties 15 to 17 of one control; false when the number is not the class's.
bool classProperty(WindowHandle w, bool get, int number, MessageParam value, MessageResult& result) {
    Platform& p = *currentPlatform();
    result = 0;
    switch (controlClassOf(controlKind(w))) {
    case ControlClass::Button:
        if (number == property::checkState) {
            if (get) result = p.checkState(w);
            else p.setCheckState(w, static_cast<int>(value));
            return true;
        }
        if (number == property::defaultButton) {
            if (get) result = p.isDefaultButton(w) ? 1 : 0;
            else p.setDefaultButton(w, value != 0);
            return true;
        }
        return number == 16;
    case ControlClass::ComboBox:
    case ControlClass::ListBox:
        if (number == property::itemCount) {
            if (get) result = p.listCount(w);
            return true;
        }
        if (number == property::firstSelected) {
            if (get) result = p.listSelection(w, -1);
            return true;
        }
        if (number == property::topItem) {
            if (get) result = p.listTop(w);
            else p.setListTop(w, static_cast<int>(value));
            return true;
        }
        if (number == property::visibleItems) {
            if (get) result = p.listVisibleRows(w);
            return true;
        }
        return false;
    case ControlClass::EntryField:
        if (number == property::textLimit) {
            if (!get) p.setTextLimit(w, static_cast<int>(value));
            return true;
        }
        if (number == property::selectionStart || number == property::selectionEnd) {
            const bool start = number == property::selectionStart;
            if (get) {
                result = start ? p.selectionStart(w) : p.selectionEnd(w);
            } else {
                const int s = start ? static_cast<int>(value) : p.selectionStart(w);
                const int e = start ? p.selectionEnd(w) : static_cast<int>(value);
                p.setSelection(w, s, e);
            }
            return true;
        }
        return false;
    case ControlClass::ScrollBar:
        if (number >= 15 && number <= 17) {
            ScrollState s = p.scroll(w);
            int& field = number == property::rangeMinimum   ? s.minimum
                         : number == property::rangeMaximum ? s.maximum
                                                            : s.position;
            if (get) {
                result = field;
            } else {
                field = static_cast<int>(value);
                p.setScroll(w, s);
            }
            return true;
        }
        return false;
    case ControlClass::Static: return false;
    }
    return false;
}

MessageResult controlProcedure(WindowHandle w, Message message, MessageParam first, MessageParam second) {
    switch (message) {
    case WM_GUIDATAINDEX: return 0;  // the runtime's data follow the system class's (which keeps none here)
    case WM_GUIGETWINDOW: {
        if (auto* out = reinterpret_cast<WindowDescriptor*>(second))
            describeAs(*out, w, controlKindName(controlKind(w)));
        return 0;
    }
    case WM_GUIGETPROPERTY:
    case WM_GUISETPROPERTY: {
        MessageResult result = 0;
        const int number = highWord(first);
        if (number >= 15 && classProperty(w, message == WM_GUIGETPROPERTY, number, second, result)) return result;
        genericProperty(w, message, first, second, result);
        return result;
    }
    case WM_DESTROY: controlPointers().erase(w); return 0;
    default: return systemControlProcedure(w, message, first, second);
    }
}

}  // namespace

void registerControlClasses() {
    for (ControlClass c : {ControlClass::Button, ControlClass::ComboBox, ControlClass::EntryField,
                           ControlClass::ListBox, ControlClass::ScrollBar, ControlClass::Static})
        setControlClassProcedure(c, controlProcedure);
}

MessageResult menuProcedure(WindowHandle menu, Message message, MessageParam first, MessageParam second) {
    Platform* p = currentPlatform();
    if ((message == WM_GUIGETPROPERTY || message == WM_GUISETPROPERTY) && p) {
        const int number = highWord(first);
        const int item = lowWord(first);
        const bool get = message == WM_GUIGETPROPERTY;
        if ((number == property::text || number == property::enabled || number == property::itemChecked) &&
            p->menuHasItem(menu, item)) {
            switch (number) {
            case property::text:
                if (get) return reinterpret_cast<MessageResult>(newTextCopy(p->menuItemText(menu, item)));
                p->setMenuItemText(menu, item, String(second ? reinterpret_cast<const char*>(second) : ""));
                return 0;
            case property::enabled:
                if (get) return p->menuItemEnabled(menu, item) ? 1 : 0;
                p->setMenuItemEnabled(menu, item, second != 0);
                return 0;
            default:
                if (get) return p->menuItemChecked(menu, item) ? 1 : 0;
                p->setMenuItemChecked(menu, item, second != 0);
                return 0;
            }
        }
        if (number == property::text || number == property::itemChecked) return 0;
        MessageResult result = 0;
        genericProperty(menu, message, first, second, result);
        return result;
    }
    if (message == WM_GUIGETWINDOW) {
        if (auto* out = reinterpret_cast<WindowDescriptor*>(second))
            describeAs(*out, menu, windowClass(menu) == WindowClass::MenuBar ? "Menu Bar" : "Sub Menu");
        return 0;
    }
    if (message == WM_CREATE) return 0;
    return systemMenuProcedure(menu, message, first, second);
}

bool genericProperty(WindowHandle w, Message message, MessageParam first, MessageParam second, MessageResult& result) {
    if (message != WM_GUIGETPROPERTY && message != WM_GUISETPROPERTY) return false;
    result = 0;
    Platform* platform = currentPlatform();
    if (!platform) return true;
    Platform& p = *platform;
    const int number = highWord(first);
    const bool get = message == WM_GUIGETPROPERTY;
    if (get) {
        switch (number) {
        case property::id: result = windowId(w); break;
        case property::parent:
        case property::owner:
            if (auto* out = reinterpret_cast<WindowDescriptor*>(second))
                *out = describeWindow(number == property::parent ? windowParent(w) : windowOwner(w));
            break;
        case property::x: result = p.rect(w).x; break;
        case property::y: result = p.rect(w).y; break;
        case property::width: result = p.rect(w).width; break;
        case property::height: result = p.rect(w).height; break;
        case property::text: result = reinterpret_cast<MessageResult>(newTextCopy(p.text(w))); break;
        case property::visible: result = p.isVisible(w) ? 1 : 0; break;
        case property::enabled: result = p.isEnabled(w) ? 1 : 0; break;
        case property::pointer: result = reinterpret_cast<MessageResult>(pointerSlot(w)); break;
        default: break;  // 8, 9 and every number nobody defines answer 0
        }
        return true;
    }
    switch (number) {
    case property::id: setWindowId(w, static_cast<int>(second)); break;
    case property::parent:
        if (auto* target = reinterpret_cast<const WindowDescriptor*>(second); target && windowExists(target->window)) {
            const WindowHandle to = target->client ? target->client : target->window;
            setWindowParent(w, to);
            setWindowOwner(w, to);
        }
        break;
    case property::owner:
        if (auto* target = reinterpret_cast<const WindowDescriptor*>(second); target && windowExists(target->window))
            setWindowOwner(w, target->window);
        break;
    case property::x:
    case property::y:
    case property::width:
    case property::height: {
        Rect r = p.rect(w);
        const int v = static_cast<int>(second);
        if (number == property::x) r.x = v;
        else if (number == property::y) r.y = v;
        else if (number == property::width) r.width = v;
        else r.height = v;
        p.setRect(w, r);
        p.invalidate(w);
        break;
    }
    case property::text: p.setText(w, String(second ? reinterpret_cast<const char*>(second) : "")); break;
    case property::visible: p.setVisible(w, second != 0); break;
    case property::enabled: p.setEnabled(w, second != 0); break;
    case property::update: p.setUpdatesEnabled(w, second != 0); break;
    case property::pointer: {
        auto* ref = reinterpret_cast<const PointerRef*>(second);
        PointerRef* slot = pointerSlot(w);
        *slot = ref ? *ref : nullptr;  // the previous one is released here
        p.setPointer(w, *slot);
        break;
    }
    default: break;
    }
    return true;
}

int insertItem(const WindowDescriptor& list, const String& text, int index) {
    if (listMissing(list) || controlKind(list.window) == ControlKind::RowList) return listError;
    Platform& p = *currentPlatform();
    const int count = p.listCount(list.window);
    if (index == listEnd && (controlStyle(list.window) & style::sorted)) index = listSorted;
    if (index == listSorted) {
        int lo = 0, hi = count;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (compareForSort(p.listText(list.window, mid).view(), text.view()) <= 0) lo = mid + 1;
            else hi = mid;
        }
        index = lo;
    } else if (index == listEnd) {
        index = count;
    } else if (index < 0 || index > count) {
        return listError;
    }
    return p.listInsert(list.window, index, text.isAbsent() ? String("") : text);
}

bool deleteItem(const WindowDescriptor& list, int index) {
    if (itemMissing(list, index)) return false;
    currentPlatform()->listDelete(list.window, index);
    return true;
}

void deleteAllItems(const WindowDescriptor& list) {
    if (listMissing(list)) return;
    currentPlatform()->listClear(list.window);
}

String itemText(const WindowDescriptor& list, int index) {
    if (listMissing(list)) return String("");
    return currentPlatform()->listText(list.window, index);
}

bool setItemText(const WindowDescriptor& list, int index, const String& text) {
    if (itemMissing(list, index)) return false;
    currentPlatform()->listSetText(list.window, index, text.isAbsent() ? String("") : text);
    return true;
}

bool selectItem(const WindowDescriptor& list, int index, bool select) {
    if (itemMissing(list, index)) return false;
    currentPlatform()->listSelect(list.window, index, select);
    return true;
}

int selectedItem(const WindowDescriptor& list, int after) {
    if (listMissing(list)) return -1;
    return currentPlatform()->listSelection(list.window, after);
}

bool setItemHandle(const WindowDescriptor& list, int index, std::intptr_t handle) {
    if (itemMissing(list, index)) return false;
    currentPlatform()->setListItemHandle(list.window, index, handle);
    return true;
}

std::intptr_t itemHandle(const WindowDescriptor& list, int index) {
    if (itemMissing(list, index)) return 0;
    return currentPlatform()->listItemHandle(list.window, index);
}

bool setListRows(const WindowDescriptor& list, std::shared_ptr<const ListRows> rows) {
    if (listMissing(list) || controlKind(list.window) != ControlKind::RowList) return false;
    currentPlatform()->setListRows(list.window, std::move(rows));
    return true;
}

bool setTopItem(const WindowDescriptor& list, int index) {
    if (itemMissing(list, index)) return false;
    currentPlatform()->setListTop(list.window, index);
    return true;
}

}  // namespace velmaroon
