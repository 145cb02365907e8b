// The window runtime on a platform without a screen (fake_platform.h): loading and
// destroying windows, the order in which messages reach a window procedure, the
// keyboard of a client window and the runtime's error box.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fake_platform.h"
#include "base/strings.h"
#include "runtime/messages.h"
#include "runtime/platform_interface.h"
#include "runtime/templates.h"
#include "runtime/window.h"
#include "runtime/windows.h"

namespace velmaroon::testing {
namespace {

constexpr int dialogId = 100, frameId = 200;
constexpr int fieldA = 101, fieldB = 102, hiddenField = 103, disabledField = 104, okButton = 110, oneButton = 111;
constexpr int nameLabel = 120, nameField = 121, radioOne = 150, radioTwo = 151, radioOff = 152, radioThree = 153;

constexpr ControlTemplate formControls[] = {
    {fieldA, ControlKind::EntryField, "", 10, 80, 60, 10, style::tabStop | style::group},
    {fieldB, ControlKind::EntryField, "", 10, 65, 60, 10, style::tabStop},
    {hiddenField, ControlKind::EntryField, "", 10, 50, 60, 10, style::tabStop | style::hidden},
    {disabledField, ControlKind::EntryField, "", 10, 35, 60, 10, style::tabStop | style::disabled},
    {okButton, ControlKind::PushButton, "OK", 100, 10, 40, 14, style::tabStop | style::defaultButton | style::group},
    {oneButton, ControlKind::PushButton, "~Een", 150, 10, 40, 14, style::tabStop},
};
// A frame client with a label whose mnemonic leads to the field after it, and a
// group of radio buttons with a disabled one in the middle.
constexpr ControlTemplate clientControls[] = {
    {okButton, ControlKind::PushButton, "~Ga", 40, 50, 40, 14, style::tabStop | style::defaultButton},
    {nameLabel, ControlKind::StaticText, "~Naam", 110, 10, 30, 8},
    {nameField, ControlKind::EntryField, "", 40, 10, 60, 10, style::tabStop | style::group},
    {radioOne, ControlKind::AutoRadioButton, "Links", 40, 30, 40, 10, style::tabStop | style::group},
    {radioTwo, ControlKind::AutoRadioButton, "Midden", 85, 30, 40, 10},
    {radioOff, ControlKind::AutoRadioButton, "Uit", 85, 30, 40, 10, style::disabled},
    {radioThree, ControlKind::AutoRadioButton, "Rechts", 85, 30, 40, 10},
    {fieldA, ControlKind::EntryField, "", 40, 10, 60, 10, style::tabStop | style::group},
};
constexpr WindowTemplate windows[] = {
    {dialogId, TemplateKind::Dialog, "Formulier", 40, 40, 240, 110, frame::titleBar | frame::dialogBorder, nullptr,
     formControls},
    {frameId, TemplateKind::Frame, "Hoofdvenster", 10, 10, 220, 90, frame::standard, "FakeFrame", clientControls},
};
const ModuleResources module{windows};

// What reached the form's procedure and the frame's client, in order.
std::vector<std::string> received;
std::function<void(int)> onFormCommand;
std::size_t controlsWhenLoaded = 0;
bool frameAgreesToQuit = true;

WindowDescriptor form;
const WindowHandlers formHandlers =
    WindowHandlers(&form)
        .onLoaded([] {
            received.push_back("loaded");
            controlsWhenLoaded = windowChildren(form.window).size();
        })
        .onCommand([](int id) {
            received.push_back("command " + std::to_string(id));
            if (onFormCommand) onFormCommand(id);
            else if (id == okButton) closeWindow(form, 7);
            else if (id == oneButton) closeWindow(form, 1);
        })
        .onControl(
            [](int id, int code) { received.push_back("control " + std::to_string(id) + " " + std::to_string(code)); });
MessageResult formProcedure(WindowHandle w, Message m, MessageParam a, MessageParam b) {
    return runWindowProcedure(formHandlers, w, m, a, b);
}

WindowDescriptor frameWindow;
const WindowHandlers frameHandlers =
    WindowHandlers(&frameWindow)
        .onLoaded([] { received.push_back("frame loaded"); })
        .onCommand([](int id) { received.push_back("frame command " + std::to_string(id)); })
        .onControl([](int id, int code) {
            received.push_back("frame control " + std::to_string(id) + " " + std::to_string(code));
        })
        .onOther([](Message m, MessageParam, MessageParam, bool& handled) -> MessageResult {
            if (m != WM_GUIQUERYQUIT) return 0;
            received.push_back("asked to quit");
            handled = true;
            return frameAgreesToQuit ? 1 : 0;
        })
        .withClientKeys();
MessageResult frameProcedure(WindowHandle w, Message m, MessageParam a, MessageParam b) {
    return runWindowProcedure(frameHandlers, w, m, a, b);
}

class RuntimeOnFake : public ::testing::Test {
protected:
    void SetUp() override {
        resetWindowSystem();
        startApplication(platform);
        setNames("velto", "Velmaroon");
        setProgramResources(module);
        registerWindowClass("FakeFrame", frameProcedure);
        received.clear();
        onFormCommand = nullptr;
        frameAgreesToQuit = true;
        prepareWindow(form, dialogId, "Dialog", formProcedure);
        prepareWindow(frameWindow, frameId, "Frame", nullptr);
    }
    void TearDown() override {
        destroyWindow(form);
        destroyWindow(frameWindow);
        setModalStateKeeper({});
        resetWindowSystem();
        endApplication();
        setPlatform(nullptr);
    }

