#pragma once
// Window, dialog and menu templates as data tables, the form in which the program
// writes down every window it shows. Positions and sizes are in dialog units from
// the lower-left corner of the parent: x in quarters of the average character width,
// y in eighths of the character height. The platform converts them with the font's
// metrics and flips y.
//
//   constexpr ControlTemplate askControls[] = {
//       {3039, ControlKind::EntryField, "", 11, 33, 50, 7, style::tabStop},
//       {3023, ControlKind::PushButton, "OK", 15, 11, 40, 14, style::tabStop | style::defaultButton},
//       {3041, ControlKind::VertScrollBar, "", 64, 29, 10, 14},
//   };
//   constexpr WindowTemplate ask{3055, TemplateKind::Dialog, "Harmonische", 145, 71, 84, 50,
//                                frame::dialogBorder | frame::titleBar, nullptr, askControls};
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace velmaroon {

// Every control of a template; the kind decides the runtime class and the kind text
// that the control reports in its descriptor.
enum class ControlKind : std::uint8_t {
    PushButton,       // a command button: WM_COMMAND to the owner
    CheckBox,         // the program sets the check mark itself
    AutoCheckBox,     // toggles itself on a click
    RadioButton,      // the program sets the state itself
    AutoRadioButton,  // checks itself and clears the others of its group
    ThreeState,       // three states, set by the program
    AutoThreeState,   // cycles through its three states itself
    UserButton,       // drawn by the program
    EntryField,       // one line of text
    ListBox,
    ComboBox,       // an entry field with a list always shown
    DropDown,       // an entry field with a list that drops down
    DropDownList,   // a list that drops down, no typing
    VertScrollBar,  // a spinner when small: upper arrow SB_LINEUP, lower arrow SB_LINEDOWN
    HorzScrollBar,
    StaticText,
    GroupBox,
    Icon,    // static picture: text "#number" names an icon resource
    Bitmap,  // static picture: text "#number" names a bitmap resource
    SystemIcon,
    ForegroundRect,  // the six rectangle and frame statics
    HalftoneRect,
    BackgroundRect,
    ForegroundFrame,
    HalftoneFrame,
    BackgroundFrame,
    RowList,  // a list box whose rows the program hands over (list_rows.h), drawn as they come into view
};

// Control styles, combined with |.
namespace style {
inline constexpr std::uint32_t none = 0;
inline constexpr std::uint32_t tabStop = 0x0001;            // reached with Tab and Back-Tab
inline constexpr std::uint32_t group = 0x0002;              // first control of a group (arrow keys stay in it)
inline constexpr std::uint32_t defaultButton = 0x0004;      // push button pressed by Enter
inline constexpr std::uint32_t readOnly = 0x0008;           // entry field
inline constexpr std::uint32_t sorted = 0x0010;             // list box or combination box keeps its items sorted
inline constexpr std::uint32_t iconButton = 0x0020;         // push button showing icon "#number" of its text
inline constexpr std::uint32_t bitmapButton = 0x0040;       // push button showing bitmap "#number"
inline constexpr std::uint32_t centred = 0x0080;            // static text centred
inline constexpr std::uint32_t rightAligned = 0x0100;       // static text at the right
inline constexpr std::uint32_t disabled = 0x0200;           // created disabled
inline constexpr std::uint32_t hidden = 0x0400;             // created invisible
inline constexpr std::uint32_t password = 0x0800;           // entry field shows no text
inline constexpr std::uint32_t multipleSelection = 0x1000;  // list box
inline constexpr std::uint32_t noPointerFocus = 0x2000;     // a click does not take the focus
}  // namespace style

struct ControlTemplate {
    constexpr ControlTemplate() = default;
    constexpr ControlTemplate(int id_, ControlKind kind_, const char* text_, int x_, int y_, int width_, int height_,
                              std::uint32_t style_ = style::none)
        : id(id_), kind(kind_), text(text_), x(x_), y(y_), width(width_), height(height_), style(style_) {}
    int id = 0;
    ControlKind kind = ControlKind::StaticText;
    const char* text = "";                    // 8-bit text; "~" marks the mnemonic; "#1003" names a picture
    int x = 0, y = 0, width = 0, height = 0;  // dialog units from the parent's lower left
    std::uint32_t style = style::none;
};

// The decorations of a frame or dialog, combined with |.
namespace frame {
inline constexpr std::uint32_t none = 0;
inline constexpr std::uint32_t titleBar = 0x0001;
inline constexpr std::uint32_t systemMenu = 0x0002;
inline constexpr std::uint32_t sizingBorder = 0x0004;
inline constexpr std::uint32_t dialogBorder = 0x0008;
inline constexpr std::uint32_t minMax = 0x0010;
inline constexpr std::uint32_t hidden = 0x0020;  // not shown until runModal or property 11
inline constexpr std::uint32_t standard = titleBar | systemMenu | sizingBorder | minMax;
}  // namespace frame

enum class TemplateKind : std::uint8_t {
    Frame,   // a frame whose client window (of a registered class) does the work
    Dialog,  // a dialog whose procedure is given when it is prepared
};

struct WindowTemplate {
    constexpr WindowTemplate() = default;
    constexpr WindowTemplate(int id_, TemplateKind kind_, const char* title_, int x_, int y_, int width_, int height_,
                             std::uint32_t decorations_, const char* clientClass_ = nullptr,
                             std::span<const ControlTemplate> controls_ = {})
        // clang-format off
        : id(id_), kind(kind_), title(title_), x(x_), y(y_), width(width_), height(height_), decorations(decorations_),
          clientClass(clientClass_), controls(controls_) {}
    // clang-format on
    int id = 0;
    TemplateKind kind = TemplateKind::Dialog;
    const char* title = "";
    int x = 0, y = 0, width = 0, height = 0;  // dialog units from the desktop's lower left
    std::uint32_t decorations = frame::titleBar | frame::systemMenu | frame::dialogBorder;
    const char* clientClass = nullptr;          // frames: the registered class of the client window
    std::span<const ControlTemplate> controls;  // frames: children of the client; dialogs: children
};

// Menus. A submenu item holds the items of its pull-down.
namespace menu {
inline constexpr std::uint32_t none = 0;
inline constexpr std::uint32_t separator = 0x0001;
inline constexpr std::uint32_t checked = 0x0002;   // carries its check mark from the start
inline constexpr std::uint32_t disabled = 0x0004;  // greyed from the start
}  // namespace menu

struct MenuItemTemplate {
    constexpr MenuItemTemplate() = default;
    constexpr MenuItemTemplate(int id_, const char* text_, std::uint32_t flags_ = menu::none,
                               std::span<const MenuItemTemplate> items_ = {})
        : id(id_), text(text_), flags(flags_), items(items_) {}
    int id = 0;
    const char* text = "";  // "~" marks the mnemonic
    std::uint32_t flags = menu::none;
    std::span<const MenuItemTemplate> items;  // nonempty: a submenu
};

struct MenuTemplate {
    int id = 0;                               // the template id of the frame it belongs to
    std::span<const MenuItemTemplate> items;  // the menu bar's entries
};

// Keyboard accelerators: a key with modifiers that sends a command.
namespace accel {
inline constexpr std::uint32_t shift = 0x0001;
inline constexpr std::uint32_t ctrl = 0x0002;
inline constexpr std::uint32_t alt = 0x0004;
}  // namespace accel

struct AcceleratorTemplate {
    int virtualKey = 0;  // VK_* of messages.h, or 0 when character is used
    char character = 0;  // a letter or digit
    std::uint32_t modifiers = 0;
    int command = 0;  // WM_COMMAND id sent with CMDSRC_ACCELERATOR
};

struct AcceleratorTable {
    int id = 0;  // the template id of the frame it belongs to
    std::span<const AcceleratorTemplate> keys;
};

// A picture of the program's resources: an icon, a pointer or a bitmap, given either as
// 32-bit pixels (0xAARRGGBB, rows from the top) or as the bytes of an image file.
enum class PictureType : std::uint8_t { Icon, Pointer, Bitmap };

struct PictureResource {
    constexpr PictureResource() = default;
    constexpr PictureResource(int id_, PictureType type_, int width_, int height_, const std::uint32_t* pixels_,
                              const unsigned char* fileBytes_ = nullptr, std::size_t fileSize_ = 0)
        : id(id_),
          type(type_),
          width(width_),
          height(height_),
          pixels(pixels_),
          fileBytes(fileBytes_),
          fileSize(fileSize_) {}
    int id = 0;
    PictureType type = PictureType::Icon;
    int width = 0, height = 0;
    const std::uint32_t* pixels = nullptr;     // width * height pixels, or nullptr
    const unsigned char* fileBytes = nullptr;  // an encoded image (PNG, BMP), or nullptr
    std::size_t fileSize = 0;
};

// Everything a module holds: the program's own resources are module 0.
struct ModuleResources {
    constexpr ModuleResources() = default;
    constexpr ModuleResources(std::span<const WindowTemplate> windows_, std::span<const MenuTemplate> menus_ = {},
                              std::span<const AcceleratorTable> accelerators_ = {},
                              std::span<const PictureResource> pictures_ = {})
        : windows(windows_), menus(menus_), accelerators(accelerators_), pictures(pictures_) {}
    std::span<const WindowTemplate> windows;
    std::span<const MenuTemplate> menus;
    std::span<const AcceleratorTable> accelerators;
    std::span<const PictureResource> pictures;
};

const WindowTemplate* findWindowTemplate(const ModuleResources& module, int id);
const MenuTemplate* findMenuTemplate(const ModuleResources& module, int id);
const AcceleratorTable* findAcceleratorTable(const ModuleResources& module, int id);
// An icon or pointer is looked for among icons and pointers, a bitmap among bitmaps.
const PictureResource* findPicture(const ModuleResources& module, int id, PictureType type);

// The number of a picture text: "#1003" gives 1003; anything else gives -1.
int pictureNumber(std::string_view text);

// The kind text a control of this kind reports: PushButton gives "Push Button".
std::string_view controlKindName(ControlKind kind);

enum class ControlClass : std::uint8_t { Button, ComboBox, EntryField, ListBox, ScrollBar, Static };
// The runtime class of a control: AutoRadioButton gives ControlClass::Button.
ControlClass controlClassOf(ControlKind kind);

bool isButtonKind(ControlKind kind);
bool isRadioKind(ControlKind kind);
bool isListKind(ControlKind kind);  // list box and the three combination boxes

// The mnemonic of a text: the character after the first "~", lower-cased; 0 for none.
// "~Naam" gives 'n'.
char mnemonicOf(std::string_view text);

}  // namespace velmaroon
