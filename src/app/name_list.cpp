#include "app/name_list.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/dialog_centring.h"
#include "app/program_resources.h"
#include "app/user_messages.h"
#include "data/birth_file.h"
#include "data/data_folder.h"
#include "data/line_index.h"
#include "data/name_table.h"
#include "runtime/controls.h"
#include "runtime/list_rows.h"
#include "runtime/windows.h"
#include "runtime/messages.h"
#include "runtime/templates.h"

namespace velmaroon {

namespace {

using namespace name_list;

constexpr ControlTemplate nameListControls[] = {
    {searchLabel, ControlKind::StaticText, "~Zoeken:", 10, 197, 34, 8},
    {searchField, ControlKind::EntryField, "", 46, 196, 140, 10, style::tabStop | style::group},
    {list, ControlKind::RowList, "", 10, 44, 176, 144, style::tabStop | style::group},
    {countLine, ControlKind::StaticText, "", 10, 30, 176, 8},
    {okButton, ControlKind::PushButton, "OK", 10, 8, 50, 14, style::tabStop | style::group | style::defaultButton},
    {cancelButton, ControlKind::PushButton, "Annuleren", 126, 8, 60, 14, style::tabStop},
};
constexpr WindowTemplate nameListTemplates[] = {
    {nameListTemplate, TemplateKind::Dialog, "Naam kiezen", 66, 33, 196, 214,
     frame::titleBar | frame::systemMenu | frame::dialogBorder, nullptr, nameListControls},
};

// The rows the list shows: every name of the table, or those a filter matched.
class NameRows : public ListRows {
public:
    NameRows(std::shared_ptr<const NameTable> table, std::optional<std::vector<std::uint32_t>> matched)
        : table_(std::move(table)), matched_(std::move(matched)) {}
    int count() const override { return matched_ ? static_cast<int>(matched_->size()) : table_->size(); }
    String text(int row) const override { return String(table_->name(tableRow(row))); }
    int tableRow(int row) const {
        return matched_ ? static_cast<int>((*matched_)[static_cast<std::size_t>(row)]) : row;
    }

private:
    std::shared_ptr<const NameTable> table_;
    std::optional<std::vector<std::uint32_t>> matched_;
};

// "1 234 567": thousands set apart, as the count line shows them.
std::string grouped(int n) {
    std::string digits = std::to_string(n), shown;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) shown += ' ';
        shown += digits[i];
    }
    return shown;
}

// The dialog's working values, for the time it is open.
struct NameListState {
    std::shared_ptr<const NameTable> table;
    std::shared_ptr<const NameRows> rows;
    int chosen = -1;  // a row of rows; a dialog's result holds no more than 16 bits
};

// The dialog while it is open: its descriptor, its handlers and the working values
// it is given.
struct NameListDialog {
    explicit NameListDialog(NameListState& state) : shown(&state) {}
    NameListState* shown;
    WindowDescriptor nameListDescriptor;

    WindowDescriptor control(int id) { return findChild(nameListDescriptor, id, ""); }

    String countText(const String& filter) {
        const int all = shown->table->size(), matched = shown->rows->count();
        const std::string persons = all == 1 ? "1 naam" : grouped(all) + " namen";
        if (matched == all && filter.trimmed().length() == 0) return String(persons);
        // Short enough for the line under the list: the filter itself stands above it.
        if (matched == 0) return String("Geen naam past; maak het filter korter.");
        return String(grouped(matched) + " van de " + persons);
    }

    void showRows(const String& filter) {
        shown->rows = std::make_shared<const NameRows>(shown->table, shown->table->rowsMatching(filter.view()));
        const WindowDescriptor l = control(list);
        setListRows(l, shown->rows);
        // The first line stands out as the one Enter and "OK" take.
        if (shown->rows->count() > 0) selectItem(l, 0);
        setTextProperty(control(countLine), countText(filter));
    }

    void chooseSelected() {
        const int row = selectedItem(control(list));
        if (row < 0) {
            // An empty list keeps saying why it is empty.
            if (shown->rows->count() > 0)
                setTextProperty(control(countLine), String("Kies eerst een naam in de lijst."));
            return;
        }
        shown->chosen = row;
        closeWindow(nameListDescriptor, 0);
    }

    // Up, Down, Page Up and Page Down typed in the search field move the selection.
    bool moveSelection(int key) {
        const WindowDescriptor l = control(list);
        const int count = shown->rows->count();
        if (count == 0) return false;
        const int page = std::max(1, static_cast<int>(getProperty(l, property::visibleItems)) - 1);
        int row = selectedItem(l);
        switch (key) {
        case VK_UP: row -= 1; break;
        case VK_DOWN: row += 1; break;
        case VK_PAGEUP: row -= page; break;
        case VK_PAGEDOWN: row += page; break;
        default: return false;
        }
        selectItem(l, std::clamp(row, 0, count - 1));
        return true;
    }

    const WindowHandlers handlers =
        WindowHandlers(&nameListDescriptor)
            .onLoaded([this] {
                centreOverMainWindow(nameListDescriptor);
                showRows(String(""));
                focusWindow(control(searchField));
            })
            .onControl([this](int id, int notification) {
                if (id == searchField && notification == EN_CHANGE) showRows(getTextProperty(control(searchField)));
                else if (id == list && notification == LN_ENTER) chooseSelected();
            })
            .onCommand([this](int id) {
                if (id == okButton) chooseSelected();
                else if (id == cancelButton) closeWindow(nameListDescriptor, cancelledResult);
            })
            .onOther([this](Message m, MessageParam a, MessageParam b, bool& handled) -> MessageResult {
                const int flags = lowWord(a);
                if (m == WM_CHAR && (flags & KC_VIRTUALKEY) && !(flags & KC_KEYUP) &&
                    currentPlatform()->focus() == control(searchField).window && moveSelection(highWord(b))) {
                    handled = true;
                    return 1;
                }
                return 0;
            });
    // Escape and the close box cancel the list as "Annuleren" does: nothing is chosen.
};

}  // namespace

WindowDescriptor nameListWindow() { return runningWindow(nameListTemplate); }

String runNameList(const WindowDescriptor& owner) {
    NameListState state;
    state.table = indexedNameTable(birthFilePath());
    if (!state.table || state.table->size() == 0) {
        std::error_code error;
        const std::string path = birthFilePath();
        const std::string store = " Vul de gegevens van een persoon in en kies Save om die op te slaan.";
        showUserMessage("Naam kiezen", state.table ? std::string(birthFileName) + " bevat nog geen personen." + store
                                       : !std::filesystem::exists(path, error)
                                           ? "Er zijn nog geen personen opgeslagen: " + std::string(birthFileName) +
                                                 " bestaat nog niet." + store
                                           : std::string(birthFileName) + " kan niet worden gelezen. Controleer of " +
                                                 path + " een leesbaar bestand is.");
        return String();
    }
    useProgramResources(ModuleResources(nameListTemplates));
    NameListDialog dialog(state);
    WindowDescriptor& d = dialog.nameListDescriptor;
    prepareWindow(d, nameListTemplate, "Dialog", dialog.handlers);
    String chosen;
    if (loadWindow(d, owner)) {
        runModal(d);
        if (state.chosen >= 0 && state.chosen < state.rows->count())
            chosen = String(state.table->name(state.rows->tableRow(state.chosen)));
        if (windowExists(d.window)) destroyWindow(d);
    }
    return chosen;
}

}  // namespace velmaroon