    WindowHandle control(const WindowDescriptor& d, int id) { return findChild(d, id, "").window; }
    // A key as the platform reports it: to the dialog or client that holds the focus
    // (a control lets the keys it does not use go to its window).
    bool press(WindowHandle window, int virtualKey, int flags = 0) {
        return reportKeyHandled(window, KC_VIRTUALKEY | flags, 0, virtualKey);
    }
    bool type(WindowHandle window, char c) { return reportKeyHandled(window, KC_CHAR, c, 0); }

    FakePlatform platform;
};

TEST_F(RuntimeOnFake, ALoadedDialogHasItsControlsInTemplateOrderBeforeItHearsThatItIsLoaded) {
    ASSERT_TRUE(loadWindow(form, desktopDescriptor()));
    ASSERT_EQ(received, std::vector<std::string>{"loaded"});
    EXPECT_EQ(controlsWhenLoaded, std::size(formControls));
    // Every control was made on the platform, in the order of the template, inside the dialog.
    std::vector<int> madeIds;
    for (WindowHandle c : windowChildren(form.client)) {
        EXPECT_TRUE(platform.shown(c));
        EXPECT_EQ(platform.windows[c].parent, form.window);
        madeIds.push_back(windowId(c));
    }
    std::vector<int> templateIds;
    for (const ControlTemplate& t : formControls) templateIds.push_back(t.id);
    EXPECT_EQ(madeIds, templateIds);
    EXPECT_EQ(platform.calls.front(), "create top " + std::to_string(form.window) + " of 100");
    EXPECT_FALSE(platform.isVisible(form.window));  // shown only by runModal
    EXPECT_FALSE(platform.isVisible(control(form, hiddenField)));
    EXPECT_FALSE(platform.isEnabled(control(form, disabledField)));

    // Destroyed: the loop it might be waiting in ends, the platform is asked once,
    // for the dialog, and nothing of it is left.
    const WindowHandle dialog = form.window;
    const std::vector<WindowHandle> children = windowChildren(dialog);
    platform.calls.clear();
    destroyWindow(form);
    EXPECT_EQ(platform.calls,
              (std::vector<std::string>{"end loop " + std::to_string(dialog), "destroy " + std::to_string(dialog)}));
    EXPECT_EQ(form.window, 0u);
    EXPECT_EQ(form.client, 0u);
    EXPECT_FALSE(windowExists(dialog));
    for (WindowHandle c : children) EXPECT_FALSE(windowExists(c)) << c;
    EXPECT_TRUE(platform.windows.empty());
}

TEST_F(RuntimeOnFake, RunModalShowsTheDialogWithTheFirstTabStopFocusedAndAnswersTheResultItWasClosedWith) {
    struct Way {
        const char* name;
        std::function<void()> act;
        int result;
    };
    const Way ways[] = {
        {"OK", [&] { platform.click(control(form, okButton)); }, 7},
        {"Enter presses the default button", [&] { press(form.window, VK_NEWLINE); }, 7},
        {"the button that closes with 1", [&] { platform.click(control(form, oneButton)); }, 1},
        {"Escape", [&] { press(form.window, VK_ESC); }, cancelledResult},
        {"the close box", [&] { reportClose(form.window); }, cancelledResult},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        ASSERT_TRUE(loadWindow(form, desktopDescriptor()));
        WindowHandle focusInLoop = 0;
        bool visibleInLoop = false;
        platform.whileWaiting = [&](WindowHandle w) {
            EXPECT_EQ(w, form.window);
            focusInLoop = platform.focus();
            visibleInLoop = platform.isVisible(w);
            way.act();
        };
        EXPECT_EQ(runModal(form), way.result);
        EXPECT_EQ(focusInLoop, control(form, fieldA));
        EXPECT_TRUE(visibleInLoop);
        EXPECT_EQ(platform.activeWindow(), form.window);
        EXPECT_TRUE(platform.problems.empty()) << platform.problems.front();
        destroyWindow(form);
    }
}

TEST_F(RuntimeOnFake, MessagesReachTheDialogInTheOrderTheUserCausedThem) {
    ASSERT_TRUE(loadWindow(form, desktopDescriptor()));
    platform.whileWaiting = [&](WindowHandle) {
        platform.setText(control(form, fieldA), "Anna");
        platform.setText(control(form, fieldA), "Anna");  // the same text again: no change
        platform.click(control(form, fieldB));            // not a button: nothing
        platform.setText(control(form, fieldB), "Utrecht");
        platform.click(control(form, okButton));
    };
    const std::string change = std::to_string(EN_CHANGE);
    EXPECT_EQ(runModal(form), 7);
    EXPECT_EQ(received,
              (std::vector<std::string>{"loaded", "control 101 " + change, "control 102 " + change, "command 110"}));
    // The loop was ended by the close, once, after it began.
    const auto loop = std::find(platform.calls.begin(), platform.calls.end(), "loop " + std::to_string(form.window));
    ASSERT_NE(loop, platform.calls.end());
    EXPECT_EQ(std::count(loop, platform.calls.end(), "end loop " + std::to_string(form.window)), 1);
}

TEST_F(RuntimeOnFake, EscapeGivesTheProgramItsStateBackAndNeverReachesTheCommandHandlerAsOK) {
    static int state = 0;
    setModalStateKeeper({[] { return std::shared_ptr<void>(std::make_shared<int>(state)); },
                         [](const std::shared_ptr<void>& kept) { state = *static_cast<const int*>(kept.get()); }});
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "Escape" : "OK");
        state = 1;
        received.clear();
        ASSERT_TRUE(loadWindow(form, desktopDescriptor()));
        platform.whileWaiting = [&](WindowHandle) {
            state = 5;
            if (cancel) press(form.window, VK_ESC);
            else platform.click(control(form, okButton));
        };
        EXPECT_EQ(runModal(form), cancel ? cancelledResult : 7);
        EXPECT_EQ(state, cancel ? 1 : 5);
        EXPECT_EQ(std::count(received.begin(), received.end(), "command 110"), cancel ? 0 : 1);
        destroyWindow(form);
    }
}

