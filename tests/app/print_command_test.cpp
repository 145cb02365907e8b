// The print dialog "Print pagina" worked by the scripted user, printing on the
// pages of a scripted back end.
#include "app/print_command.h"

#include <gtest/gtest.h>

#include "printing/print_dialog.h"
#include "app_fixture.h"
#include "button_shapes.h"
#include "platform/qt_platform.h"
#include "platform/qt_platform_internal.h"
#include "support/scripted_user.h"
#include "runtime/controls.h"
#include "runtime/properties.h"
#include "runtime/windows.h"
#include "support/scripted_print_backend.h"
#include "support/test_platform.h"
#include "base/strings.h"
#include "runtime/print_spooler.h"
#include "runtime/templates.h"
#include "runtime/window.h"
#include "state/app_state.h"

namespace velmaroon {
namespace {

using testing::settleAfterTest;
using testing::testPlatform;

const WindowTemplate templates[] = {printDialogWindow};
const ModuleResources resources{templates};

class PrintCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetWindowSystem();
        startApplication(testPlatform());
        setNames("velto", "Velmaroon");
        setProgramResources(resources);
        initialiseState(state);
        state.currentView = Legend;
        state.settings.colourMode = 1;
        backend.addQueue("Laser", "Zwart-wit", {2, {{"A4", 210, 297, 2400, 3300, true}}});
        backend.addQueue("Kleur", "", {256, {{"A4", 210, 297, 2480, 3508, true}}});
    }
    void TearDown() override {
        resetWindowSystem();
        settleAfterTest();
    }
    void setUpSpooler(const char* defaultQueue) {
        backend.defaultSetting = defaultQueue;
        ASSERT_TRUE(spooler.setUp(backend));
    }
    static WindowDescriptor dialogControl(int id) { return findChild(printDialogDescriptor(), id, ""); }
    static bool pageInColour(const RecordingTarget& page) {
        for (const DrawOp& op : page.all(DrawOp::Line))
            if (op.colour != 0) return true;
        return false;
    }

    AppState state;
    ScriptedPrintBackend backend;
    PrintSpooler spooler;
};

TEST_F(PrintCommandTest, MonochromeQueueOpensWithTheColourToggleDisabledAndOff) {
    setUpSpooler("Laser");
    ScriptedUser user;
    user.when(printDialogTemplate)
        .run([this] {
            // "Annuleren", "Print" and "Instellen" show their whole texts.
            const QWidget* dialog = QtPlatform::instance()->widget(printDialogDescriptor().window);
            ASSERT_TRUE(dialog);
            EXPECT_EQ(testing::misshapenButtons(*dialog), std::vector<std::string>{});
            const WindowDescriptor toggle = dialogControl(printColourToggleId);
            EXPECT_EQ(getProperty(toggle, property::enabled), 0);
            EXPECT_EQ(getProperty(toggle, property::checkState), 0);
            EXPECT_EQ(state.settings.colourMode, 1);  // the dialog sets the page's colour, not the option
            const WindowDescriptor list = dialogControl(printQueueListId);
            EXPECT_EQ(itemText(list, 0), String("Zwart-wit"));
            EXPECT_EQ(itemText(list, 1), String("Kleur"));  // no description: the queue's name
            EXPECT_EQ(selectedItem(list), 0);
        })
        .click(printButtonId);
    EXPECT_TRUE(printCurrentView(state, spooler, desktopDescriptor()));
    EXPECT_TRUE(user.ok()) << user.report();
    ASSERT_EQ(backend.pages.size(), 1u);
    EXPECT_FALSE(pageInColour(*backend.pages[0]));
    EXPECT_EQ(state.settings.colourMode, 1);
}

TEST_F(PrintCommandTest, ColourQueueAndTheToggleClickedOnce) {
    setUpSpooler("Kleur");
    ScriptedUser user;
    user.when(printDialogTemplate)
        .run([] {
            const WindowDescriptor toggle = dialogControl(printColourToggleId);
            EXPECT_EQ(getProperty(toggle, property::enabled), 1);
            EXPECT_EQ(getProperty(toggle, property::checkState), 1);
        })
        .click(printColourToggleId)
        .run([this] {
            EXPECT_EQ(state.settings.colourMode, 0);
            EXPECT_EQ(getProperty(dialogControl(printColourToggleId), property::checkState), 0);
        })
        .click(printButtonId);
    state.settings.colourMode = 0;
    EXPECT_TRUE(printCurrentView(state, spooler, desktopDescriptor()));
    EXPECT_TRUE(user.ok()) << user.report();
    ASSERT_EQ(backend.pages.size(), 1u);
    EXPECT_FALSE(pageInColour(*backend.pages[0]));
    EXPECT_EQ(state.settings.colourMode, 0);
}

