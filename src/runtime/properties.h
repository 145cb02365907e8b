#pragma once
// The numbered window properties read and set with getProperty and setProperty.
// Numbers 15 to 17 mean different things in each control class.
namespace velmaroon::property {

// Every window and control.
inline constexpr int id = 1;
inline constexpr int parent = 2;  // get: fills a descriptor; set: moves under the given window
inline constexpr int owner = 3;
inline constexpr int x = 4;  // pixels from the parent's left edge
inline constexpr int y = 5;  // pixels from the parent's lower edge
inline constexpr int width = 6;
inline constexpr int height = 7;
inline constexpr int text = 10;  // menus: the item's text
inline constexpr int visible = 11;
inline constexpr int enabled = 12;  // menus: the item is not greyed
inline constexpr int update = 13;   // set only: window updating on or off
inline constexpr int pointer = 14;  // the mouse pointer over the window

// Buttons.
inline constexpr int checkState = 15;
inline constexpr int defaultButton = 17;
// List boxes and combination boxes.
inline constexpr int itemCount = 15;
inline constexpr int firstSelected = 16;  // -1 when nothing is selected
inline constexpr int topItem = 17;
inline constexpr int visibleItems = 18;  // get only: how many items the list shows at once
// Entry fields.
inline constexpr int textLimit = 15;  // set only, characters
inline constexpr int selectionStart = 16;
inline constexpr int selectionEnd = 17;
// Scroll bars.
inline constexpr int rangeMinimum = 15;
inline constexpr int rangeMaximum = 16;
inline constexpr int position = 17;
// Menus.
inline constexpr int itemChecked = 20;

}  // namespace velmaroon::property
