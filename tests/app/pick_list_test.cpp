// The pick list: sorted lines, a choice by double click, Enter or "OK", and
// "Annuleren", Escape or the close box for no choice.
#include "app/pick_list.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "app_fixture.h"
#include "runtime/controls.h"
#include "base/strings.h"
#include "runtime/window.h"

namespace velmaroon::testing {
namespace {

using PickList = MainWindowTest;

const String places[] = {"Zwolle", "Arnhem", "Utrecht", "Breda"};

TEST_F(PickList, ADoubleClickOnTheThirdSortedLineAnswersTwoAndItsText) {
    ScriptedUser user;
    user.when(pickListTemplate)
        .run([] {
            const WindowDescriptor list = findChild(pickListWindow(), pickListControl, "");
            EXPECT_EQ(itemText(list, 0), String("Arnhem"));
            EXPECT_EQ(itemText(list, 3), String("Zwolle"));
        })
        .choose(pickListControl, 2);
    const PickListChoice pick = runPickList(mainWindow(), places);
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(pick.index, 2);
    EXPECT_EQ(pick.text, String("Utrecht"));
    EXPECT_FALSE(windowExists(pickListWindow().window));
}

TEST(PickListOrder, AccentedLettersSortWithTheirBaseLetter) {
    // Code page 437: 0x90 E acute, 0x82 e acute, 0x89 e diaeresis, 0x8E A diaeresis,
    // 0x84 a diaeresis, 0x87 c cedilla, 0x99 O diaeresis.
    const std::vector<String> expected = {
        // clang-format off
        "Anna",  "\x8Esa",  "Bram",     "Cura\x87" "ao", "Curie",  "els",   "Els",
        "\x90mile", "Eva",  "\x99zil", "Pieter",   "Ren\x82", "Renee", "zo\x89", "Zwolle",
        // clang-format on
    };
    std::vector<String> shuffled(expected.rbegin(), expected.rend());
    std::swap(shuffled[2], shuffled[9]);
    std::stable_sort(shuffled.begin(), shuffled.end(), comesBeforeInPickList);
    EXPECT_EQ(shuffled, expected);
    // Differing only in accents or case: the plain letter, then the small one, first.
    EXPECT_TRUE(comesBeforeInPickList("Rene", "Ren\x82"));
    EXPECT_TRUE(comesBeforeInPickList("els", "Els"));
    EXPECT_FALSE(comesBeforeInPickList("Els", "els"));
    EXPECT_FALSE(comesBeforeInPickList("Els", "Els"));
}

TEST_F(PickList, ShowsAccentedNamesInDutchOrder) {
    const String names[] = {"zo\x89", "\x90mile", "Zwolle", "Eva", "Els"};
    ScriptedUser user;
    user.when(pickListTemplate)
        .run([] {
            const WindowDescriptor list = findChild(pickListWindow(), pickListControl, "");
            std::vector<String> shown;
            for (int i = 0; i < getProperty(list, property::itemCount); ++i) shown.push_back(itemText(list, i));
            EXPECT_EQ(shown, (std::vector<String>{"Els", "\x90mile", "Eva", "zo\x89", "Zwolle"}));
        })
        .choose(pickListControl, 1);
    const PickListChoice pick = runPickList(mainWindow(), names);
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(pick.text, String("\x90mile"));
}

TEST_F(PickList, EnterAndOkChooseTheSelectedLineAndAnnulerenEscapeAndTheCloseBoxChooseNothing) {
    struct Way {
        const char* name;
        std::function<void(ScriptedUser::Script&)> leave;
        int index;
        const char* text;
    };
    const Way ways[] = {
        {"Enter", [](ScriptedUser::Script& s) { s.focus(pickListControl).key(VK_ENTER); }, 1, "Breda"},
        {"OK", [](ScriptedUser::Script& s) { s.click(pick_list::okButton); }, 1, "Breda"},
        {"Annuleren", [](ScriptedUser::Script& s) { s.click(pick_list::cancelButton); }, -1, ""},
        {"Escape", [](ScriptedUser::Script& s) { s.focus(pickListControl).key(VK_ESC); }, -1, ""},
        {"close box", [](ScriptedUser::Script& s) { s.close(); }, -1, ""},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        ScriptedUser user;
        ScriptedUser::Script& script = user.when(pickListTemplate);
        script
            .select(pickListControl, 1)  // a mere selection does nothing
            .run([] { EXPECT_TRUE(windowExists(pickListWindow().window)); });
        way.leave(script);
        const PickListChoice pick = runPickList(mainWindow(), places);
        EXPECT_TRUE(user.ok()) << user.report();
        EXPECT_EQ(pick.index, way.index);
        EXPECT_EQ(pick.text, String(way.text));
        EXPECT_FALSE(windowExists(pickListWindow().window));
    }
}

// The list opens on its first line, shown as chosen: Enter or "OK" straight away
// take it (the atlas offers the largest place of a name first).
TEST_F(PickList, EnterOrOkStraightAwayTakeTheFirstLine) {
    for (const bool enter : {true, false}) {
        SCOPED_TRACE(enter ? "Enter" : "OK");
        ScriptedUser user;
        ScriptedUser::Script& script = user.when(pickListTemplate).run([] {
            EXPECT_EQ(selectedItem(findChild(pickListWindow(), pickListControl, "")), 0);
        });
        if (enter) script.focus(pickListControl).key(VK_ENTER);
        else script.click(pick_list::okButton);
        const PickListChoice pick = runPickListInOrder(mainWindow(), places);
        EXPECT_TRUE(user.ok()) << user.report();
        EXPECT_EQ(pick.index, 0);
        EXPECT_EQ(pick.text, String("Zwolle"));
    }
}

TEST_F(PickList, IsCentredOnTheMainWindowAndNotShownWithoutLines) {
    ScriptedUser user;
    user.when(pickListTemplate)
        .run([] {
            const long x = getProperty(mainWindow(), property::x) + getProperty(mainWindow(), property::width) / 2 -
                           getProperty(pickListWindow(), property::width) / 2;
            const long y = getProperty(mainWindow(), property::y) + getProperty(mainWindow(), property::height) / 2 -
                           getProperty(pickListWindow(), property::height) / 2;
            EXPECT_EQ(getProperty(pickListWindow(), property::x), std::max(0L, x));
            EXPECT_EQ(getProperty(pickListWindow(), property::y), std::max(0L, y));
        })
        .choose(pickListControl, 0);
    EXPECT_EQ(runPickList(mainWindow(), places).text, String("Arnhem"));
    EXPECT_TRUE(user.ok()) << user.report();

    ScriptedUser nobody;  // a list without lines could never be left: it is not shown
    const PickListChoice none = runPickList(mainWindow(), {});
    EXPECT_EQ(none.index, -1);
    EXPECT_EQ(none.text, String(""));
    EXPECT_TRUE(nobody.ok()) << nobody.report();
}

}  // namespace
}  // namespace velmaroon::testing
