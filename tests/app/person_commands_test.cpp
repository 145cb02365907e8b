// The commands that open the person dialog, on the loaded main window: the natal
// chart with the title and the enabled commands, the partners of the relationship
// view, and "Persoon1" leaving workChart as it was.
#include <fstream>

#include "app/commands.h"
#include "app/main_window.h"
#include "app/date_time_dialogs.h"
#include "app/person_dialog.h"
#include "app/place_dialog.h"
#include "app/timing_dialog.h"
#include "app_fixture.h"
#include "base/strings.h"
#include "engine/chart_record.h"
#include "state/app_state.h"
#include "support/test_state.h"

namespace velmaroon::testing {
namespace {

using person::nameField, person::okButton, person::dateButton, person::timeButton, person::locationButton;
constexpr int relationshipButton = RelationshipButton, personButton = PersonButton, timingButton = TimingButton,
              menuPerson1 = MenuPerson1, menuPerson2 = MenuPerson2, menuExit = MenuExit;

class PersonCommands : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        std::ofstream(folder.file("velto.bse"), std::ios::binary)
            << "Voorbeeld*5,3,1950*870*Utrecht*3125,-307*-60*V\nJansen*12,1,1961*600*Goes*3090,-233*-60*M\n";
    }
};

void enter(ScriptedUser& user, const char* name) {
    user.when(personDialogId).clear(nameField).type(nameField, name).click(okButton);
}

TEST_F(PersonCommands, ANewPersonBecomesTheNatalChartAndTheRelationshipButtonAsksForPersonTwoAgain) {
    AppState& s = testState();
    ScriptedUser user;
    enter(user, "voorbeeld");
    enterPerson(testState());
    EXPECT_EQ(s.natalChart.status, validStatus);
    EXPECT_EQ(s.natalChart.name, String("Voorbeeld"));
    EXPECT_NE(s.natalChart.points[Sun], 0);
    EXPECT_EQ(s.currentView, Report);
    EXPECT_EQ(getTextProperty(mainWindow()), String("Velmaroon van Voorbeeld"));
    EXPECT_TRUE(enabled(relationshipButton));
    EXPECT_TRUE(enabled(SubmenuRelations));

    // Person 1 defaults to the new person; person 2 is asked for.
    enter(user, "Jansen");
    showRelationship(testState());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(s.currentView, Relationship);
    EXPECT_EQ(s.partnerChart1.name, String("Voorbeeld"));
    EXPECT_EQ(s.partnerChart2.name, String("Jansen"));
    EXPECT_EQ(s.partnerChart2.status, validStatus);
    // The title names the chart on screen, not the person entered before.
    EXPECT_EQ(getTextProperty(mainWindow()), String("Velmaroon van Voorbeeld relatie Jansen"));
    s.settings.relationshipMethod = 1;
    showRelationship(testState());
    EXPECT_EQ(getTextProperty(mainWindow()), String("Velmaroon van Voorbeeld composiet Jansen"));
    s.settings.relationshipMethod = 0;

    // Both set: no dialog.
    ScriptedUser quiet;
    showRelationship(testState());
    EXPECT_TRUE(quiet.ok()) << quiet.report();
    EXPECT_EQ(s.workChart.kind, ChartKind::Relationship);  // what its heading names

    // The next person: the report again, and person 2 is asked for anew.
    ScriptedUser next;
    next.when(personDialogId)
        .run([] { EXPECT_EQ(testState().workChart.name, String("Voorbeeld")); })  // starts with the last person
        .clear(nameField)
        .type(nameField, "Jansen")
        .click(okButton);
    enterPerson(testState());
    EXPECT_EQ(s.currentView, Report);
    EXPECT_EQ(s.workChart.kind, ChartKind::Natal);
    EXPECT_EQ(s.partnerChart2.status, 0);
    enter(next, "Voorbeeld");
    showRelationship(testState());
    EXPECT_TRUE(next.ok()) << next.report();
    EXPECT_EQ(s.partnerChart2.name, String("Voorbeeld"));
}

TEST_F(PersonCommands, EveryPersonEnteredTakesTheEphemerisAndTheExtraPointsOfTheOptions) {
    AppState& s = testState();
    s.settings.ephemeris = 1;
    s.settings.showExtraPoints = 1;
    ScriptedUser user;
    enter(user, "voorbeeld");
    enterPerson(testState());
    enter(user, "Jansen");
    showRelationship(testState());
    EXPECT_TRUE(user.ok()) << user.report();
    for (const ChartRecord* chart : {&s.natalChart, &s.partnerChart1, &s.partnerChart2, &s.workChart}) {
        EXPECT_EQ(chart->choices.ephemeris, Ephemeris::Swiss);
        EXPECT_EQ(chart->source, EphemerisSource::SwissFiles);
        EXPECT_EQ(chart->extraKnown, (1 << Chiron) | (1 << Lilith));  // the views show them: computed
    }
}

