#include "app/field_text.h"

#include "runtime/windows.h"
#include "base/strings.h"
#include "runtime/platform_interface.h"

namespace velmaroon {

void writeField(const WindowDescriptor& field, const String& text, RefreshScope scope) {
    if (field.window == 0) return;
    if (scope == RefreshScope::ExceptFocused) {
        Platform* platform = currentPlatform();
        if (platform && platform->focus() == field.window) return;
    }
    const String shown = getTextProperty(field);
    const String wanted = text.isAbsent() ? String("") : text;
    if (shown == wanted) return;
    setTextProperty(field, wanted);
}

void refuseField(const WindowDescriptor& field, const String& title, const String& text) {
    Platform* platform = currentPlatform();
    if (!platform) return;
    platform->errorBox(title.view(), text.view());
    if (field.window != 0) focusWindow(field);
}

}  // namespace velmaroon
