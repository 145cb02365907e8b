#pragma once
// Writing a value into a dialog's entry field without losing what the user typed,
// and telling the user why the value a field holds cannot be taken.
#include "runtime/window.h"
#include "base/strings.h"

namespace velmaroon {

enum class RefreshScope {
    AllFields,      // after a sub-dialog, on loading and when a field loses the focus
    ExceptFocused,  // a repaint: the field the user is typing in keeps its text
};

// Writes text into the field only when it differs from the field's text, so that
// writing an unchanged text does not count as a change (no change reaction runs).
// With ExceptFocused the field that has the keyboard focus is left alone.
void writeField(const WindowDescriptor& field, const String& text, RefreshScope scope);

// Shows the program's error box with the title of the dialog and text (code page
// 437), then puts the keyboard focus into field, where the user corrects it.
void refuseField(const WindowDescriptor& field, const String& title, const String& text);

}  // namespace velmaroon
