// Two starts of the program, and two persons after one another, in one process:
// nothing the first left behind reaches the second.
#include "app/person_dialog.h"
#include "app/main_window.h"
#include "app/commands.h"
#include "app/startup.h"
#include "app_fixture.h"
#include "person_dialog_fixture.h"
#include "support/scripted_print_backend.h"
#include "state/app_state.h"
#include "base/strings.h"
#include "support/test_state.h"

namespace velmaroon::testing {
namespace {

using person::nameField, person::placeField, person::dateField, person::timeField, person::okButton, person::zoneNote;

class OneProcess : public ::testing::Test {
protected:
    void SetUp() override { resetWindowSystem(); }
    void TearDown() override {
        resetWindowSystem();
        settleAfterTest();
        setDataFolder("");
    }
    int start(const std::string& dataFolder) {
        StartOptions options;
        options.state = &testState();
        options.platform = &testPlatform();
        options.dataFolder = dataFolder;
        options.printBackend = &printer;
        return runProgram({}, options);
    }

    TemporaryFolder home;
    ScriptedPrintBackend printer;
};

// A start in a new data folder after a run that changed every kind of value:
// the options, the dialogs' working values, the title and the chart slots.
TEST_F(OneProcess, ASecondStartBeginsFromTheDefaults) {
    ScriptedUser first;
    first.when(mainWindowTemplate)
        .run([] {
            AppState& s = testState();
            s.settings.zoneRules = 0;
            s.settings.harmonicNumber = 7;
            s.settings.colourMode = 0;
            s.settings.editorProgram = "/usr/bin/vi";
            s.placeMemory.lastAskedPlace = "utrecht";
            s.atlas.place = "utrecht";
            s.timing.place.place = "Utrecht";
            s.windowTitle = "Velmaroon van Anna";
            s.natalChart.status = validStatus;
        })
        .menu(MenuExit);
    EXPECT_EQ(start(home.file("eerste")), 0);
    EXPECT_TRUE(first.ok()) << first.report();

    ScriptedUser second;
    second.when(mainWindowTemplate)
        .run([] {
            const AppState& s = testState();
            EXPECT_EQ(s.settings.zoneRules, 1);
            EXPECT_EQ(s.settings.harmonicNumber, 1);
            EXPECT_EQ(s.settings.colourMode, 1);
            EXPECT_EQ(s.settings.editorProgram, String("E.EXE"));
            EXPECT_EQ(s.placeMemory.lastAskedPlace.str(), "");
            EXPECT_EQ(s.atlas.place.str(), "");
            EXPECT_EQ(s.timing.place.place.str(), "");
            EXPECT_EQ(getTextProperty(mainWindow()), String("Velmaroon"));
            EXPECT_NE(s.natalChart.status, validStatus);
        })
        .menu(MenuExit);
    EXPECT_EQ(start(home.file("tweede")), 0);
    EXPECT_TRUE(second.ok()) << second.report();
}

using OnePersonAfterAnother = DialogTest;

// The first person's place and zone came from the atlas for a date in winter;
// the next one is a stored person in the same place, born in summer, with the
// standard offset on the line: the note tells that offset and no season.
TEST_F(OnePersonAfterAnother, AStoredPersonShowsTheOffsetOfItsLineNotTheSeasonOfThePersonBefore) {
    writeFile("velto.loc", "Utrecht*3125,-307*-60\n");
    writeFile("velto.bse", "Piet*12,7,1980*600*Utrecht*3125,-307*-60*M\n");
    testState().placeMemory.lastAskedPlace = String("*");
    ScriptedUser first;
    first.when(personDialogId)
        .type(nameField, "Eerste")
        .type(placeField, "Utrecht")
        .type(dateField, "12-1-1980")
        .type(timeField, "14:00")
        .leave()
        .run([] { EXPECT_EQ(fieldText(personDialog(), zoneNote), String("Tijdzone -01:00 = UTC+1, standaardtijd")); })
        .click(okButton);
    runPersonDialog(testState());
    EXPECT_TRUE(first.ok()) << first.report();
    EXPECT_EQ(testState().workChart.zoneOffset, -60);

    ScriptedUser second;
    second.when(personDialogId)
        .clear(nameField)
        .type(nameField, "Piet")
        .leave()
        .run([] { EXPECT_EQ(fieldText(personDialog(), zoneNote), String("Tijdzone -01:00 = UTC+1")); })
        .click(okButton);
    runPersonDialog(testState());
    EXPECT_TRUE(second.ok()) << second.report();
    EXPECT_EQ(testState().workChart.zoneOffset, -60);
}

}  // namespace
}  // namespace velmaroon::testing
