#include "runtime/templates.h"

#include <cctype>

namespace velmaroon {

namespace {

// The first resource with the id, or nullptr.
template <class T>
const T* withId(std::span<const T> resources, int id) {
    for (const T& r : resources)
        if (r.id == id) return &r;
    return nullptr;
}

}  // namespace

const WindowTemplate* findWindowTemplate(const ModuleResources& module, int id) { return withId(module.windows, id); }

const MenuTemplate* findMenuTemplate(const ModuleResources& module, int id) { return withId(module.menus, id); }

const AcceleratorTable* findAcceleratorTable(const ModuleResources& module, int id) {
    return withId(module.accelerators, id);
}

const PictureResource* findPicture(const ModuleResources& module, int id, PictureType type) {
    const bool wantBitmap = type == PictureType::Bitmap;
    for (const PictureResource& p : module.pictures)
        if (p.id == id && (p.type == PictureType::Bitmap) == wantBitmap) return &p;
    return nullptr;
}

int pictureNumber(std::string_view text) {
    if (text.size() < 2 || text[0] != '#' || text.size() > 7) return -1;
    int n = 0;
    for (char c : text.substr(1)) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

std::string_view controlKindName(ControlKind kind) {
    switch (kind) {
    case ControlKind::PushButton: return "Push Button";
    case ControlKind::CheckBox:
    case ControlKind::AutoCheckBox: return "Checkbox";
    case ControlKind::RadioButton:
    case ControlKind::AutoRadioButton: return "Radio Button";
    case ControlKind::ThreeState:
    case ControlKind::AutoThreeState: return "3-State Checkbox";
    case ControlKind::UserButton: return "User Button";
    case ControlKind::EntryField: return "Entry Field";
    case ControlKind::ListBox:
    case ControlKind::RowList: return "Listbox";
    case ControlKind::ComboBox:
    case ControlKind::DropDown:
    case ControlKind::DropDownList: return "Combobox";
    case ControlKind::VertScrollBar: return "Vert. Scrollbar";
    case ControlKind::HorzScrollBar: return "Horz. Scrollbar";
    case ControlKind::StaticText: return "Static Text";
    case ControlKind::GroupBox: return "Group Box";
    case ControlKind::Icon: return "Icon";
    case ControlKind::Bitmap: return "Bitmap";
    case ControlKind::SystemIcon: return "System Icon";
    case ControlKind::ForegroundRect:
    case ControlKind::HalftoneRect:
    case ControlKind::BackgroundRect:
    case ControlKind::ForegroundFrame:
    case ControlKind::HalftoneFrame:
    case ControlKind::BackgroundFrame: return "Rectangle";
    }
    return "Unknown";
}

ControlClass controlClassOf(ControlKind kind) {
    switch (kind) {
    case ControlKind::PushButton:
    case ControlKind::CheckBox:
    case ControlKind::AutoCheckBox:
    case ControlKind::RadioButton:
    case ControlKind::AutoRadioButton:
    case ControlKind::ThreeState:
    case ControlKind::AutoThreeState:
    case ControlKind::UserButton: return ControlClass::Button;
    case ControlKind::EntryField: return ControlClass::EntryField;
    case ControlKind::ListBox:
    case ControlKind::RowList: return ControlClass::ListBox;
    case ControlKind::ComboBox:
    case ControlKind::DropDown:
    case ControlKind::DropDownList: return ControlClass::ComboBox;
    case ControlKind::VertScrollBar:
    case ControlKind::HorzScrollBar: return ControlClass::ScrollBar;
    default: return ControlClass::Static;
    }
}

bool isButtonKind(ControlKind kind) { return controlClassOf(kind) == ControlClass::Button; }

bool isRadioKind(ControlKind kind) { return kind == ControlKind::RadioButton || kind == ControlKind::AutoRadioButton; }

bool isListKind(ControlKind kind) {
    const ControlClass c = controlClassOf(kind);
    return c == ControlClass::ListBox || c == ControlClass::ComboBox;
}

char mnemonicOf(std::string_view text) {
    const auto at = text.find('~');
    if (at == std::string_view::npos || at + 1 >= text.size()) return 0;
    return static_cast<char>(std::tolower(static_cast<unsigned char>(text[at + 1])));
}

}  // namespace velmaroon
