// A small dialog as the program's dialogs are written, driven by the scripted user:
// typing, a field that normalises itself when it loses the focus, a spinner, a list
// in a nested modal window and a result.
#include <cstdlib>
#include <string>

#include "fixture.h"
#include "base/strings.h"
#include "platform/qt_platform_internal.h"
#include "runtime/messages.h"
#include "runtime/templates.h"
#include "runtime/window.h"

namespace velmaroon::testing {
namespace {

// The handlers and the test scripts address the controls by these numbers, so a control's id in
// the templates, the handlers and the scripts must stay the same.
constexpr int numberField = 401, spinnerBar = 402, pickButton = 403, choiceField = 404, okButton = 405;
constexpr int pickList = 411;

// The bar has no tabStop, and choiceField is readOnly: its text comes only from the nested
// dialog's result.
constexpr ControlTemplate askControls[] = {
    {numberField, ControlKind::EntryField, "", 11, 53, 50, 8, style::tabStop | style::group},
    {spinnerBar, ControlKind::VertScrollBar, "", 64, 49, 10, 14},
    {pickButton, ControlKind::PushButton, "~Kies", 11, 30, 40, 12, style::tabStop | style::group},
    {choiceField, ControlKind::EntryField, "", 60, 31, 80, 8, style::tabStop | style::readOnly},
    {okButton, ControlKind::PushButton, "OK", 100, 8, 40, 14, style::tabStop | style::defaultButton | style::group},
};
constexpr ControlTemplate pickControls[] = {
    {pickList, ControlKind::ListBox, "", 10, 10, 175, 173, style::tabStop},
};
constexpr WindowTemplate windows[] = {
    {400, TemplateKind::Dialog, "Getal", 145, 71, 150, 70, frame::titleBar | frame::dialogBorder, nullptr, askControls},
    {410, TemplateKind::Dialog, "", 66, 33, 196, 193, frame::dialogBorder, nullptr, pickControls},
};
// The numbers given to prepareWindow, 400 and 410, are the first entries of these templates; SetUp
// hands the module over before a dialog is prepared.
const ModuleResources module{windows};

// The handlers capture nothing and share their state through these variables and the two
// descriptors. It outlives a test, so SetUp puts it back.
int number = 0;
String chosen;
std::vector<std::string> log;

WindowDescriptor askDialog, pickDialog;

// Looks the control up afresh on each call, so it can be used only while askDialog is loaded.
WindowDescriptor control(int id) { return findChild(askDialog, id, ""); }

// Copies number to both controls without limiting it. The bar stops at its own range: with number
// at 2000 its position reads 1000.
void showNumber() {
    setTextProperty(control(numberField), String(std::to_string(number)));
    setProperty(control(spinnerBar), property::position, number);
}

// The selected index becomes the dialog's result, which runModal returns to the pickButton
// handler.
const WindowHandlers pickHandlers = WindowHandlers(&pickDialog).onControl([](int id, int code) {
    if (id == pickList && code == LN_ENTER) closeWindow(pickDialog, selectedItem(findChild(pickDialog, pickList, "")));
});

MessageResult pickProcedure(WindowHandle w, Message m, MessageParam a, MessageParam b) {
    return runWindowProcedure(pickHandlers, w, m, a, b);
}

const WindowHandlers askHandlers = WindowHandlers(&askDialog)
                                       .onLoaded([] {
                                           // The range goes first, because showNumber sets a
                                           // position that the bar holds within it.
                                           setProperty(control(spinnerBar), property::rangeMaximum, 1000);
                                           showNumber();
                                       })
                                       .onCommand([](int id) {
                                           if (id == okButton) {
                                               closeWindow(askDialog, number);
                                           } else if (id == pickButton) {
                                               // The list can be filled only once the window is
                                               // loaded, and must be full before runModal starts
                                               // handling input.
                                               prepareWindow(pickDialog, 410, "Dialog", pickProcedure);
                                               // When loading fails, chosen, its field and the log
                                               // stay as they were.
                                               if (!loadWindow(pickDialog, askDialog)) return;
                                               const WindowDescriptor list = findChild(pickDialog, pickList, "");
                                               // Inserted sorted, so the indexes follow the
                                               // alphabet and not this order: Utrecht goes in first
                                               // but ends at index 2.
                                               for (const char* name : {"Utrecht", "Arnhem", "Zwolle", "Breda"})
                                                   insertItem(list, name, listSorted);
                                               const int index = runModal(pickDialog);
                                               // The text is read before destroyWindow, since the
                                               // list goes with its window.
                                               chosen = itemText(list, index);
                                               destroyWindow(pickDialog);
                                               setTextProperty(control(choiceField), chosen);
                                               log.push_back("chose " + chosen.str());
                                           }
                                       })
                                       .onControl([](int id, int code) {
                                           if (id != numberField) return;
                                           if (code == EN_CHANGE) {
                                               // No limit is applied while typing: "2000" passes
                                               // through 2, 20, 200 and 2000. An emptied field
                                               // gives 0.
                                               number = std::atoi(getTextProperty(control(numberField)).c_str());
                                               setProperty(control(spinnerBar), property::position, number);
                                           } else if (code == EN_KILLFOCUS) {
                                               // Leaving the field brings the number into 1 to 999:
                                               // 2000 becomes 999, and the 0 of an empty field
                                               // becomes 1.
                                               number = std::clamp(number, 1, 999);
                                               log.push_back("normalised " + std::to_string(number));
                                               showNumber();
                                           }
                                       })
                                       .onScroll([](int id, int command) {
                                           if (id != spinnerBar) return;
                                           // Up lowers the number and down raises it: from 999,
                                           // three ups and one down give 997.
                                           if (command == SB_LINEUP) --number;
                                           if (command == SB_LINEDOWN) ++number;
                                           showNumber();
                                       });

MessageResult askProcedure(WindowHandle w, Message m, MessageParam a, MessageParam b) {
    return runWindowProcedure(askHandlers, w, m, a, b);
}

// SetUp only prepares the dialog and run loads it, so a test can prepare it again with another
// procedure in between.
class Demonstration : public WindowTest {
protected:
    void SetUp() override {
        // The base class resets the window system and starts the application, so it must come
        // before the resources and the dialog are set up.
        WindowTest::SetUp();
        setProgramResources(module);
        number = 7;
        chosen = String();
        log.clear();
        prepareWindow(askDialog, 400, "Dialog", askProcedure);
    }
    // Blocks until the dialog closes, so the scripts must be registered beforehand. Returns the
    // value given to closeWindow, or -1 when the dialog can't be loaded.
    int run() {
        if (!loadWindow(askDialog, desktopDescriptor())) return -1;
        const int result = runModal(askDialog);
        destroyWindow(askDialog);
        return result;
    }
};

TEST_F(Demonstration, TypingSpinningLeavingAndChoosingFromANestedList) {
    ScriptedUser user;
    user.when(400)
        .run([] { EXPECT_EQ(getTextProperty(control(numberField)), String("7")); })
        .clear(numberField)
        .type(numberField, "2000")
        .run([] {
            EXPECT_EQ(number, 2000);                                                // every keystroke counts at once
            EXPECT_EQ(getProperty(control(spinnerBar), property::position), 1000);  // the bar shows what it can
        })
        .leave()
        .run([] { EXPECT_EQ(getTextProperty(control(numberField)), String("999")); })
        .spinUp(spinnerBar, 3)
        .spinDown(spinnerBar)
        .run([] {
            EXPECT_EQ(getTextProperty(control(numberField)), String("997"));
            EXPECT_EQ(getProperty(control(spinnerBar), property::position), 997);
        })
        .click(pickButton)
        .click(okButton);
    // Registered now, though the window opens only when the first script clicks pickButton.
    user.when(410)
        .run([] { EXPECT_EQ(itemText(findChild(pickDialog, pickList, ""), 0), String("Arnhem")); })
        .choose(pickList, 2);
    EXPECT_EQ(run(), 997);
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(chosen, String("Utrecht"));  // Arnhem, Breda, Utrecht, Zwolle
    // The exact log also shows that the field was normalised just once, on leaving it, and before
    // the choice.
    EXPECT_EQ(log, (std::vector<std::string>{"normalised 999", "chose Utrecht"}));
}

TEST_F(Demonstration, ClosingTheNestedWindowPaintsTheDialogAgainAndMakesItActive) {
    int paints = 0;
    // The static handlers are built once per process, so they count through this pointer, which
    // each run of the test aims at its own paints.
    static int* counter;
    counter = &paints;
    // A copy of askHandlers with a paint handler added, so the dialog otherwise behaves as usual.
    static const WindowHandlers counting = WindowHandlers(askHandlers).onPaint([] { ++*counter; });
    prepareWindow(askDialog, 400, "Dialog", [](WindowHandle w, Message m, MessageParam a, MessageParam b) {
        return runWindowProcedure(counting, w, m, a, b);
    });
    QtPlatform& p = *QtPlatform::instance();
    int paintsBefore = -1;
    ScriptedUser user;
    user.when(400)
        .run([&] {
            // Waits for the first paint, so that it isn't mistaken for the one after the nested
            // window closes. The limit of 50 rounds makes a missing paint fail the test instead of
            // hanging it.
            for (int i = 0; i < 50 && paints == 0; ++i) processPendingEvents();
        })
        .run([&] { paintsBefore = paints; })
        .click(pickButton)
        .run([&] {
            for (int i = 0; i < 50 && paints == paintsBefore; ++i) processPendingEvents();
            EXPECT_GT(paints, paintsBefore);
            EXPECT_EQ(p.activeWindow(), askDialog.window);
        })
        .click(okButton);
    user.when(410).choose(pickList, 1);
    EXPECT_EQ(run(), 7);
    EXPECT_TRUE(user.ok()) << user.report();
    // Still -1 if the step that records it never ran, and 0 if the dialog was never painted before
    // the click.
    EXPECT_GE(paintsBefore, 1);
}

TEST_F(Demonstration, TheScriptedUserReportsAWindowThatNeverAppearsAndOneLeftOpen) {
    ScriptedUser user;
    user.setIdleTimeout(50);
    user.when(400).type(numberField, "5");  // never closes the dialog
    user.when(410).choose(pickList, 0);     // never opened
    // The script never clicks okButton, so this 0 comes from the forced closing and not from
    // number.
    EXPECT_EQ(run(), 0);                    // closed for the test, which goes on
    EXPECT_FALSE(user.ok());
    EXPECT_NE(user.report().find("window 400: still open after its script"), std::string::npos) << user.report();
    EXPECT_NE(user.report().find("window 410 never appeared"), std::string::npos) << user.report();
}

TEST_F(Demonstration, AWindowWithoutAScriptAndAMissingControlAreProblems) {
    ScriptedUser user;
    // No template has a control 4711. The script carries on after it, and the result is still 7
    // because nothing changes the number.
    user.when(400).click(4711).click(pickButton).click(okButton);
    EXPECT_EQ(run(), 7);
    EXPECT_NE(user.report().find("window 400: no control 4711"), std::string::npos) << user.report();
    EXPECT_NE(user.report().find("window 410 opened without a script"), std::string::npos) << user.report();
}

}  // namespace
}  // namespace velmaroon::testing
