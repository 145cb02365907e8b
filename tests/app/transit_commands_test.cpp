// "Nu", the transit views and the transit dialog from the main window's tool strip
// and menus, with the main window on screen and a clock of the test's own.
#include "app/transit_commands.h"
#include "app/transit_dialog.h"
#include "app_fixture.h"
#include "options_dialogs_fixture.h"

#include "analysis/output_view.h"
#include "app/commands.h"
#include "app/main_window.h"
#include "app/date_time_dialogs.h"
#include "app/pick_list.h"
#include "platform/qt_platform.h"
#include "platform/qt_platform_internal.h"
#include "runtime/help.h"
#include "engine/chart_record.h"
#include "base/strings.h"
#include "state/app_state.h"
#include "support/test_state.h"
#include "timing/timing_start.h"

namespace velmaroon::testing {
namespace {

// 1 July 2027 12:00 Greenwich time: 14:00 summer time in the Netherlands.
std::int64_t julyNoon() { return 1814443200; }
// 15 January 2027 12:00 Greenwich time: 13:00 winter time.
std::int64_t januaryNoon() { return 1800014400; }

class TransitCommands : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        AppState& state = testState();
        state.natalChart = utrechtChart();
        state.workChart = state.natalChart;
        state.currentView = Report;
        // The user's own place: Amsterdam.
        state.settings.homePlace = "Amsterdam";
        state.settings.homeLatitude = 3142;
        state.settings.homeLongitude = -294;
        state.settings.homeZone = "Europe/Amsterdam";
        state.clock = julyNoon;
    }
    void TearDown() override {
        testState().clock = nullptr;
        MainWindowTest::TearDown();
    }
};

// "Nu" casts the sky of the clock's moment at the user's own place, in its legal
// time (summer time in July, winter time in January), and shows it round the
// natal chart; the button and the menu item do the same.
TEST_F(TransitCommands, NuShowsTheSkyOfThisMomentAtTheOwnPlace) {
    AppState& state = testState();
    ScriptedUser user;
    user.when(mainWindowTemplate)
        .click(NowButton)
        .run([&] {
            EXPECT_EQ(state.currentView, BiWheel);
            const ChartRecord& sky = state.outerChart;
            EXPECT_EQ(sky.kind, ChartKind::Transit);
            EXPECT_EQ(sky.place, String("Amsterdam"));
            EXPECT_EQ(sky.latitude, 3142);
            EXPECT_EQ(sky.day, 1);
            EXPECT_EQ(sky.month, 7);
            EXPECT_EQ(sky.year, 2027);
            EXPECT_EQ(sky.localTime, 14 * 60);
            EXPECT_EQ(sky.zoneOffset, -120);
            EXPECT_EQ(sky.status, validStatus);
            EXPECT_EQ(state.natalChart.name, String("Anna"));  // the inside stays the natal chart
            state.clock = januaryNoon;
            state.settings.homePlace = "";  // none: the natal place, Utrecht
        })
        .menu(MenuNow)
        .run([&] {
            const ChartRecord& sky = state.outerChart;
            EXPECT_EQ(sky.place, String("Utrecht"));
            EXPECT_EQ(sky.day, 15);
            EXPECT_EQ(sky.month, 1);
            EXPECT_EQ(sky.localTime, 13 * 60);
            EXPECT_EQ(sky.zoneOffset, -60);
            EXPECT_EQ(sky.source, EphemerisSource::Own);
            state.natalChart.choices.ephemeris = Ephemeris::Swiss;  // a natal chart of Swiss Ephemeris
        })
        .menu(MenuNow)
        .run([&] {
            // The sky round it is the library's too.
            EXPECT_EQ(state.outerChart.choices.ephemeris, Ephemeris::Swiss);
            EXPECT_EQ(state.outerChart.source, EphemerisSource::SwissFiles);
        })
        .menu(MenuExit);
    run(user);
}

// "Dubbel wiel" asks what goes round the natal chart: another moment is asked
// for with the date and time dialogs (starting at this moment) and cast at the own
// place in its legal time; the person being edited is left as it was.
TEST_F(TransitCommands, TheBiWheelTakesAnotherMomentAtTheOwnPlace) {
    AppState& state = testState();
    const ChartRecord work = state.workChart;
    ScriptedUser user;
    user.when(mainWindowTemplate)
        .chord("Ctrl+8")
        .run([&] {
            EXPECT_EQ(state.currentView, BiWheel);
            const ChartRecord& sky = state.outerChart;
            EXPECT_EQ(sky.place, String("Amsterdam"));
            EXPECT_EQ(sky.day, 1);
            EXPECT_EQ(sky.month, 1);  // January chosen: winter time
            EXPECT_EQ(sky.year, 2027);
            EXPECT_EQ(sky.localTime, 14 * 60);
            EXPECT_EQ(sky.zoneOffset, -60);
            EXPECT_TRUE(state.workChart == work);
        })
        .menu(MenuExit);
    user.when(pickListQuestionTemplate).choose(pickListControl, 1);
    user.when(dateDialogId).choose(date_dialog::monthList, 0).click(date_dialog::okButton);
    user.when(timeDialogId).click(time_dialog::okButton);
    run(user);
}

