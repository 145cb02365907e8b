#include "app/pick_list.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "app/dialog_centring.h"
#include "app/program_resources.h"
#include "data/name_table.h"
#include "runtime/controls.h"
#include "runtime/windows.h"
#include "runtime/messages.h"
#include "runtime/templates.h"

namespace velmaroon {

namespace {

using pick_list::okButton, pick_list::cancelButton, pick_list::questionText;

// As wide as the list of the question below: a town told apart from another of its
// name by its coordinates ("Bandung, Indonesië (8°10' ZB, 111°47' OL)") fits whole.
constexpr ControlTemplate pickControls[] = {
    {pickListControl, ControlKind::ListBox, "", 10, 30, 230, 153, style::tabStop | style::sorted},
    {okButton, ControlKind::PushButton, "OK", 10, 8, 50, 14, style::tabStop | style::group | style::defaultButton},
    {cancelButton, ControlKind::PushButton, "Annuleren", 180, 8, 60, 14, style::tabStop},
};
constexpr ControlTemplate questionControls[] = {
    {questionText, ControlKind::StaticText, "", 10, 164, 230, 20},
    {pickListControl, ControlKind::ListBox, "", 10, 30, 230, 130, style::tabStop},
    {okButton, ControlKind::PushButton, "OK", 10, 8, 50, 14, style::tabStop | style::group | style::defaultButton},
    {cancelButton, ControlKind::PushButton, "Annuleren", 180, 8, 60, 14, style::tabStop},
};
constexpr WindowTemplate pickTemplates[] = {
    {pickListTemplate, TemplateKind::Dialog, "", 66, 33, 250, 193, frame::dialogBorder, nullptr, pickControls},
    {pickListQuestionTemplate, TemplateKind::Dialog, "", 66, 33, 250, 193, frame::dialogBorder, nullptr,
     questionControls},
};

// The list while it is shown: its descriptor and its handlers, an object of the
// question that shows it.
struct PickList {
    WindowDescriptor pickDescriptor;

    // The line chosen: the selected one, or nothing (-1) when none is selected.
    void chooseSelected() { closeWindow(pickDescriptor, selectedItem(findChild(pickDescriptor, pickListControl, ""))); }

    const WindowHandlers handlers = WindowHandlers(&pickDescriptor)
                                        .onLoaded([this] { centreOverMainWindow(pickDescriptor); })
                                        .onControl([this](int id, int notification) {
                                            if (id == pickListControl && notification == LN_ENTER) chooseSelected();
                                        })
                                        .onCommand([this](int id) {
                                            if (id == okButton) chooseSelected();
                                            else if (id == cancelButton) closeWindow(pickDescriptor, cancelledResult);
                                        });
    // Escape and the close box cancel the list as "Annuleren" does: nothing is chosen.

    bool load(int templateId, const WindowDescriptor& owner) {
        useProgramResources(ModuleResources(pickTemplates));
        prepareWindow(pickDescriptor, templateId, "Dialog", handlers);
        return loadWindow(pickDescriptor, owner);
    }

    PickListChoice run(std::span<const String> texts) {
        PickListChoice choice;
        const WindowDescriptor list = findChild(pickDescriptor, pickListControl, "");
        // Each text goes in at the end: the list's own sorted insertion does not decide.
        for (const String& text : texts) insertItem(list, text, getProperty(list, property::itemCount));
        // The first line stands out as the one the list starts on: Enter and "OK" take it
        // unless the user moves to another.
        selectItem(list, 0);
        choice.index = runModal(pickDescriptor);
        // The result is a 16-bit value; "no selection" comes back as -1.
        if (choice.index >= 0 && choice.index < getProperty(list, property::itemCount))
            choice.text = itemText(list, choice.index);
        else choice = PickListChoice{-1, String("")};
        if (windowExists(pickDescriptor.window)) destroyWindow(pickDescriptor);
        return choice;
    }
};

}  // namespace

bool comesBeforeInPickList(const String& a, const String& b) { return comesBeforeInNameList(a.view(), b.view()); }

WindowDescriptor pickListWindow() {
    const WindowDescriptor list = runningWindow(pickListTemplate);
    return list.window ? list : runningWindow(pickListQuestionTemplate);
}

PickListChoice askFromList(const WindowDescriptor& owner, const String& question, std::span<const String> texts) {
    if (texts.empty()) return PickListChoice{};
    PickList list;
    if (!list.load(pickListQuestionTemplate, owner)) return PickListChoice{};
    setTextProperty(findChild(list.pickDescriptor, questionText, ""), question);
    return list.run(texts);
}

PickListChoice runPickListInOrder(const WindowDescriptor& owner, std::span<const String> texts) {
    PickList list;
    if (texts.empty() || !list.load(pickListTemplate, owner)) return PickListChoice{};
    return list.run(texts);
}

PickListChoice runPickList(const WindowDescriptor& owner, std::span<const String> texts) {
    // The list's own sorted insertion knows nothing of accents: the texts go in
    // already in order.
    std::vector<String> sorted(texts.begin(), texts.end());
    std::stable_sort(sorted.begin(), sorted.end(), comesBeforeInPickList);
    return runPickListInOrder(owner, sorted);
}

}  // namespace velmaroon
