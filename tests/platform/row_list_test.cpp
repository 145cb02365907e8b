// The row list (ControlKind::RowList): a list whose rows the program hands over
// and the screen asks for only while they are in view.
#include <gtest/gtest.h>

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "fixture.h"
#include "runtime/list_rows.h"
#include "base/strings.h"
#include "platform/qt_platform_internal.h"
#include "runtime/messages.h"
#include "runtime/templates.h"
#include "runtime/window.h"

namespace velmaroon::testing {
namespace {

// Fills a list in a small dialog from a source that counts the texts it hands out, and checks what
// the list shows, selects and refuses. SetUp loads the dialog before a test; the test hands over
// the rows, and draw() makes the screen ask for their texts. The tests share the dialog and the
// notification codes, so SetUp clears the codes and prepares the descriptor anew.
constexpr int rowList = 301, listBox = 302;
constexpr ControlTemplate controls[] = {
    {rowList, ControlKind::RowList, "", 10, 40, 100, 80, style::tabStop | style::group},
    {listBox, ControlKind::ListBox, "", 120, 40, 60, 80, style::tabStop | style::group},
};
constexpr WindowTemplate windows[] = {
    {300, TemplateKind::Dialog, "Rijen", 40, 40, 200, 130, frame::titleBar | frame::dialogBorder, nullptr, controls},
};
const ModuleResources module{windows};

// "Regel 0" to "Regel count - 1", counting the texts asked for.
struct CountedRows : ListRows {
    explicit CountedRows(int count) : rows(count) {}
    int count() const override { return rows; }
    String text(int row) const override {
        ++asked;
        return String("Regel " + std::to_string(row));
    }
    int rows;
    // Mutable because text() is const; a test sets it back to 0 to count from a given moment.
    mutable int asked = 0;
};

WindowDescriptor dialog;
std::vector<int> notified;
// Keeps the codes of the row list alone, in order of arrival; those of the list box are dropped.
const WindowHandlers handlers = WindowHandlers(&dialog).onControl([](int id, int code) {
    if (id == rowList) notified.push_back(code);
});
MessageResult procedure(WindowHandle w, Message m, MessageParam a, MessageParam b) {
    return runWindowProcedure(handlers, w, m, a, b);
}

class RowLists : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        setProgramResources(module);
        notified.clear();
        prepareWindow(dialog, 300, "Dialog", procedure);
        ASSERT_TRUE(loadWindow(dialog, desktopDescriptor()));
    }
    // The list as the screen shows it, drawn now.
    static void draw() { QtPlatform::instance()->widget(dialog.window)->grab(); }
};

TEST_F(RowLists, AMillionRowsAreAskedForOnlyWhileInView) {
    const WindowDescriptor list = findChild(dialog, rowList, "");
    auto rows = std::make_shared<CountedRows>(1'000'000);
    ASSERT_TRUE(setListRows(list, rows));
    draw();
    const long inView = getProperty(list, property::visibleItems);
    EXPECT_GT(inView, 3);
    EXPECT_GT(rows->asked, 0);
    // The limit depends on the rows in view, not on the number of rows: with 8 in view, at most 24
    // texts of the million.
    EXPECT_LE(rows->asked, 3 * inView);
    EXPECT_EQ(getProperty(list, property::itemCount), 1'000'000);
    EXPECT_EQ(selectedItem(list), -1);
    EXPECT_EQ(getProperty(list, property::topItem), 0);

    // A row far down, selected: it comes into view, and only its neighbours are asked for.
    rows->asked = 0;
    EXPECT_TRUE(selectItem(list, 765'432));
    draw();
    EXPECT_EQ(selectedItem(list), 765'432);
    EXPECT_EQ(notified, std::vector<int>{LN_SELECT});
    const long top = getProperty(list, property::topItem);
    EXPECT_LE(top, 765'432);
    // The row must lie between top and top + inView - 1: with 8 in view, 765,425 is the lowest top
    // that still shows row 765,432.
    EXPECT_GT(top + inView, 765'432);
    EXPECT_LE(rows->asked, 3 * inView + 1);
    EXPECT_EQ(itemText(list, 999'999), String("Regel 999999"));
    // With false the row is deselected, which leaves -1 as with fresh rows.
    EXPECT_TRUE(selectItem(list, 765'432, false));
    EXPECT_EQ(selectedItem(list), -1);
}

TEST_F(RowLists, NewRowsReplaceTheOldFromTheTopAndTheListHoldsNoItemsOfItsOwn) {
    const WindowDescriptor list = findChild(dialog, rowList, "");
    setListRows(list, std::make_shared<CountedRows>(500));
    selectItem(list, 400);
    setListRows(list, std::make_shared<CountedRows>(3));
    EXPECT_EQ(getProperty(list, property::itemCount), 3);
    EXPECT_EQ(selectedItem(list), -1);
    EXPECT_EQ(getProperty(list, property::topItem), 0);
    // The rows are now 0 to 2, so 3 is the first index past the end, though the earlier 500 rows
    // had it.
    EXPECT_FALSE(selectItem(list, 3));
    EXPECT_EQ(insertItem(list, "Eigen"), listError);
    EXPECT_EQ(getProperty(list, property::itemCount), 3);
    // A null source is allowed and empties the list.
    setListRows(list, nullptr);
    EXPECT_EQ(getProperty(list, property::itemCount), 0);
    // Only a row list takes rows.
    EXPECT_FALSE(setListRows(findChild(dialog, listBox, ""), std::make_shared<CountedRows>(3)));
}

}  // namespace
}  // namespace velmaroon::testing