// The first person entered on the start screen, with no other view shown before:
// every command of the main window is enabled, printing among them, and stays so
// through the repaint. Only "Composiet" and "Relatie" wait for both partners.
TEST_F(PersonCommands, TheFirstPersonEnablesEveryCommand) {
    processPendingEvents();  // the start screen's repaint disables the chart commands
    const int chartCommands[] = {WheelButton,  ReportButton,   AspectsButton,    RelationshipButton,
                                 TimingButton, PrintButton,    MenuText,         MenuWheel,
                                 MenuPrint,    SubmenuAspects, SubmenuRelations, SubmenuSolars};
    for (int id : chartCommands) ASSERT_FALSE(enabled(id)) << id;
    ScriptedUser user;
    enter(user, "Voorbeeld");
    command(PersonButton);
    EXPECT_TRUE(user.ok()) << user.report();
    processPendingEvents();
    ASSERT_EQ(testState().currentView, Report);
    const int buttons[] = {PersonButton, ReportButton, WheelButton,   AspectsButton, RelationshipButton,
                           TimingButton, PrintButton,  OptionsButton, LegendButton,  ExitButton};
    for (int id : buttons) EXPECT_TRUE(enabled(id)) << "button " << id;
    for (int id = SubmenuProgram; id <= MenuHelpKeys; ++id) {
        if (id == MenuComposite || id == MenuRelationship) continue;
        EXPECT_TRUE(enabled(id)) << "menu item " << id;
    }
    EXPECT_FALSE(enabled(MenuComposite));
    EXPECT_FALSE(enabled(MenuRelationship));
}

TEST_F(PersonCommands, EditingAPartnerLeavesWorkChartAsItWas) {
    AppState& s = testState();
    ScriptedUser user;
    enter(user, "Voorbeeld");
    enterPerson(testState());
    const std::int32_t sun = s.workChart.points[Sun];
    user.when(personDialogId)
        .run([] { EXPECT_EQ(testState().workChart.name, String("Voorbeeld")); })  // an unset slot starts as workChart
        .clear(nameField)
        .type(nameField, "Jansen")
        .click(okButton);
    editPartner(testState(), 1);
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(s.partnerChart1.name, String("Jansen"));
    EXPECT_EQ(s.partnerChart1.status, validStatus);
    EXPECT_EQ(s.workChart.name, String("Voorbeeld"));
    EXPECT_EQ(s.workChart.points[Sun], sun);
    EXPECT_EQ(s.currentView, Report);
}

// The main window repaints under a dialog, as it does when a dialog over it closes.
void repaintUnderneath() {
    currentPlatform()->invalidate(mainWindow().client);
    processPendingEvents();
}

// The person dialog edits a copy of its own: while the place dialog of its "OK"
// is open, the main window behind it still shows the person of before, and only
// the accepted dialog hands the new person over. Cancelled, nothing of it stays.
TEST_F(PersonCommands, TheMainWindowShowsThePersonOfBeforeUntilThePersonDialogIsAccepted) {
    AppState& s = testState();
    ScriptedUser first;
    enter(first, "Voorbeeld");
    enterPerson(testState());
    ASSERT_TRUE(first.ok()) << first.report();
    s.settings.zoneRules = 0;  // a new place is asked in the place dialog
    const auto showsVoorbeeld = [&s] {
        repaintUnderneath();
        EXPECT_EQ(s.workChart.name, String("Voorbeeld"));
        EXPECT_EQ(s.workChart.place, String("Utrecht"));
        EXPECT_EQ(s.workChart.year, 1950);
        EXPECT_EQ(getTextProperty(mainWindow()), String("Velmaroon van Voorbeeld"));
    };
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "accepted" : "cancelled");
        ScriptedUser user;
        ScriptedUser::Script& person = user.when(personDialogId)
                                           .clear(nameField)
                                           .type(nameField, "Anna")
                                           .clear(person::placeField)
                                           .type(person::placeField, "Nergenshuizen")
                                           .clear(person::dateField)
                                           .type(person::dateField, "12-7-1980")
                                           .clear(person::timeField)
                                           .type(person::timeField, "14:00")
                                           .run(showsVoorbeeld)
                                           .click(okButton);
        if (!accept) person.run(showsVoorbeeld).key(VK_ESC);
        ScriptedUser::Script& place = user.when(placeDialogId)
                                          .run(showsVoorbeeld)
                                          .clear(placeControl::longitude)
                                          .type(placeControl::longitude, "5 07")
                                          .clear(placeControl::latitude)
                                          .type(placeControl::latitude, "52 05")
                                          .clear(placeControl::zone)
                                          .type(placeControl::zone, "-01:00")
                                          .run(showsVoorbeeld);
        if (accept) place.click(placeControl::okButton);
        else place.key(VK_ESC);
        enterPerson(testState());
        EXPECT_TRUE(user.ok()) << user.report();
        EXPECT_EQ(s.natalChart.name, String(accept ? "Anna" : "Voorbeeld"));
        EXPECT_EQ(s.natalChart.place, String(accept ? "Nergenshuizen" : "Utrecht"));
        EXPECT_EQ(getTextProperty(mainWindow()), String(accept ? "Velmaroon van Anna" : "Velmaroon van Voorbeeld"));
    }
}

