#include "app/pick_list.h"

#include "app/dialog_centring.h"
#include "app/program_resources.h"
#include "runtime/controls.h"
#include "runtime/windows.h"

namespace velmaroon {

namespace {

constexpr ControlTemplate pickControls[] = {
    {pickListControl, ControlKind::ListBox, "", 10, 10, 175, 173, style::tabStop | style::sorted},
};
constexpr WindowTemplate pickTemplates[] = {
    {pickListTemplate, TemplateKind::Dialog, "", 66, 33, 196, 193, frame::dialogBorder, nullptr, pickControls},
};

WindowDescriptor pickDescriptor;

MessageResult pickProcedure(WindowHandle window, Message message, MessageParam first, MessageParam second) {
    static const WindowHandlers handlers = WindowHandlers(&pickDescriptor)
                                               .onLoaded([] { centreOverMainWindow(pickDescriptor); })
                                               .onControl([](int id, int notification) {
                                                   if (id != pickListControl || notification != LN_ENTER) return;
                                                   const WindowDescriptor list =
                                                       findChild(pickDescriptor, pickListControl, "");
                                                   closeWindow(pickDescriptor, selectedItem(list));
                                               });
    // Commands (among them the cancel of Escape and of the close box) have no handler.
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
