// The pick list: sorted lines, a choice by double click or Enter, and no way out
// without a choice.
#include "app/pick_list.h"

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

TEST_F(PickList, EscapeAndTheCloseBoxLeaveItOpenAndEnterOnALineChoosesIt) {
    ScriptedUser user;
    user.when(3012)
        .focus(pickListControl)
        .key(VK_ESC)
        .close()
        .run([] { EXPECT_TRUE(windowExists(pickListWindow().window)); })
        .select(pickListControl, 1)   // a mere selection does nothing
        .run([] { EXPECT_TRUE(windowExists(pickListWindow().window)); })
        .key(VK_ENTER);
    const PickListChoice pick = runPickList(mainWindow(), places);
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(pick.index, 1);
    EXPECT_EQ(pick.text, String("Breda"));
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