TEST_F(PersonCommands, RepaintsOfTheTimingListNeverChangeTheChartADialogIsEditing) {
    AppState& s = testState();
    ScriptedUser user;
    // The chart being edited, in the dialog's copy and in the dialog's name field, after each repaint.
    auto editing = [](const char* name) {
        return [name] {
            repaintUnderneath();
            EXPECT_EQ(personDialogState()->workChart.name, String(name));
            EXPECT_EQ(getTextProperty(findChild(personDialog(), nameField, "")), String(name));
        };
    };
    user.when(mainWindowTemplate)  // the main window
        .click(personButton)
        .click(timingButton)
        .run([&] {
            EXPECT_EQ(s.currentView, Timing);
            EXPECT_EQ(getTextProperty(mainWindow()), String("Zon return in 2030 voor Voorbeeld"));
        })
        .click(personButton)
        .run([&] {
            // The person again, not a solar return of a solar return.
            EXPECT_EQ(s.natalChart.name, String("Voorbeeld"));
            EXPECT_EQ(s.natalChart.year, 1950);
            EXPECT_EQ(getTextProperty(mainWindow()), String("Zon return in 2030 voor Voorbeeld"));
        })
        .menu(menuPerson1)
        .menu(menuPerson2)
        .run([&] {
            EXPECT_EQ(s.partnerChart1.name, String("Voorbeeld"));
            EXPECT_EQ(s.partnerChart1.day, 5);
            EXPECT_EQ(s.partnerChart2.name, String("Jansen"));
            EXPECT_EQ(s.partnerChart2.year, 1961);
            EXPECT_EQ(s.workChart.name, String("Zon return in 2030 voor Voorbeeld"));
            EXPECT_EQ(s.natalChart.name, String("Voorbeeld"));
        })
        .menu(menuExit);
    enter(user, "Voorbeeld");
    user.when(timing::templateId)
        .clear(timing::yearField)
        .type(timing::yearField, "2030")
        .choose(timing::monthList, 0)
        .clear(timing::dayField)
        .type(timing::dayField, "1")
        .click(timing::okButton);
    // "Persoon" over the list: every sub-dialog closed unchanged, a repaint under each.
    user.when(personDialogId)
        .run(editing("Voorbeeld"))
        .click(timeButton)
        .run(editing("Voorbeeld"))
        .click(dateButton)
        .run(editing("Voorbeeld"))
        .click(locationButton)
        .run(editing("Voorbeeld"))
        .click(okButton);
    user.when(timeDialogId).run(editing("Voorbeeld")).click(okButton);
    user.when(dateDialogId).run(editing("Voorbeeld")).click(okButton);
    user.when(placeDialogId).run(editing("Voorbeeld")).click(okButton);
    // "Persoon1" keeps the person; "Persoon2" becomes Jansen.
    user.when(personDialogId)
        .run([] { repaintUnderneath(); })
        .clear(nameField)
        .type(nameField, "Voorbeeld")
        .click(timeButton)
        .run(editing("Voorbeeld"))
        .click(okButton);
    user.when(timeDialogId).run(editing("Voorbeeld")).click(okButton);
    user.when(personDialogId)
        .run([] { repaintUnderneath(); })
        .clear(nameField)
        .type(nameField, "Jansen")
        .click(timeButton)
        .run(editing("Jansen"))
        .click(okButton);
    user.when(timeDialogId).run(editing("Jansen")).click(okButton);
    runModal(window->descriptor());
    EXPECT_TRUE(user.ok()) << user.report();
}

}  // namespace
}  // namespace velmaroon::testing
