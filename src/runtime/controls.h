#pragma once
// The runtime's six control classes (GUIBUTTON, GUICOMBOBOX, GUIENTRYFIELD, GUILISTBOX,
// GUISCROLLBAR, GUISTATIC), the property handling every window shares, the menu
// procedure, and the list operations of list boxes and combination boxes.
#include <cstdint>

#include <memory>

#include "runtime/list_rows.h"
#include "runtime/messages.h"
#include "base/strings.h"
#include "runtime/window.h"

namespace velmaroon {

// Registers the six control classes; controls created before it use the system's
// plain procedures. Calling it again changes nothing.
void registerControlClasses();

// The procedure of the menu bar and its submenus: properties 10, 12 and 20 of the
// item whose id is in the low 16 bits, searching submenus.
MessageResult menuProcedure(WindowHandle menu, Message message, MessageParam first, MessageParam second);

// The generic properties 1 to 14 (and 0 for the unknown numbers): true when the
// message was a property message, with the answer in result.
bool genericProperty(WindowHandle window, Message message, MessageParam first, MessageParam second,
                     MessageResult& result);

// List operations on a list box or combination box descriptor.
inline constexpr int listEnd = -1;       // insert at the end
inline constexpr int listSorted = -2;    // insert in ascending order (letter case ignored)
inline constexpr int listNoMemory = -2;  // error answers of insertItem
inline constexpr int listError = -3;
// The new item's index, or listError (no list, bad index).
int insertItem(const WindowDescriptor& list, const String& text, int index = listEnd);
bool deleteItem(const WindowDescriptor& list, int index);
void deleteAllItems(const WindowDescriptor& list);
String itemText(const WindowDescriptor& list, int index);  // empty when the index is not valid
bool setItemText(const WindowDescriptor& list, int index, const String& text);
bool selectItem(const WindowDescriptor& list, int index, bool select = true);
int selectedItem(const WindowDescriptor& list, int after = -1);  // -1 for none
bool setItemHandle(const WindowDescriptor& list, int index, std::intptr_t handle);
std::intptr_t itemHandle(const WindowDescriptor& list, int index);
bool setTopItem(const WindowDescriptor& list, int index);

// A row list (ControlKind::RowList) shows `rows`, from the first, with nothing
// selected; its items are the rows (itemCount, itemText, selectItem and
// selectedItem work on them), and it has none of its own to insert or delete
// (insertItem answers listError). False when the control is no row list.
bool setListRows(const WindowDescriptor& list, std::shared_ptr<const ListRows> rows);

}  // namespace velmaroon
