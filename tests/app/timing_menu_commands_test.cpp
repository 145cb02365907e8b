// The timing, options and harmonics commands from the main window's menu and tool
// strip, with the main window on screen.
#include "app_fixture.h"
#include "app/main_window.h"
#include "options_dialogs_fixture.h"

#include "view_inputs/view_inputs.h"
#include "app/commands.h"
#include "timing/timing_list.h"
#include "base/strings.h"
#include "engine/chart_record.h"
#include "state/app_state.h"
#include "support/test_state.h"

namespace velmaroon::testing {
namespace {

using TimingMenus = MainWindowTest;

String mainTitle() { return getTextProperty(mainWindow()); }

// A chart shown as entering a person shows it: the chart commands enabled.
void showNatalChart(AppState& state) {
    state.natalChart = utrechtChart();
    state.workChart = state.natalChart;
    state.currentView = Report;
    for (int id : startScreenDisabledButtons) enableCommand(id, true);
    for (int id : startScreenDisabledMenus) enableCommand(id, true);
}

TEST_F(TimingMenus, TheToolStripAndTheMenusReachTheDialogsAndShowWhatTheyComputed) {
    AppState& state = testState();
    showNatalChart(state);
    ScriptedUser user;
    user.when(mainWindowTemplate)
        .click(timing::timingListCommand)  // the timing button
        .run([&] {
            EXPECT_EQ(state.currentView, Timing);
            EXPECT_EQ(state.timing.from.year, 2031);
            // The list leaves its solar return in workChart, and the title names it.
            EXPECT_EQ(mainTitle().str().rfind("Zon return in ", 0), 0u) << mainTitle().str();
            EXPECT_EQ(mainTitle(), state.workChart.name);
        })
        .menu(timing::solarReturnCommand)
        .run([&] {
            EXPECT_EQ(state.currentView, Report);
            EXPECT_EQ(mainTitle(), String("Zon return in 2031 voor Anna"));
        })
        .menu(MenuHarmonics)  // "Harmonischen"
        .run([&] {
            EXPECT_EQ(state.currentView, Harmonics);
            EXPECT_EQ(state.settings.harmonicNumber, 4);
        })
        .click(OptionsButton)  // the options button
        .run([&] { EXPECT_TRUE(isSidereal(state.workChart.houseSystem)); })
        .menu(MenuExit);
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
    user.when(harmonic::templateId)
        .clear(harmonic::numberField)
        .type(harmonic::numberField, "4")
        .click(harmonic::okButton);
    user.when(options::templateId).choose(options::zodiacBox, 1).click(options::okButton);
    run(user);
    EXPECT_TRUE(user.errorBoxes().empty()) << user.errorBoxes().front();
}

// The options dialog over the timing list: the list is drawn with the options as
// they are now, and the chart it leaves for the other views, and the title that
// names it, follow when the dialog closes, so that precessed returns switched on
// or off show the same return in the list, the title and the wheel.
TEST_F(TimingMenus, TheOptionsOverTheTimingListLeaveTheReturnTheListNames) {
    AppState& state = testState();
    showNatalChart(state);
    // The chart the list leaves for the options as they are at that moment.
    const auto listChart = [&state] {
        ChartRecord expected;
        expected = state.natalChart;
        expected.houseSystem = state.settings.houseSystem;
        return timingListChart(expected, timingListOptionsOf(state));
    };
    ScriptedUser user;
    user.when(mainWindowTemplate)
        .click(timing::timingListCommand)
        .run([&] { EXPECT_EQ(mainTitle(), String("Zon return in 2030 voor Anna")); })
        .click(OptionsButton)  // the options button: precessed returns on
        .run([&] {
            EXPECT_EQ(state.settings.precessedReturns, 1);
            EXPECT_EQ(state.currentView, Timing);
            EXPECT_EQ(mainTitle(), String("Precessed Zon return in 2030 voor Anna"));
            const ChartRecord expected = listChart();
            EXPECT_EQ(state.workChart.name, expected.name);
            EXPECT_EQ(state.workChart.localTime, expected.localTime);
            EXPECT_EQ(state.workChart.points[0], expected.points[0]);
            EXPECT_EQ(state.natalChart.name, String("Anna"));
        })
        .click(OptionsButton)  // and off again, with another house system
        .run([&] {
            EXPECT_EQ(state.settings.precessedReturns, 0);
            EXPECT_EQ(mainTitle(), String("Zon return in 2030 voor Anna"));
            const ChartRecord expected = listChart();
            EXPECT_EQ(state.workChart.localTime, expected.localTime);
            EXPECT_EQ(state.workChart.houseSystem, state.settings.houseSystem);
            EXPECT_EQ(state.workChart.cusps[1], expected.cusps[1]);
        })
        .menu(MenuExit);
    user.when(timing::templateId)
        .clear(timing::yearField)
        .type(timing::yearField, "2030")
        .choose(timing::monthList, 0)
        .clear(timing::dayField)
        .type(timing::dayField, "1")
        .click(timing::okButton);
    user.when(options::templateId).click(options::precessedToggle).click(options::okButton);
    user.when(options::templateId)
        .click(options::precessedToggle)
        .choose(options::houseSystemBox, 1)
        .click(options::okButton);
    run(user);
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_TRUE(user.errorBoxes().empty()) << user.errorBoxes().front();
}

}  // namespace
}  // namespace velmaroon::testing