// A dialog object whose handlers are bound to it: what it hears and the value it
// closes with are its own, not those of another object of the same class.
class CountingForm {
public:
    explicit CountingForm(int closesWith) : closesWith_(closesWith) {
        prepareWindow(descriptor, dialogId, "Dialog", handlers);
    }
    ~CountingForm() {
        if (descriptor.window) destroyWindow(descriptor);
    }
    WindowDescriptor descriptor;
    std::vector<std::string> heard;

private:
    int closesWith_;
    const WindowHandlers handlers =
        WindowHandlers(&descriptor)
            .onLoaded([this] { heard.push_back("loaded"); })
            .onControl([this](int id, int) { heard.push_back("control " + std::to_string(id)); })
            .onCommand([this](int id) {
                heard.push_back("command " + std::to_string(id));
                if (id == okButton) closeWindow(descriptor, closesWith_);
            });
};

TEST_F(RuntimeOnFake, AWindowPreparedWithHandlersReachesItsOwnObjectWhileAnotherOfTheSameTemplateIsOpen) {
    CountingForm outer(3), inner(4);
    ASSERT_TRUE(loadWindow(outer.descriptor, desktopDescriptor()));
    int innerResult = 0;
    platform.whileWaiting = [&](WindowHandle w) {
        if (w == outer.descriptor.window) {
            platform.setText(control(outer.descriptor, fieldA), "Anna");
            ASSERT_TRUE(loadWindow(inner.descriptor, outer.descriptor));
            innerResult = runModal(inner.descriptor);
            platform.click(control(outer.descriptor, okButton));
        } else {
            platform.setText(control(inner.descriptor, fieldB), "Utrecht");
            platform.click(control(inner.descriptor, okButton));
        }
    };
    EXPECT_EQ(runModal(outer.descriptor), 3);
    EXPECT_EQ(innerResult, 4);
    EXPECT_EQ(outer.heard, (std::vector<std::string>{"loaded", "control 101", "command 110"}));
    EXPECT_EQ(inner.heard, (std::vector<std::string>{"loaded", "control 102", "command 110"}));
    // Gone, the window leaves its object alone: a message to it reaches no handler.
    const WindowHandle gone = inner.descriptor.window;
    destroyWindow(inner.descriptor);
    EXPECT_EQ(boundWindowProcedure(gone, WM_COMMAND, okButton, 0), 0);
    EXPECT_EQ(inner.heard.size(), 3u);
}

