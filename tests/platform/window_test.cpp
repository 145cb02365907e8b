// Loading, running, closing and destroying windows through their descriptors, with
// the scripted user at the keyboard.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fixture.h"
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "runtime/runtime_error.h"
#include "base/strings.h"
#include "platform/qt_platform_internal.h"
#include "runtime/messages.h"
#include "runtime/platform_interface.h"
#include "runtime/templates.h"
#include "runtime/window.h"

namespace velmaroon::testing {
namespace {

constexpr int fieldA = 101, fieldB = 102, fieldC = 103, okButton = 110, listBox = 120, dropDown = 130, spinner = 140,
              radioOne = 150, radioTwo = 151, checkBox = 160, closeOneButton = 111;

constexpr ControlTemplate formControls[] = {
    {fieldA, ControlKind::EntryField, "", 10, 80, 60, 10, style::tabStop | style::group},
    {fieldB, ControlKind::EntryField, "", 10, 65, 60, 10, style::tabStop},
    {fieldC, ControlKind::EntryField, "", 10, 50, 60, 10, style::tabStop},
    {okButton, ControlKind::PushButton, "OK", 100, 10, 40, 14, style::tabStop | style::defaultButton | style::group},
    {closeOneButton, ControlKind::PushButton, "Een", 150, 10, 40, 14, style::tabStop},
    {listBox, ControlKind::ListBox, "", 100, 40, 60, 40, style::tabStop | style::group},
    {dropDown, ControlKind::DropDownList, "", 170, 20, 60, 50, style::tabStop | style::group},
    {spinner, ControlKind::VertScrollBar, "", 72, 78, 8, 14, style::group},
    {radioOne, ControlKind::AutoRadioButton, "~Vrouw", 10, 30, 40, 10, style::tabStop | style::group},
    {radioTwo, ControlKind::AutoRadioButton, "~Man", 55, 30, 40, 10, 0},
    {checkBox, ControlKind::CheckBox, "Kleur", 10, 15, 40, 10, style::tabStop | style::group},
};

constexpr ControlTemplate frameControls[] = {
    {206, ControlKind::Bitmap, "#301", 150, 5, 20, 20},
    {208, ControlKind::Bitmap, "#302", 180, 5, 30, 30},
    {201, ControlKind::PushButton, "#300", 5, 50, 22, 16, style::iconButton},
    {202, ControlKind::PushButton, "~Ga", 40, 50, 40, 14, style::tabStop | style::defaultButton},
    {203, ControlKind::AutoRadioButton, "Links", 40, 30, 40, 10, style::tabStop | style::group},
    {204, ControlKind::AutoRadioButton, "Rechts", 85, 30, 40, 10, 0},
    {207, ControlKind::StaticText, "~Naam", 110, 10, 30, 8},
    {205, ControlKind::EntryField, "", 40, 10, 60, 10, style::tabStop | style::group},
};

constexpr MenuItemTemplate editItems[] = {{2008, "Namen"}, {2009, "Plaatsen"}};
constexpr MenuItemTemplate fileItems[] = {
    {2001, "Persoon"}, {2004, "Print", menu::disabled}, {0, "", menu::separator}, {2007, "Edit", menu::none, editItems},
    {2011, "Exit"},
};
constexpr MenuItemTemplate relationItems[] = {{2019, "Composiet", menu::checked}, {2020, "Relatie"}};
constexpr MenuItemTemplate barItems[] = {{2000, "Velmaroon", menu::none, fileItems},
                                         {2016, "Relaties", menu::none, relationItems}};
constexpr MenuTemplate menus[] = {{200, barItems}};
constexpr AcceleratorTemplate keys[] = {{0, 'P', accel::ctrl, 2001}};
constexpr AcceleratorTable accelerators[] = {{200, keys}};
const std::uint32_t iconPixels[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
std::uint32_t widePixels[400 * 200] = {};  // a picture far larger than its control
const PictureResource pictures[] = {
    {200, PictureType::Icon, 2, 2, iconPixels},
    {300, PictureType::Icon, 2, 2, iconPixels},
    {301, PictureType::Bitmap, 2, 2, iconPixels},
    {302, PictureType::Bitmap, 400, 200, widePixels},
};

constexpr WindowTemplate windows[] = {
    {100, TemplateKind::Dialog, "Formulier", 40, 40, 240, 110, frame::titleBar | frame::dialogBorder, nullptr,
     formControls},
    {200, TemplateKind::Frame, "Hoofdvenster", 10, 10, 220, 90, frame::standard, "TestFrame", frameControls},
    {210, TemplateKind::Frame, "Kaal", 10, 10, 120, 60, frame::standard, "TestFrame", {}},
};

const ModuleResources module{windows, menus, accelerators, pictures};

// The form dialog: records what reached it.
WindowDescriptor form;
std::vector<std::string> formLog;
std::function<void(int, int)> onFormControl;
std::function<void(int)> onFormCommand;

const WindowHandlers formHandlers =
    WindowHandlers(&form)
        .onLoaded([] { formLog.push_back("loaded"); })
        .onCommand([](int id) {
            formLog.push_back("command " + std::to_string(id));
            if (onFormCommand) onFormCommand(id);
            else if (id == okButton) closeWindow(form, 7);
            else if (id == closeOneButton) closeWindow(form, 1);
        })
        .onControl([](int id, int code) {
            formLog.push_back("control " + std::to_string(id) + " " + std::to_string(code));
            if (onFormControl) onFormControl(id, code);
        })
        .onScroll([](int id, int command) {
            formLog.push_back("scroll " + std::to_string(id) + " " + std::to_string(command));
        });

MessageResult formProcedure(WindowHandle w, Message m, MessageParam a, MessageParam b) {
    return runWindowProcedure(formHandlers, w, m, a, b);
}

WindowDescriptor mainFrame;
std::vector<int> frameCommands;
int frameResizes = 0;
std::function<void()> frameButton;
const WindowHandlers frameHandlers = WindowHandlers(&mainFrame)
                                         .onCommand([](int id) {
                                             frameCommands.push_back(id);
                                             if (frameButton && id == 202) frameButton();
                                         })
                                         .onResized([] { ++frameResizes; })
                                         .withClientKeys();
MessageResult frameProcedure(WindowHandle w, Message m, MessageParam a, MessageParam b) {
    return runWindowProcedure(frameHandlers, w, m, a, b);
}

class Windows : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        setProgramResources(module);
        registerWindowClass("TestFrame", frameProcedure);
        formLog.clear();
        frameCommands.clear();
        frameResizes = 0;
        frameButton = nullptr;
        onFormControl = nullptr;
        onFormCommand = nullptr;
        prepareWindow(form, 100, "Dialog", formProcedure);
        prepareWindow(mainFrame, 200, "Frame", nullptr);
    }
    WindowDescriptor child(int id) { return findChild(form, id, ""); }
};

TEST_F(Windows, RunModalOfAWindowNeverLoadedSaysWindowNotCreatedAndAnswersZero) {
    ScriptedUser user;
    EXPECT_EQ(runModal(form), 0);
    ASSERT_EQ(user.errorBoxes().size(), 1u);
    EXPECT_EQ(user.errorBoxes()[0], "ErrCode: 00000004\nSubCode: 00000000 \nCause: Window not created.");
    // Every other operation on it does nothing but say so.
    closeWindow(form, 1);
    EXPECT_EQ(getProperty(form, property::x), 0);
    EXPECT_EQ(user.errorBoxes().size(), 3u);
}

TEST_F(Windows, ALoadedDialogGetsItsControlsAndTheLoadedMessageOnce) {
    ASSERT_TRUE(loadWindow(form, desktopDescriptor()));
    EXPECT_NE(form.window, 0u);
    EXPECT_EQ(form.client, form.window);
    EXPECT_EQ(formLog, std::vector<std::string>{"loaded"});
    EXPECT_EQ(windowChildren(form.client).size(), std::size(formControls));
    destroyWindow(form);
    EXPECT_EQ(form.window, 0u);
    EXPECT_EQ(form.client, 0u);
}

TEST_F(Windows, AMissingTemplateIsALoadFailure) {
    WindowDescriptor missing;
    prepareWindow(missing, 999, "Dialog", formProcedure);
    ScriptedUser user;
    EXPECT_FALSE(loadWindow(missing, desktopDescriptor()));
    EXPECT_EQ(missing.window, 0u);
    ASSERT_EQ(user.errorBoxes().size(), 1u);
    EXPECT_NE(user.errorBoxes()[0].find("ErrCode: 00000003"), std::string::npos);
    EXPECT_NE(user.errorBoxes()[0].find("Cause: Window load failed."), std::string::npos);
}

TEST_F(Windows, CloseWindowWithOneMakesRunModalAnswerOne) {
    ScriptedUser user;
    user.when(100).click(closeOneButton);
    ASSERT_TRUE(loadWindow(form, desktopDescriptor()));
    EXPECT_EQ(runModal(form), 1);
    EXPECT_TRUE(user.ok()) << user.report();
    // The same descriptor opens the window again after it was destroyed.
    destroyWindow(form);
    user.when(100).key(VK_NEWLINE);  // Enter presses the default button, which closes with 7
    ASSERT_TRUE(loadWindow(form, desktopDescriptor()));
    EXPECT_EQ(runModal(form), 7);
    EXPECT_TRUE(user.ok()) << user.report();
}

TEST_F(Windows, EscapeAndTheCloseBoxCancelADialogAndTheKeeperPutsItsStateBack) {
    // The program's state stands in as one number; the keeper copies it around each loop.
    static int state = 0;
    setModalStateKeeper({[] { return std::shared_ptr<void>(std::make_shared<int>(state)); },
                         [](const std::shared_ptr<void>& kept) { state = *static_cast<const int*>(kept.get()); }});
    struct Way {
        const char* name;
        std::function<void(ScriptedUser::Script&)> leave;
        int result;
        int stateAfter;
    };
    const Way ways[] = {
        {"Escape", [](ScriptedUser::Script& s) { s.focus(fieldA).key(VK_ESC); }, cancelledResult, 1},
        {"close box", [](ScriptedUser::Script& s) { s.close(); }, cancelledResult, 1},
        {"OK", [](ScriptedUser::Script& s) { s.click(okButton); }, 7, 5},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        state = 1;
        formLog.clear();
        const int cancelledBefore = cancelledDialogCount(modalDepth() + 1);
        ScriptedUser user;
        ScriptedUser::Script& script = user.when(100);
        script.run([] { state = 5; });
        way.leave(script);
        ASSERT_TRUE(loadWindow(form, desktopDescriptor()));
        EXPECT_EQ(runModal(form), way.result);
        EXPECT_TRUE(user.ok()) << user.report();
        EXPECT_EQ(state, way.stateAfter);
        EXPECT_EQ(cancelledDialogCount(modalDepth() + 1) - cancelledBefore, way.result == cancelledResult ? 1 : 0);
        // The cancel never reaches the dialog's own command handler.
        EXPECT_EQ(std::count(formLog.begin(), formLog.end(), "command 2"), 0);
        destroyWindow(form);
    }
    setModalStateKeeper({});
}

TEST_F(Windows, AFrameGetsTheMenuAcceleratorsAndIconOfItsIdAndAFrameWithoutGetsNone) {
    ScriptedUser user;
    ASSERT_TRUE(loadWindow(mainFrame, desktopDescriptor()));
    EXPECT_NE(mainFrame.client, mainFrame.window);
    EXPECT_NE(frameMenuBar(mainFrame.window), 0u);
    QWidget* top = QtPlatform::instance()->widget(mainFrame.window);
    EXPECT_EQ(top->property("velmaroonIcon").toInt(), 200);
    EXPECT_EQ(top->property("velmaroonAccelerators").toInt(), 1);
    EXPECT_EQ(application().mainWindow, mainFrame.window);

    WindowDescriptor bare;
    prepareWindow(bare, 210, "Frame", nullptr);
    ASSERT_TRUE(loadWindow(bare, desktopDescriptor()));
    EXPECT_EQ(frameMenuBar(bare.window), 0u);
    QWidget* bareTop = QtPlatform::instance()->widget(bare.window);
    EXPECT_FALSE(bareTop->property("velmaroonIcon").isValid());
    EXPECT_FALSE(bareTop->property("velmaroonAccelerators").isValid());
    EXPECT_TRUE(user.errorBoxes().empty());
    destroyWindow(bare);
}

TEST_F(Windows, MenuCommandsAndButtonsOfAFrameReachItsClient) {
    ScriptedUser user;
    user.when(200).menu(2008).click(202).menu(2011).run([] { closeWindow(mainFrame, 0); });
    ASSERT_TRUE(loadWindow(mainFrame, desktopDescriptor()));
    runModal(mainFrame);
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(frameCommands, (std::vector<int>{2008, 202, 2011}));
}

// A change handler that writes the next field makes that field notify at once, inside
// the first event: three events nest and all run.
TEST_F(Windows, ControlEventsNestThreeDeepAndRun) {
    std::vector<int> depths;
    onFormControl = [&](int id, int code) {
        if (code != EN_CHANGE) return;
        depths.push_back(application().eventDepth);
        if (id == fieldA) setTextProperty(child(fieldB), "b");
        if (id == fieldB) setTextProperty(child(fieldC), "c");
    };
    ScriptedUser user;
    user.when(100).type(fieldA, "x").click(okButton);
    ASSERT_TRUE(loadWindow(form, desktopDescriptor()));
    runModal(form);
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(depths, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(user.errorBoxes().empty());
    EXPECT_EQ(application().eventDepth, 0);
}

TEST_F(Windows, TheSixthNestedControlEventIsRefusedOnceAndTheNextOuterEventRuns) {
    int runs = 0;
    std::vector<int> depths;
    onFormControl = [&](int id, int code) {
        if (id != fieldA || code != EN_CHANGE) return;
        ++runs;
        depths.push_back(application().eventDepth);
        // Each run changes the text again, which notifies again, deeper.
        const String text = getTextProperty(child(fieldA));
        if (text.length() < 20) setTextProperty(child(fieldA), text + String("z"));
    };
    ScriptedUser user;
    user.when(100)
        .type(fieldA, "a")
        .run([&] {
            EXPECT_EQ(runs, 5);
            EXPECT_EQ(user.errorBoxes().size(), 1u);
            EXPECT_EQ(application().eventDepth, 0);
            onFormControl = [&](int, int code) {
                if (code == EN_CHANGE) depths.push_back(-application().eventDepth);
            };
        })
        .type(fieldA, "b")
        .click(okButton);
    ASSERT_TRUE(loadWindow(form, desktopDescriptor()));
    runModal(form);
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(depths, (std::vector<int>{1, 2, 3, 4, 5, -1}));
    ASSERT_EQ(user.errorBoxes().size(), 1u);
    // The sub-code is the control parameter: notification EN_CHANGE, field 101 (0x65).
    EXPECT_EQ(user.errorBoxes()[0], "ErrCode: 00000005\nSubCode: 00040065 \nCause: Recursive event loop.");
}

TEST_F(Windows, FindChildAndDescribeWindowReportTheKindsOfTheControls) {
    ASSERT_TRUE(loadWindow(form, desktopDescriptor()));
    const struct {
        int id;
        const char* kind;
    } cases[] = {
        {fieldA, "Entry Field"},      {okButton, "Push Button"},  {listBox, "Listbox"},   {dropDown, "Combobox"},
        {spinner, "Vert. Scrollbar"}, {radioOne, "Radio Button"}, {checkBox, "Checkbox"},
    };
    for (const auto& c : cases) {
        const WindowDescriptor d = findChild(form, c.id, "Wanted");
        EXPECT_EQ(d.kindName(), "Wanted");
        EXPECT_EQ(d.parent, form.window);
        ASSERT_NE(d.window, 0u) << c.id;
        const WindowDescriptor described = describeWindow(d.window);
        EXPECT_EQ(described.kindName(), c.kind) << c.id;
        EXPECT_EQ(described.id, static_cast<std::uint32_t>(c.id));
        EXPECT_EQ(described.parent, form.window);
    }
    EXPECT_EQ(findChild(form, 4711, "Entry Field").window, 0u);
    // The dialog describes itself with its own descriptor, the desktop is the desktop.
    EXPECT_EQ(describeWindow(form.window).window, form.window);
    EXPECT_EQ(describeWindow(form.window).kindName(), "Dialog");
    EXPECT_EQ(describeWindow(desktopHandle).kindName(), "Desktop");
    EXPECT_EQ(describeWindow(objectHandle).kindName(), "Object");
    EXPECT_EQ(describeWindow(0xFFFFFF).kindName(), "");
    // Property 2 of a control names the dialog.
    EXPECT_EQ(getWindowProperty(child(fieldA), property::parent).window, form.window);
}

TEST_F(Windows, GenericPropertiesReadAndChangeControls) {
    ASSERT_TRUE(loadWindow(form, desktopDescriptor()));
    const WindowDescriptor a = child(fieldA);
    // An empty field answers an empty text, not "no text".
    const String empty = getTextProperty(a);
    EXPECT_FALSE(empty.isAbsent());
    EXPECT_EQ(empty, String(""));
    setTextProperty(a, "Amsterdam");
    EXPECT_EQ(getTextProperty(a), String("Amsterdam"));
    setTextProperty(a, String());  // no text sets the empty text
    EXPECT_EQ(getTextProperty(a), String(""));

    // Geometry from the lower-left corner of the parent.
    setProperty(a, property::x, 30);
    setProperty(a, property::y, 12);
    setProperty(a, property::width, 70);
    setProperty(a, property::height, 20);
    EXPECT_EQ(getProperty(a, property::x), 30);
    EXPECT_EQ(getProperty(a, property::y), 12);
    EXPECT_EQ(getProperty(a, property::width), 70);
    EXPECT_EQ(getProperty(a, property::height), 20);
    QWidget* w = QtPlatform::instance()->widget(a.window);
    EXPECT_EQ(w->y() + w->height(), w->parentWidget()->height() - 12);

    setProperty(a, property::enabled, 0);
    EXPECT_EQ(getProperty(a, property::enabled), 0);
    setProperty(a, property::visible, 0);
    EXPECT_EQ(getProperty(a, property::visible), 0);
    EXPECT_EQ(getProperty(a, property::id), fieldA);
    EXPECT_EQ(getProperty(a, 8), 0);
    EXPECT_EQ(getProperty(a, 99), 0);

    // The dialog's own title and position.
    setTextProperty(form, "Conjunctie");
    EXPECT_EQ(getTextProperty(form), String("Conjunctie"));
    setProperty(form, property::x, 50);
    EXPECT_EQ(getProperty(form, property::x), 50);

    // A mouse pointer is kept as a reference-counted copy.
    auto pointer = std::make_shared<PointerShape>(PointerShape{2, 2, 0, 0, {1, 2, 3, 4}});
    setPointerProperty(a, pointer);
    EXPECT_EQ(getPointerProperty(a), pointer);
    EXPECT_EQ(pointer.use_count(), 2);
    setPointerProperty(a, nullptr);
    EXPECT_EQ(pointer.use_count(), 1);
}

TEST_F(Windows, ClassPropertiesOfButtonsFieldsAndScrollBars) {
    ASSERT_TRUE(loadWindow(form, desktopDescriptor()));
    const WindowDescriptor ok = child(okButton), check = child(checkBox), bar = child(spinner), a = child(fieldA);
    EXPECT_EQ(getProperty(ok, property::defaultButton), 1);
    setProperty(ok, property::defaultButton, 0);
    EXPECT_EQ(getProperty(ok, property::defaultButton), 0);
    EXPECT_EQ(getProperty(check, property::checkState), 0);
    setProperty(check, property::checkState, 1);
    EXPECT_EQ(getProperty(check, property::checkState), 1);

    setProperty(bar, property::rangeMaximum, 1000);
    setProperty(bar, property::position, 750);
    EXPECT_EQ(getProperty(bar, property::rangeMinimum), 0);
    EXPECT_EQ(getProperty(bar, property::rangeMaximum), 1000);
    EXPECT_EQ(getProperty(bar, property::position), 750);
    setProperty(bar, property::rangeMinimum, 10);  // the position and the maximum stay
    EXPECT_EQ(getProperty(bar, property::rangeMaximum), 1000);
    EXPECT_EQ(getProperty(bar, property::position), 750);

    setTextProperty(a, "abcdef");
    setProperty(a, property::selectionStart, 1);
    setProperty(a, property::selectionEnd, 4);
    EXPECT_EQ(getProperty(a, property::selectionStart), 1);
    EXPECT_EQ(getProperty(a, property::selectionEnd), 4);
    setProperty(a, property::textLimit, 3);
    EXPECT_EQ(static_cast<QLineEdit*>(QtPlatform::instance()->widget(a.window))->maxLength(), 3);
}

TEST_F(Windows, ListOperationsAndTheirProperties) {
    ASSERT_TRUE(loadWindow(form, desktopDescriptor()));
    const WindowDescriptor list = child(listBox);
    EXPECT_EQ(getProperty(list, property::firstSelected), -1);  // nothing selected
    EXPECT_EQ(insertItem(list, "Utrecht", listSorted), 0);
    EXPECT_EQ(insertItem(list, "amsterdam", listSorted), 0);
    EXPECT_EQ(insertItem(list, "Zwolle", listSorted), 2);
    EXPECT_EQ(insertItem(list, "Breda", listSorted), 1);
    EXPECT_EQ(insertItem(list, "Ede"), 4);       // at the end
    EXPECT_EQ(insertItem(list, "Delft", 0), 0);  // at an index
    EXPECT_EQ(insertItem(list, "Nergens", 17), listError);
    const std::vector<std::string> expected = {"Delft", "amsterdam", "Breda", "Utrecht", "Zwolle", "Ede"};
    ASSERT_EQ(getProperty(list, property::itemCount), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(itemText(list, i).str(), expected[i]);
    EXPECT_EQ(itemText(list, 6), String(""));
    EXPECT_EQ(getProperty(list, property::firstSelected), -1);

    formLog.clear();
    EXPECT_TRUE(selectItem(list, 2));
    EXPECT_EQ(getProperty(list, property::firstSelected), 2);
    EXPECT_EQ(selectedItem(list), 2);
    EXPECT_EQ(formLog, std::vector<std::string>{"control 120 1"});  // LN_SELECT
    EXPECT_TRUE(selectItem(list, 2, false));
    EXPECT_EQ(selectedItem(list), -1);

    EXPECT_TRUE(setItemText(list, 0, "Den Haag"));
    EXPECT_EQ(itemText(list, 0), String("Den Haag"));
    EXPECT_TRUE(setItemHandle(list, 1, 4711));
    EXPECT_EQ(itemHandle(list, 1), 4711);
    EXPECT_TRUE(deleteItem(list, 0));
    EXPECT_EQ(itemText(list, 0), String("amsterdam"));
    EXPECT_EQ(itemHandle(list, 0), 4711);
    EXPECT_FALSE(deleteItem(list, 10));
    EXPECT_TRUE(setTopItem(list, 0));
    EXPECT_EQ(getProperty(list, property::topItem), 0);
    deleteAllItems(list);
    EXPECT_EQ(getProperty(list, property::itemCount), 0);

    // A drop-down list selects nothing when it is filled.
    const WindowDescriptor months = child(dropDown);
    for (const char* m : {"Januari", "Februari", "Maart"}) insertItem(months, m);
    EXPECT_EQ(getProperty(months, property::firstSelected), -1);
    selectItem(months, 1);
    EXPECT_EQ(getProperty(months, property::firstSelected), 1);
    EXPECT_EQ(getTextProperty(months), String("Februari"));
}

TEST_F(Windows, MenuItemPropertiesSearchSubmenus) {
    ASSERT_TRUE(loadWindow(mainFrame, desktopDescriptor()));
    const WindowDescriptor bar = findChild(mainFrame, 0, "Menu Bar");
    ASSERT_NE(bar.window, 0u);
    EXPECT_EQ(describeWindow(bar.window).kindName(), "Menu Bar");
    EXPECT_EQ(describeWindow(bar.window).parent, mainFrame.window);
    const WindowDescriptor print = findChild(bar, 2004, "Menu Item");
    EXPECT_EQ(getProperty(print, property::enabled), 0);  // greyed
    setProperty(print, property::enabled, 1);
    EXPECT_EQ(getProperty(print, property::enabled), 1);

    const WindowDescriptor names = findChild(bar, 2008, "Menu Item");  // in a submenu of a submenu
    EXPECT_EQ(getTextProperty(names), String("Namen"));
    setTextProperty(names, "Personen");
    EXPECT_EQ(getTextProperty(names), String("Personen"));

    const WindowDescriptor composite = findChild(mainFrame, 2019, "Menu Item");  // the frame stands for its bar
    const WindowDescriptor relation = findChild(bar, 2020, "Menu Item");
    EXPECT_EQ(getProperty(composite, property::itemChecked), 1);
    EXPECT_EQ(getProperty(relation, property::itemChecked), 0);
    setProperty(composite, property::itemChecked, 0);
    setProperty(relation, property::itemChecked, 1);
    EXPECT_EQ(getProperty(composite, property::itemChecked), 0);
    EXPECT_EQ(getProperty(relation, property::itemChecked), 1);
    // On screen only the checked item shows a mark: the others show no empty box.
    const auto action = [](int id) -> QAction* {
        for (QAction* a : QtPlatform::instance()->widget(mainFrame.window)->findChildren<QAction*>())
            if (a->data().toInt() == id) return a;
        return nullptr;
    };
    for (int id : {2001, 2008, 2019}) {
        ASSERT_NE(action(id), nullptr) << id;
        EXPECT_FALSE(action(id)->isCheckable()) << id;
    }
    ASSERT_NE(action(2020), nullptr);
    EXPECT_TRUE(action(2020)->isCheckable());
    EXPECT_TRUE(action(2020)->isChecked());

    const WindowDescriptor submenu = findChild(bar, 2016, "Sub Menu");
    setProperty(submenu, property::enabled, 0);
    EXPECT_EQ(getProperty(submenu, property::enabled), 0);
}

TEST_F(Windows, TheSpinnerDoesNotMoveByItselfAndReportsItsArrows) {
    std::vector<int> positions;
    ScriptedUser user;
    user.when(100)
        .run([] {
            setProperty(findChild(form, spinner, ""), property::rangeMaximum, 1000);
            setProperty(findChild(form, spinner, ""), property::position, 500);
        })
        .spinUp(spinner)
        .run([&] { positions.push_back(getProperty(findChild(form, spinner, ""), property::position)); })
        .spinDown(spinner, 2)
        .run([&] { positions.push_back(getProperty(findChild(form, spinner, ""), property::position)); })
        .click(okButton);
    ASSERT_TRUE(loadWindow(form, desktopDescriptor()));
    runModal(form);
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(positions, (std::vector<int>{500, 500}));
    std::vector<std::string> scrolls;
    for (const std::string& entry : formLog)
        if (entry.starts_with("scroll")) scrolls.push_back(entry);
    EXPECT_EQ(scrolls, (std::vector<std::string>{"scroll 140 1", "scroll 140 2", "scroll 140 2"}));
}

TEST_F(Windows, FocusLossAndClicksOfAutomaticRadioButtonsNotify) {
    std::vector<std::string> seen;
    onFormControl = [&](int id, int code) {
        if (id == fieldA && code == EN_KILLFOCUS)
            seen.push_back("kill " + getTextProperty(findChild(form, fieldA, "")).str());
        if (id == radioTwo && code == BN_CLICKED) seen.push_back("man");
    };
    ScriptedUser user;
    user.when(100).type(fieldA, "5-5-50").focus(fieldB).click(radioOne).click(radioTwo).click(okButton);
    ASSERT_TRUE(loadWindow(form, desktopDescriptor()));
    runModal(form);
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(seen, (std::vector<std::string>{"kill 5-5-50", "man"}));
    // An automatic radio button clears the others of its group.
    EXPECT_EQ(getProperty(findChild(form, radioOne, ""), property::checkState), 0);
    EXPECT_EQ(getProperty(findChild(form, radioTwo, ""), property::checkState), 1);
}

TEST_F(Windows, ClientKeysMoveTheFocusFollowMnemonicsAndPressTheDefaultButton) {
    Platform& p = testPlatform();
    std::vector<WindowHandle> focus;
    ScriptedUser user;
    user.when(200)
        .run([&] { focus.push_back(p.focus()); })
        .key(VK_TAB)
        .run([&] { focus.push_back(p.focus()); })
        .key(VK_RIGHT)  // within the group of the radio buttons: clicks the one reached
        .run([&] { focus.push_back(p.focus()); })
        .key(VK_BACKTAB)
        .run([&] { focus.push_back(p.focus()); })
        .character('g')   // the mnemonic of "~Ga"
        .key(VK_NEWLINE)  // the default button
        .character('n')   // the label "~Naam" leads to the field after it
        .run([&] { focus.push_back(p.focus()); })
        .run([] { closeWindow(mainFrame, 0); });
    ASSERT_TRUE(loadWindow(mainFrame, desktopDescriptor()));
    runModal(mainFrame);
    EXPECT_TRUE(user.ok()) << user.report();
    auto handle = [](int id) { return childWithId(mainFrame.client, id); };
    EXPECT_EQ(focus, (std::vector<WindowHandle>{handle(202), handle(203), handle(204), handle(203), handle(205)}));
    // Back-Tab reached the first radio button, which was clicked again.
    EXPECT_EQ(p.checkState(handle(203)), 1);
    EXPECT_EQ(p.checkState(handle(204)), 0);
    EXPECT_EQ(frameCommands, (std::vector<int>{202, 202}));
}

TEST_F(Windows, APictureButtonShowsTheIconOfItsText) {
    ASSERT_TRUE(loadWindow(mainFrame, desktopDescriptor()));
    auto* button = qobject_cast<QPushButton*>(QtPlatform::instance()->widget(childWithId(mainFrame.client, 201)));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->icon().isNull());
    EXPECT_TRUE(button->text().isEmpty());
    EXPECT_EQ(button->iconSize(), QSize(2, 2));
}

TEST_F(Windows, QuitAsksTheMainWindowAndEndsItsLoop) {
    int asked = 0;
    static int* askedPointer;
    askedPointer = &asked;
    static const WindowHandlers refusing =
        WindowHandlers(&mainFrame)
            .onCommand([](int id) {
                if (id == 202 && frameButton) frameButton();
            })
            .onOther([](Message m, MessageParam, MessageParam, bool& handled) -> MessageResult {
                if (m != WM_GUIQUERYQUIT) return 0;
                handled = true;
                return ++*askedPointer > 1;  // the first quit is refused, the second goes ahead
            });
    registerWindowClass("TestFrame", [](WindowHandle w, Message m, MessageParam a, MessageParam b) {
        return runWindowProcedure(refusing, w, m, a, b);
    });
    ScriptedUser user;
    user.when(200)
        .run([] { quitApplication(3); })
        .settle()
        .run([&] { EXPECT_EQ(asked, 1); })
        .click(202);  // opens the form, from which the program quits
    user.when(100).run([] { quitApplication(4); }).settle();
    user.when(100);  // shown once more on the way out
    frameButton = [] {
        ASSERT_TRUE(loadWindow(form, mainFrame));
        EXPECT_EQ(runModal(form), 0);  // ended by the quit
        // A window opened while the quit unwinds the loops runs no loop of its own.
        EXPECT_EQ(runModal(form), 0);
        destroyWindow(form);
    };
    ASSERT_TRUE(loadWindow(mainFrame, desktopDescriptor()));
    EXPECT_EQ(runModal(mainFrame), 0);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(endApplication(), 4);
    EXPECT_TRUE(user.ok()) << user.report();
}

namespace velmaroon::testing {
namespace {

int parentResizedSeen = 0;
WindowProcedure replacedByCounter = nullptr;
MessageResult countingProcedure(WindowHandle w, Message m, MessageParam a, MessageParam b) {
    if (m == WM_GUIPARENTRESIZED) ++parentResizedSeen;
    return replacedByCounter(w, m, a, b);
}

TEST_F(Windows, ResizingAFrameTellsItsClientAndAllDescendantsAndKeepsControlsAtTheLowerEdge) {
    ASSERT_TRUE(loadWindow(mainFrame, desktopDescriptor()));
    QtPlatform& p = *QtPlatform::instance();
    const WindowDescriptor go = findChild(mainFrame, 202, "Push Button");
    // Dialog units become pixels with the font's metrics, from the lower-left corner.
    EXPECT_EQ(getProperty(go, property::x), p.pixelsX(40));
    EXPECT_EQ(getProperty(go, property::y), p.pixelsY(50));
    EXPECT_EQ(getProperty(go, property::width), p.pixelsX(40));
    EXPECT_EQ(getProperty(mainFrame, property::width), p.pixelsX(220));
    EXPECT_EQ(getProperty(mainFrame, property::x), p.pixelsX(10));
    EXPECT_EQ(getTextProperty(mainFrame), String("Hoofdvenster"));

    parentResizedSeen = 0;
    replacedByCounter = subclassWindow(go.window, countingProcedure);
    const long yBefore = getProperty(go, property::y);
    setProperty(mainFrame, property::height, getProperty(mainFrame, property::height) + 40);
    setProperty(mainFrame, property::width, 300);
    EXPECT_EQ(getProperty(mainFrame, property::width), 300);
    EXPECT_EQ(getProperty(go, property::y), yBefore);
    EXPECT_EQ(frameResizes, 2);
    EXPECT_EQ(parentResizedSeen, 2);
    setProperty(mainFrame, property::x, 33);  // a move is no resize
    EXPECT_EQ(getProperty(mainFrame, property::x), 33);
    EXPECT_EQ(frameResizes, 2);
}

TEST_F(Windows, RuntimeMessagesAndPaintReachTheirWindows) {
    ASSERT_TRUE(loadWindow(mainFrame, desktopDescriptor()));
    ASSERT_TRUE(loadWindow(form, desktopDescriptor()));
    EXPECT_EQ(sendMessage(form.window, WM_GUIDATAINDEX), -1);
    EXPECT_EQ(sendMessage(mainFrame.window, WM_GUIDATAINDEX), -1);
    EXPECT_EQ(sendMessage(findChild(form, fieldA, "").window, WM_GUIDATAINDEX), 0);
    EXPECT_EQ(sendMessage(form.window, WM_GUIQUERYQUIT), 1);
    EXPECT_EQ(sendMessage(form.window, WM_GUIQUERYHELPLIBRARY), 0);
    EXPECT_NE(windowRecord(form.window), nullptr);
    EXPECT_EQ(windowRecord(form.window)->id, 100);

    int paints = 0;
    static int* paintCounter;
    paintCounter = &paints;
    static const WindowHandlers painting = WindowHandlers(&mainFrame).onPaint([] { ++*paintCounter; });
    registerWindowClass("Painted", [](WindowHandle w, Message m, MessageParam a, MessageParam b) {
        return runWindowProcedure(painting, w, m, a, b);
    });
    destroyWindow(mainFrame);
    static constexpr WindowTemplate paintedTemplates[] = {
        {200, TemplateKind::Frame, "Verf", 10, 10, 120, 60, frame::standard, "Painted", {}}};
    static const ModuleResources paintedModule{paintedTemplates};
    prepareWindow(mainFrame, 200, "Frame", nullptr, registerModule(paintedModule));
    ASSERT_TRUE(loadWindow(mainFrame, desktopDescriptor()));
    setProperty(mainFrame, property::visible, 1);
    for (int i = 0; i < 100 && paints == 0; ++i) processPendingEvents();
    EXPECT_EQ(paints, 1);
    // A repaint of the toolkit's own (behind a control that changed) is no WM_PAINT;
    // an invalidated window gets one.
    QtPlatform::instance()->widget(mainFrame.client)->repaint();
    EXPECT_EQ(paints, 1);
    invalidateWindow(mainFrame);
    QtPlatform::instance()->widget(mainFrame.client)->repaint();
    EXPECT_EQ(paints, 2);
    // The client draws into its backing image, which is as large as the client.
    QImage* backing = QtPlatform::instance()->backingImage(mainFrame.client);
    ASSERT_NE(backing, nullptr);
    EXPECT_EQ(backing->size(), QtPlatform::instance()->widget(mainFrame.client)->size());
}

TEST_F(Windows, DropDownChoicesSelectThenEnterAndASetTextNotifiesOnlyWhenItChanges) {
    ScriptedUser user;
    user.when(100)
        .run([] {
            const WindowDescriptor box = findChild(form, dropDown, "");
            for (const char* m : {"Januari", "Februari", "Maart"}) insertItem(box, m);
            formLog.clear();
        })
        .choose(dropDown, 2)
        .run([] {
            EXPECT_EQ(formLog, (std::vector<std::string>{"control 130 3", "control 130 5"}));
            formLog.clear();
            setTextProperty(findChild(form, fieldB, ""), "5 Mei 1950");
            setTextProperty(findChild(form, fieldB, ""), "5 Mei 1950");
            EXPECT_EQ(formLog, (std::vector<std::string>{"control 102 4"}));
        })
        .click(okButton);
    ASSERT_TRUE(loadWindow(form, desktopDescriptor()));
    runModal(form);
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(getProperty(findChild(form, dropDown, ""), property::firstSelected), 2);
}

TEST_F(Windows, ADialogOfFixedSizeHasNoMinimiseOrMaximiseButtonButItsTitleAndCloseBox) {
    ASSERT_TRUE(loadWindow(form, desktopDescriptor()));
    const Qt::WindowFlags flags = QtPlatform::instance()->widget(form.window)->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    destroyWindow(form);
}

TEST_F(Windows, ABitmapStaticShowsTheBitmapOfItsText) {
    ASSERT_TRUE(loadWindow(mainFrame, desktopDescriptor()));
    auto* label = qobject_cast<QLabel*>(QtPlatform::instance()->widget(childWithId(mainFrame.client, 206)));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->pixmap().size(), QSize(2, 2));
    EXPECT_EQ(describeWindow(childWithId(mainFrame.client, 206)).kindName(), "Bitmap");
    // A picture larger than its control is shown whole, smaller, in its proportions.
    setProperty(mainFrame, property::visible, 1);
    processPendingEvents();
    auto* small = qobject_cast<QLabel*>(QtPlatform::instance()->widget(childWithId(mainFrame.client, 208)));
    ASSERT_NE(small, nullptr);
    const QSize shown = small->pixmap().size();
    EXPECT_EQ(shown.width(), small->width());
    EXPECT_LE(shown.height(), small->height());
    EXPECT_NEAR(shown.width(), 2 * shown.height(), 1);
}

}  // namespace
}  // namespace velmaroon::testing

namespace velmaroon::testing {
namespace {

TEST_F(Windows, TextsCrossTheScreenBoundaryInCodePage437) {
    ScriptedUser user;
    user.when(100)
        .type(fieldA, String("Jos\x82"))  // "José" in the program's code page
        .run([] {
            auto* edit = qobject_cast<QLineEdit*>(QtPlatform::instance()->widget(findChild(form, fieldA, "").window));
            EXPECT_EQ(edit->text(), QString::fromUtf8("José"));
            EXPECT_EQ(getTextProperty(findChild(form, fieldA, "")), String("Jos\x82"));
            edit->setText(QString::fromUtf8("Zoë €"));  // a sign the code page lacks becomes '?'
            EXPECT_EQ(getTextProperty(findChild(form, fieldA, "")), String("Zo\x89 ?"));
        })
        .click(okButton);
    ASSERT_TRUE(loadWindow(form, desktopDescriptor()));
    runModal(form);
    EXPECT_TRUE(user.ok()) << user.report();
}

TEST_F(Windows, AMnemonicInADialogClicksItsButtonAndArrowsStayInTheGroup) {
    Platform& p = testPlatform();
    ScriptedUser user;
    user.when(100)
        .focus(checkBox)
        .character('m')  // "~Man"
        .run([&] {
            EXPECT_EQ(p.checkState(findChild(form, radioTwo, "").window), 1);
            EXPECT_EQ(p.focus(), findChild(form, radioTwo, "").window);
        })
        .key(VK_LEFT)  // back to "~Vrouw", which is clicked
        .run([&] { EXPECT_EQ(p.checkState(findChild(form, radioOne, "").window), 1); })
        .key(VK_LEFT)  // the group wraps around
        .run([&] { EXPECT_EQ(p.focus(), findChild(form, radioTwo, "").window); })
        .click(okButton);
    ASSERT_TRUE(loadWindow(form, desktopDescriptor()));
    runModal(form);
    EXPECT_TRUE(user.ok()) << user.report();
}

TEST_F(Windows, ParentAndOwnerPropertiesMoveAControl) {
    ASSERT_TRUE(loadWindow(form, desktopDescriptor()));
    ASSERT_TRUE(loadWindow(mainFrame, desktopDescriptor()));
    const WindowDescriptor field = findChild(form, fieldC, "");
    setWindowProperty(field, property::parent, mainFrame);
    EXPECT_EQ(windowParent(field.window), mainFrame.client);
    EXPECT_EQ(windowOwner(field.window), mainFrame.client);
    EXPECT_EQ(windowChildren(mainFrame.client).back(), field.window);  // on top
    EXPECT_EQ(QtPlatform::instance()->widget(field.window)->parentWidget(),
              QtPlatform::instance()->widget(mainFrame.client));
    EXPECT_EQ(getWindowProperty(field, property::parent).window, mainFrame.window);  // the client answers for its frame
    setWindowProperty(field, property::owner, form);
    EXPECT_EQ(windowOwner(field.window), form.window);
    EXPECT_EQ(findChild(mainFrame, fieldC, "").window, field.window);
}

}  // namespace
}  // namespace velmaroon::testing

// The toolkit may still name a destroyed window as the active one (a queued
// activation of the owner of a dialog that closed arrives after the owner went):
// such a window is never given as the active one, nor as the parent of the
// toolkit's own dialogs, which would be deleted with its widget.
TEST_F(Windows, ADestroyedWindowIsNeverTheActiveOneNorTheParentOfADialog) {
    ASSERT_TRUE(loadWindow(mainFrame, desktopDescriptor()));
    ASSERT_TRUE(loadWindow(form, mainFrame));
    QtPlatform& platform = *QtPlatform::instance();
    setProperty(form, property::visible, 1);
    currentPlatform()->activate(form.window);
    EXPECT_EQ(platform.activeWidget(), platform.widget(form.window)) << "a live window is the active one";
    EXPECT_EQ(currentPlatform()->activeWindow(), form.window);
    const QPointer<QWidget> gone = platform.widget(form.window);
    destroyWindow(form);
    ASSERT_TRUE(gone) << "the toolkit deletes the widget later, from an event loop";
    QApplication::setActiveWindow(gone);
    EXPECT_EQ(platform.activeWidget(), nullptr);
    EXPECT_EQ(currentPlatform()->activeWindow(), 0u);
    const QPointer<QDialog> dialog = new QDialog(platform.activeWidget());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(gone);
    EXPECT_TRUE(dialog) << "deleted with the widget of the destroyed window";
    delete dialog.data();
}

}  // namespace
}  // namespace velmaroon::testing
