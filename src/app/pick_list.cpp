#include "app/pick_list.h"

#include "app/dialog_centring.h"
#include "app/program_resources.h"
#include "runtime/controls.h"
#include "runtime/windows.h"

namespace velmaroon {

namespace {

constexpr int okButton = 3023, cancelButton = 3024;

constexpr ControlTemplate pickControls[] = {
    {pickListControl, ControlKind::ListBox, "", 10, 30, 175, 153, style::tabStop | style::sorted},
    {okButton, ControlKind::PushButton, "OK", 10, 8, 50, 14, style::tabStop | style::group | style::defaultButton},
    {cancelButton, ControlKind::PushButton, "Annuleren", 125, 8, 60, 14, style::tabStop},
};
constexpr WindowTemplate pickTemplates[] = {
    {pickListTemplate, TemplateKind::Dialog, "", 66, 33, 196, 193, frame::dialogBorder, nullptr, pickControls},
};

WindowDescriptor pickDescriptor;

// The line chosen: the selected one, or nothing (-1) when none is selected.
void chooseSelected() { closeWindow(pickDescriptor, selectedItem(findChild(pickDescriptor, pickListControl, ""))); }

MessageResult pickProcedure(WindowHandle window, Message message, MessageParam first, MessageParam second) {
    static const WindowHandlers handlers = WindowHandlers(&pickDescriptor)
                                               .onLoaded([] { centreOverMainWindow(pickDescriptor); })
                                               .onControl([](int id, int notification) {
                                                   if (id == pickListControl && notification == LN_ENTER)
                                                       chooseSelected();
                                               })
                                               .onCommand([](int id) {
                                                   if (id == okButton) chooseSelected();
                                                   else if (id == cancelButton) closeWindow(pickDescriptor, cancelledResult);
                                               });
    // Escape and the close box cancel the list as "Annuleren" does: nothing is chosen.
    return runWindowProcedure(handlers, window, message, first, second);
}

}  // namespace

WindowDescriptor& pickListWindow() { return pickDescriptor; }

bool loadPickList(const WindowDescriptor& owner) {
    useProgramResources(ModuleResources(pickTemplates));
    prepareWindow(pickDescriptor, pickListTemplate, "Dialog", pickProcedure);
    return loadWindow(pickDescriptor, owner);
}

PickListChoice runPickList(const WindowDescriptor& owner, std::span<const String> texts) {
    PickListChoice choice;
    if (texts.empty() || !loadPickList(owner)) return choice;
    const WindowDescriptor list = findChild(pickDescriptor, pickListControl, "");
    for (const String& text : texts) insertItem(list, text, listSorted);
    choice.index = runModal(pickDescriptor);
    // The result is a 16-bit value; "no selection" comes back as -1.
    if (choice.index >= 0 && choice.index < getProperty(list, property::itemCount))
        choice.text = itemText(list, choice.index);
    else
        choice = PickListChoice{-1, String("")};
    if (windowExists(pickDescriptor.window)) destroyWindow(pickDescriptor);
    return choice;
}

}  // namespace velmaroon