TEST_F(RuntimeOnFake, AFrameClientClassOfTheBoundProcedureReachesTheHandlersTheFrameWasPreparedWith) {
    registerWindowClass("FakeFrame", boundWindowProcedure);
    std::vector<std::string> heard;
    WindowDescriptor frame;
    const WindowHandlers handlers =
        WindowHandlers(&frame).onLoaded([&] { heard.push_back("loaded"); }).onCommand([&](int id) {
            heard.push_back("command " + std::to_string(id));
        });
    prepareWindow(frame, frameId, "Frame", handlers);
    ASSERT_TRUE(loadWindow(frame, desktopDescriptor()));
    platform.click(control(frame, okButton));
    EXPECT_EQ(heard, (std::vector<std::string>{"loaded", "command 110"}));
    EXPECT_TRUE(received.empty());  // nothing reached the frame procedure of the other tests
    destroyWindow(frame);
}

TEST_F(RuntimeOnFake, TabAndBackTabVisitTheEnabledVisibleTabStopsOfTheClientInOrderAndWrapAround) {
    ASSERT_TRUE(loadWindow(frameWindow, desktopDescriptor()));
    const WindowHandle client = frameWindow.client;
    platform.setEnabled(control(frameWindow, radioOne), false);  // left out while disabled
    platform.setFocus(control(frameWindow, okButton));
    std::vector<int> forward, backward;
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(press(client, VK_TAB));
        forward.push_back(windowId(platform.focus()));
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(press(client, VK_TAB, KC_SHIFT));
        backward.push_back(windowId(platform.focus()));
    }
    EXPECT_EQ(forward, (std::vector<int>{nameField, fieldA, okButton, nameField}));
    EXPECT_EQ(backward, (std::vector<int>{okButton, fieldA, nameField, okButton}));
    EXPECT_FALSE(press(client, VK_F10));  // not the client's key
}