// The list and the graph begin today at the own place and page a month at a
// time; the transit dialog sets the filters and the orb.
TEST_F(TransitCommands, TheTransitViewsStartTodayPageByMonthAndTakeTheFilters) {
    AppState& state = testState();
    ScriptedUser user;
    user.when(mainWindowTemplate)
        .menu(MenuTransits)
        .run([&] {
            EXPECT_EQ(state.currentView, Transits);
            EXPECT_EQ(state.transits.start, (TimingStart{1, 7, 2027}));
            EXPECT_EQ(state.transits.page, 0);
        })
        .menu(MenuNextMonth)
        .menu(MenuNextMonth)
        .menu(MenuPreviousMonth)
        .run([&] { EXPECT_EQ(state.transits.page, 1); })
        .menu(MenuTransitGraph)
        .run([&] {
            EXPECT_EQ(state.currentView, TransitGraph);
            EXPECT_EQ(state.transits.page, 0);
        })
        .menu(MenuTransitFilter)
        .run([&] {
            EXPECT_EQ(state.settings.transitBodies, 0x03FD & ~1);  // the Sun switched off
            EXPECT_EQ(state.settings.transitAspects, 0x1F & ~(1 << 1));
            EXPECT_EQ(state.settings.transitOrb, 150);
        })
        .menu(MenuExit);
    user.when(transit_dialog::templateId)
        .click(transit_dialog::bodyToggles[0])
        .click(transit_dialog::aspectToggles[1])
        .clear(transit_dialog::orbField)
        .type(transit_dialog::orbField, "150")
        .click(transit_dialog::okButton);
    run(user);
}

// An orb outside 1..1000 or a place the atlas does not know keeps the dialog open
// and says why; a place the atlas knows is taken with its coordinates and zone
// (the user picks among places of one name), and an empty place takes the natal
// place again.
TEST_F(TransitCommands, TheTransitDialogRefusesWhatItCannotUseAndSaysWhy) {
    using namespace transit_dialog;
    AppState& state = testState();
    ScriptedUser user;
    user.when(templateId)
        .clear(orbField)
        .type(orbField, "0")
        .click(okButton)
        .clear(orbField)
        .type(orbField, "250")
        .clear(placeField)
        .type(placeField, "Xyzzyqw")
        .click(okButton)
        .run([&] { EXPECT_EQ(state.settings.transitOrb, 100); })  // nothing taken while it is open
        .clear(placeField)
        .type(placeField, "Zwolle")
        .click(okButton);
    user.when(pickListTemplate).choose(pickListControl, 0);  // Zwolle in the Netherlands, the largest
    EXPECT_TRUE(runTransitDialog(testState()));
    EXPECT_TRUE(user.ok()) << user.report();
    ASSERT_EQ(user.errorBoxes().size(), 2u);
    EXPECT_NE(user.errorBoxes()[0].find("1 tot 1000"), std::string::npos) << user.errorBoxes()[0];
    EXPECT_NE(user.errorBoxes()[1].find("\"Xyzzyqw\""), std::string::npos) << user.errorBoxes()[1];
    EXPECT_EQ(state.settings.transitOrb, 250);
    EXPECT_EQ(state.settings.homePlace, String("Zwolle"));
    EXPECT_EQ(state.settings.homeZone, String("Europe/Amsterdam"));
    EXPECT_NEAR(state.settings.homeLatitude, 52 * 60 + 31, 3);

    ScriptedUser again;
    again.when(templateId).clear(placeField).click(okButton);
    EXPECT_TRUE(runTransitDialog(testState()));
    EXPECT_EQ(state.settings.homePlace, String(""));
    ScriptedUser escape;  // Escape keeps the options as they were
    escape.when(templateId).clear(orbField).type(orbField, "900").key(VK_ESC);
    EXPECT_FALSE(runTransitDialog(testState()));
    EXPECT_EQ(state.settings.transitOrb, 250);
}

// F1 over a transit view opens that view's page; over the other views the main
// window's own.
TEST_F(TransitCommands, FOneOverATransitViewShowsItsPage) {
    auto* qt = QtPlatform::instance();
    ASSERT_TRUE(createHelp());
    const struct {
        void (*command)(AppState&);
        int panel;
    } cases[] = {{showNow, 5038},
                 {showTransitList, 5036},
                 {showTransitGraph, 5037},
                 {[](AppState& s) { showView(s, Report); }, 5000}};
    for (const auto& c : cases) {
        c.command(testState());
        showHelpFor(mainWindow().window);
        EXPECT_EQ(qt->helpPanelShown(), c.panel);
    }
    if (qt->helpWindow()) qt->helpWindow()->close();
    destroyHelp();
}

}  // namespace
}  // namespace velmaroon::testing
