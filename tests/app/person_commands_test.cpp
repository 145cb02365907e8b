// The commands that open the person dialog, on the loaded main window: the natal
// chart with the title and the enabled commands, the partners of the relationship
// view, and "Persoon1" leaving workChart as it was.
#include <fstream>

#include "app/commands.h"
#include "app/person_dialog.h"
#include "app_fixture.h"

namespace velmaroon::testing {
namespace {

constexpr int nameField = 3044, okButton = 3023, relationshipButton = 3009;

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
    AppState& s = appState();
    ScriptedUser user;
    enter(user, "voorbeeld");
    enterPerson();
    EXPECT_EQ(s.natalChart.status, validStatus);
    EXPECT_EQ(s.natalChart.name, String("Voorbeeld"));
    EXPECT_NE(s.natalChart.points[Sun], 0);
    EXPECT_EQ(s.currentView, Report);
    EXPECT_EQ(getTextProperty(mainWindow()), String("Velmaroon van Voorbeeld"));
    EXPECT_TRUE(enabled(relationshipButton));
    EXPECT_TRUE(enabled(2016));

    // Person 1 defaults to the new person; person 2 is asked for.
    enter(user, "Jansen");
    showRelationship();
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(s.currentView, Relationship);
    EXPECT_EQ(s.partnerChart1.name, String("Voorbeeld"));
    EXPECT_EQ(s.partnerChart2.name, String("Jansen"));
    EXPECT_EQ(s.partnerChart2.status, validStatus);

    // Both set: no dialog.
    ScriptedUser quiet;
    showRelationship();
    EXPECT_TRUE(quiet.ok()) << quiet.report();
    EXPECT_EQ(s.workChart.kind, ChartKind::Relationship);  // what its heading names

    // The next person: the report again, and person 2 is asked for anew.
    ScriptedUser next;
    next.when(personDialogId)
        .run([] { EXPECT_EQ(appState().workChart.name, String("Voorbeeld")); })   // starts with the last person
        .clear(nameField)
        .type(nameField, "Jansen")
        .click(okButton);
    enterPerson();
    EXPECT_EQ(s.currentView, Report);
    EXPECT_EQ(s.workChart.kind, ChartKind::Natal);
    EXPECT_EQ(s.partnerChart2.status, 0);
    enter(next, "Voorbeeld");
    showRelationship();
    EXPECT_TRUE(next.ok()) << next.report();
    EXPECT_EQ(s.partnerChart2.name, String("Voorbeeld"));
}

// The first person entered on the start screen, with no other view shown before:
// every command of the main window is enabled, printing among them, and stays so
// through the repaint. Only "Composiet" and "Relatie" wait for both partners.
TEST_F(PersonCommands, TheFirstPersonEnablesEveryCommand) {
    processPendingEvents();  // the start screen's repaint disables the chart commands
    const int chartCommands[] = {3003, 3007, 3008, 3009, 3010, 3011, 2002, 2003, 2004, 2012, 2016, 2021};
    for (int id : chartCommands) ASSERT_FALSE(enabled(id)) << id;
    ScriptedUser user;
    enter(user, "Voorbeeld");
    command(3002);
    EXPECT_TRUE(user.ok()) << user.report();
    processPendingEvents();
    ASSERT_EQ(appState().currentView, Report);
    const int buttons[] = {3002, 3007, 3003, 3008, 3009, 3010, 3011, 2, 3006, 3004};
    for (int id : buttons) EXPECT_TRUE(enabled(id)) << "button " << id;
    for (int id = 2000; id <= 2029; ++id) {
        if (id == 2019 || id == 2020) continue;
        EXPECT_TRUE(enabled(id)) << "menu item " << id;
    }
    EXPECT_FALSE(enabled(2019));
    EXPECT_FALSE(enabled(2020));
}

TEST_F(PersonCommands, EditingAPartnerLeavesWorkChartAsItWas) {
    AppState& s = appState();
    ScriptedUser user;
    enter(user, "Voorbeeld");
    enterPerson();
    const std::int32_t sun = s.workChart.points[Sun];
    user.when(personDialogId)
        .run([] { EXPECT_EQ(appState().workChart.name, String("Voorbeeld")); })   // an unset slot starts as workChart
        .clear(nameField)
        .type(nameField, "Jansen")
        .click(okButton);
    editPartner(1);
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(s.partnerChart1.name, String("Jansen"));
    EXPECT_EQ(s.partnerChart1.status, validStatus);
    EXPECT_EQ(s.workChart.name, String("Voorbeeld"));
    EXPECT_EQ(s.workChart.points[Sun], sun);
    EXPECT_EQ(s.currentView, Report);
}

}  // namespace
}  // namespace velmaroon::testing