TEST_F(PrintCommandTest, MonochromeQueueChosenAfterColourKeepsTheToggleOn) {
    setUpSpooler("Kleur");
    ScriptedUser user;
    user.when(printDialogTemplate)
        .select(printQueueListId, 0)
        .run([] {
            const WindowDescriptor toggle = dialogControl(printColourToggleId);
            EXPECT_EQ(getProperty(toggle, property::enabled), 0);
            EXPECT_EQ(getProperty(toggle, property::checkState), 1);
        })
        .click(printButtonId);
    EXPECT_TRUE(printCurrentView(state, spooler, desktopDescriptor()));
    EXPECT_TRUE(user.ok()) << user.report();
    ASSERT_EQ(backend.opened.size(), 1u);
    EXPECT_EQ(backend.opened[0].logicalAddress, String("Laser"));
    EXPECT_TRUE(pageInColour(*backend.pages[0]));
}

// Enter in the queue list, where the focus starts, prints on the queue selected.
TEST_F(PrintCommandTest, EnterInTheListPrints) {
    setUpSpooler("Kleur");
    ScriptedUser user;
    user.when(printDialogTemplate).select(printQueueListId, 0).focus(printQueueListId).key(VK_ENTER);
    EXPECT_TRUE(printCurrentView(state, spooler, desktopDescriptor()));
    EXPECT_TRUE(user.ok()) << user.report();
    ASSERT_EQ(backend.opened.size(), 1u);
    EXPECT_EQ(backend.opened[0].logicalAddress, String("Laser"));
    EXPECT_EQ(backend.pages.size(), 1u);
}

TEST_F(PrintCommandTest, CancelPrintsNothingButKeepsTheChosenQueueAndEscapeAndTheCloseBoxPrintNothing) {
    setUpSpooler("Kleur");
    ScriptedUser user;
    user.when(printDialogTemplate).key(VK_ESC);
    user.when(printDialogTemplate).close();
    EXPECT_FALSE(printCurrentView(state, spooler, desktopDescriptor()));
    EXPECT_FALSE(printCurrentView(state, spooler, desktopDescriptor()));
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_TRUE(backend.pages.empty());

    user.when(printDialogTemplate).select(printQueueListId, 0).click(printCancelButtonId);
    EXPECT_FALSE(printCurrentView(state, spooler, desktopDescriptor()));
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_TRUE(backend.pages.empty());
    EXPECT_EQ(spooler.currentQueue().queueName, String("Laser"));
    EXPECT_FALSE(spooler.listAttached());
    EXPECT_EQ(state.settings.colourMode, 1);

    user.when(printDialogTemplate)
        .run([] { EXPECT_EQ(selectedItem(dialogControl(printQueueListId)), 0); })
        .click(printButtonId);
    EXPECT_TRUE(printCurrentView(state, spooler, desktopDescriptor()));
    EXPECT_TRUE(user.ok()) << user.report();
    ASSERT_EQ(backend.opened.size(), 1u);
    EXPECT_EQ(backend.opened[0].logicalAddress, String("Laser"));
}

TEST_F(PrintCommandTest, InstellenEditsTheSelectedQueue) {
    setUpSpooler("Laser");
    ScriptedUser user;
    user.when(printDialogTemplate).select(printQueueListId, 1).click(printSetUpButtonId).click(printCancelButtonId);
    EXPECT_FALSE(printCurrentView(state, spooler, desktopDescriptor()));
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(backend.editedPrinters, std::vector<std::string>{"Kleur"});
    EXPECT_EQ(spooler.queues()[1].driverData[4], 2);
}

TEST_F(PrintCommandTest, DialogIsCentredOnTheMainWindow) {
    setUpSpooler("Laser");
    ScriptedUser user;
    user.when(printDialogTemplate)
        .run([] {
            const WindowDescriptor& dialog = printDialogDescriptor();
            const WindowDescriptor desk = desktopDescriptor();
            const long x = getProperty(desk, property::width) / 2 - getProperty(dialog, property::width) / 2;
            const long y = getProperty(desk, property::height) / 2 - getProperty(dialog, property::height) / 2;
            EXPECT_EQ(getProperty(dialog, property::x), std::max(0L, x));
            EXPECT_EQ(getProperty(dialog, property::y), std::max(0L, y));
        })
        .click(printCancelButtonId);
    printCurrentView(state, spooler, desktopDescriptor());
    EXPECT_TRUE(user.ok()) << user.report();
}

TEST_F(PrintCommandTest, ADialogThatCannotBeLoadedPrintsNothing) {
    setUpSpooler("Laser");
    static const ModuleResources none{};
    setProgramResources(none);  // no template 1007
    ScriptedUser user;
    EXPECT_FALSE(printCurrentView(state, spooler, desktopDescriptor()));
    EXPECT_EQ(user.errorBoxes().size(), 1u);  // the window runtime reports it
    EXPECT_TRUE(backend.pages.empty());
    EXPECT_EQ(state.settings.colourMode, 1);
}

TEST_F(PrintCommandTest, TheProgramSpoolerOnAGivenBackEnd) {
    auto scripted = std::make_unique<ScriptedPrintBackend>();
    scripted->addQueue("Laser", "Zwart-wit");
    scripted->defaultSetting = "Laser";
    Printing printing;
    ASSERT_TRUE(printing.setUp(std::move(scripted)));
    EXPECT_EQ(printing.spooler().currentQueue().queueName, String("Laser"));
    EXPECT_FALSE(printing.setUp());  // once
    printing.release();
    EXPECT_FALSE(printing.spooler().ready());
}

}  // namespace
}  // namespace velmaroon
