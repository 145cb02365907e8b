// The pick list: sorted lines, a choice by double click, Enter or "OK", and
// "Annuleren", Escape or the close box for no choice.
#include "app/pick_list.h"

#include <functional>

#include "app_fixture.h"
#include "runtime/controls.h"

namespace velmaroon::testing {
namespace {

using PickList = MainWindowTest;

const String places[] = {"Zwolle", "Arnhem", "Utrecht", "Breda"};

TEST_F(PickList, ADoubleClickOnTheThirdSortedLineAnswersTwoAndItsText) {
    ScriptedUser user;
    user.when(3012)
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

TEST_F(PickList, EnterAndOkChooseTheSelectedLineAndAnnulerenEscapeAndTheCloseBoxChooseNothing) {
    struct Way {
        const char* name;
        std::function<void(ScriptedUser::Script&)> leave;
        int index;
        const char* text;
    };
    const Way ways[] = {
        {"Enter", [](ScriptedUser::Script& s) { s.focus(pickListControl).key(VK_ENTER); }, 1, "Breda"},
        {"OK", [](ScriptedUser::Script& s) { s.click(3023); }, 1, "Breda"},
        {"Annuleren", [](ScriptedUser::Script& s) { s.click(3024); }, -1, ""},
        {"Escape", [](ScriptedUser::Script& s) { s.focus(pickListControl).key(VK_ESC); }, -1, ""},
        {"close box", [](ScriptedUser::Script& s) { s.close(); }, -1, ""},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        ScriptedUser user;
        ScriptedUser::Script& script = user.when(3012);
        script.select(pickListControl, 1)   // a mere selection does nothing
            .run([] { EXPECT_TRUE(windowExists(pickListWindow().window)); });
        way.leave(script);
        const PickListChoice pick = runPickList(mainWindow(), places);
        EXPECT_TRUE(user.ok()) << user.report();
        EXPECT_EQ(pick.index, way.index);
        EXPECT_EQ(pick.text, String(way.text));
        EXPECT_FALSE(windowExists(pickListWindow().window));
    }
}

TEST_F(PickList, IsCentredOnTheMainWindowAndNotShownWithoutLines) {
    ScriptedUser user;
    user.when(3012)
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

    ScriptedUser nobody;   // a list without lines could never be left: it is not shown
    const PickListChoice none = runPickList(mainWindow(), {});
    EXPECT_EQ(none.index, -1);
    EXPECT_EQ(none.text, String(""));
    EXPECT_TRUE(nobody.ok()) << nobody.report();
}

}  // namespace
}  // namespace velmaroon::testing
