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
    // The title names the chart on screen, not the person entered before.
    EXPECT_EQ(getTextProperty(mainWindow()), String("Velmaroon van Voorbeeld relatie Jansen"));
    s.relationshipMethod = 1;
    showRelationship();
    EXPECT_EQ(getTextProperty(mainWindow()), String("Velmaroon van Voorbeeld composiet Jansen"));
    s.relationshipMethod = 0;

    // Both set: no dialog.
    ScriptedUser quiet;
    showRelationship();
    EXPECT_TRUE(quiet.ok()) << quiet.report();

    // The next person: the report again, and person 2 is asked for anew.
    ScriptedUser next;
    next.when(personDialogId)
        .run([] { EXPECT_EQ(appState().workChart.name, String("Voorbeeld")); })   // starts with the last person
        .clear(nameField)
        .type(nameField, "Jansen")
        .click(okButton);
    enterPerson();
    EXPECT_EQ(s.currentView, Report);
    EXPECT_EQ(s.partnerChart2.status, 0);
    enter(next, "Voorbeeld");
    showRelationship();
    EXPECT_TRUE(next.ok()) << next.report();
    EXPECT_EQ(s.partnerChart2.name, String("Voorbeeld"));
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