TEST_F(RuntimeOnFake, ArrowsStayInTheGroupSkipTheDisabledAndCheckTheRadioButtonTheyReach) {
    ASSERT_TRUE(loadWindow(frameWindow, desktopDescriptor()));
    const WindowHandle client = frameWindow.client;
    platform.setFocus(control(frameWindow, radioOne));
    std::vector<int> reached;
    for (int key : {VK_DOWN, VK_DOWN, VK_DOWN, VK_UP}) {
        press(client, key);
        reached.push_back(windowId(platform.focus()));
    }
    EXPECT_EQ(reached, (std::vector<int>{radioTwo, radioThree, radioOne, radioThree}));
    EXPECT_EQ(platform.checkState(control(frameWindow, radioThree)), 1);
    // Each radio button reached reported its click to the client.
    const std::string clicked = std::to_string(BN_CLICKED);
    EXPECT_EQ(std::count(received.begin(), received.end(), "frame control 153 " + clicked), 2);
    EXPECT_EQ(std::count(received.begin(), received.end(), "frame control 152 " + clicked), 0);
}

TEST_F(RuntimeOnFake, AMnemonicPressesItsButtonALabelsMnemonicFocusesTheFieldAfterItAndEnterTheDefaultButton) {
    ASSERT_TRUE(loadWindow(frameWindow, desktopDescriptor()));
    const WindowHandle client = frameWindow.client;
    platform.setFocus(control(frameWindow, fieldA));
    EXPECT_TRUE(type(client, 'n'));  // "~Naam"
    EXPECT_EQ(platform.focus(), control(frameWindow, nameField));
    EXPECT_EQ(std::count(received.begin(), received.end(), "frame command 110"), 0);
    EXPECT_TRUE(type(client, 'G'));  // "~Ga", either case
    EXPECT_EQ(platform.focus(), control(frameWindow, okButton));
    EXPECT_EQ(std::count(received.begin(), received.end(), "frame command 110"), 1);
    EXPECT_TRUE(press(client, VK_ENTER));
    EXPECT_EQ(std::count(received.begin(), received.end(), "frame command 110"), 2);
    EXPECT_FALSE(type(client, 'q'));  // no control has it
}

TEST_F(RuntimeOnFake, TheRuntimesFailuresShowTheErrorBoxThroughThePlatform) {
    WindowDescriptor missing;
    prepareWindow(missing, 999, "Dialog", formProcedure);
    EXPECT_FALSE(loadWindow(missing, desktopDescriptor()));
    EXPECT_EQ(runModal(form), 0);  // never loaded
    application().eventDepth = 5;
    EXPECT_FALSE(enterEventGuard(0x40065));
    application().eventDepth = 0;
    ASSERT_EQ(platform.errorBoxes.size(), 3u);
    for (const auto& box : platform.errorBoxes) EXPECT_EQ(box.title, "Runtime Error");
    EXPECT_EQ(platform.errorBoxes[0].text.substr(0, 17), "ErrCode: 00000003");
    EXPECT_NE(platform.errorBoxes[0].text.find("Cause: Window load failed."), std::string::npos);
    EXPECT_EQ(platform.errorBoxes[1].text, "ErrCode: 00000004\nSubCode: 00000000 \nCause: Window not created.");
    EXPECT_EQ(platform.errorBoxes[2].text, "ErrCode: 00000005\nSubCode: 00040065 \nCause: Recursive event loop.");
    EXPECT_EQ(missing.window, 0u);
    EXPECT_TRUE(received.empty());  // nothing reached a procedure
}

TEST_F(RuntimeOnFake, AQuitAsksTheMainWindowAndEndsTheLoopsOnlyWhenItAgrees) {
    ASSERT_TRUE(loadWindow(frameWindow, desktopDescriptor()));
    EXPECT_EQ(application().mainWindow, frameWindow.window);
    quitApplication(3);
    EXPECT_EQ(platform.quitsPosted, 1);
    frameAgreesToQuit = false;
    handleQuitMessage(true);
    EXPECT_EQ(std::count(platform.calls.begin(), platform.calls.end(), "end all loops"), 0);
    frameAgreesToQuit = true;
    handleQuitMessage(true);
    EXPECT_EQ(std::count(platform.calls.begin(), platform.calls.end(), "end all loops"), 1);
    EXPECT_EQ(std::count(received.begin(), received.end(), "asked to quit"), 2);
    EXPECT_EQ(endApplication(), 3);
}

}  // namespace
}  // namespace velmaroon::testing
