#pragma once
// Writing a value into a dialog's entry field without losing what the user typed.
#include "runtime/window.h"

namespace velmaroon {

enum class RefreshScope {
    AllFields,       // after a sub-dialog, on loading and when a field loses the focus
    ExceptFocused,   // a repaint: the field the user is typing in keeps its text
};

// Writes text into the field only when it differs from the field's text, so that
// writing an unchanged text does not count as a change (no change reaction runs).
// With ExceptFocused the field that has the keyboard focus is left alone.
void writeField(const WindowDescriptor& field, const String& text, RefreshScope scope);

}  // namespace velmaroon
