// The timing, options and harmonics commands from the main window's menu and tool
// strip, with the main window on screen.
#include "app_fixture.h"
#include "options_dialogs_fixture.h"

#include "app/commands.h"

namespace velmaroon::testing {
namespace {

using TimingMenus = MainWindowTest;

String mainTitle() { return getTextProperty(mainWindow()); }

TEST_F(TimingMenus, TheToolStripAndTheMenusReachTheDialogsAndShowWhatTheyComputed) {
    AppState& state = appState();
    copyChart(utrechtChart(), state.natalChart);
    copyChart(state.natalChart, state.workChart);
    state.currentView = Report;
    ScriptedUser user;
    user.when(3000)
        .click(timing::timingListCommand)   // the timing button
        .run([&] {
            EXPECT_EQ(state.currentView, Timing);
            EXPECT_EQ(state.timingFromYear, 2031);
            // The list leaves its solar return in workChart, and the title names it.
            EXPECT_EQ(mainTitle().str().rfind("Zon return in ", 0), 0u) << mainTitle().str();
            EXPECT_EQ(mainTitle(), state.workChart.name);
        })
        .menu(timing::solarReturnCommand)
        .run([&] {
            EXPECT_EQ(state.currentView, Report);
            EXPECT_EQ(mainTitle(), String("Zon return in 2031 voor Anna"));
        })
        .menu(2015)   // "Harmonischen"
        .run([&] {
            EXPECT_EQ(state.currentView, Harmonics);
            EXPECT_EQ(state.harmonicNumber, 4);
        })
        .click(2)   // the options button
        .run([&] { EXPECT_TRUE(isSidereal(state.workChart.houseSystem)); })
        .menu(2011);
    user.when(timing::templateId)
        .clear(timing::yearField)
        .type(timing::yearField, "2031")
        .run([] { EXPECT_EQ(titleOfFrontDialog(), String("Solar routines vanaf")); })
        .click(timing::okButton);
    user.when(timing::templateId)
        .clear(timing::yearField)
        .type(timing::yearField, "2031")
        .choose(timing::monthList, 0)
        .clear(timing::dayField)
        .type(timing::dayField, "1")
        .click(timing::okButton);
    user.when(harmonic::templateId).clear(harmonic::numberField).type(harmonic::numberField, "4").click(harmonic::okButton);
    user.when(options::templateId).choose(options::zodiacBox, 1).click(options::okButton);
    run(user);
    EXPECT_TRUE(user.errorBoxes().empty()) << user.errorBoxes().front();
}

}  // namespace
}  // namespace velmaroon::testing
