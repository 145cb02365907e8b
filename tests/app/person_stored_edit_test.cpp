// Correcting and removing a stored person in the person dialog and a stored place
// in the place dialog, each after a confirmation, and the warning of the person
// dialog for a birth time that the zone rules give twice or not at all.
#include <cerrno>
#include <string>

#include "app/person_dialog.h"
#include "app/place_dialog.h"
#include "app/stored_entries.h"
#include "data/birth_file.h"
#include "data/data_rewrite.h"
#include "button_shapes.h"
#include "person_dialog_fixture.h"
#include "base/strings.h"
#include "engine/chart_record.h"
#include "platform/qt_platform_internal.h"
#include "runtime/window.h"
#include "support/test_state.h"

namespace velmaroon::testing {
namespace {

using person::nameField, person::placeField, person::dateField, person::timeField, person::okButton, person::saveButton,
    person::locationButton, person::manButton;
constexpr int longitudeField = placeControl::longitude;
using person::changeButton, person::removeButton, person::zoneWarning;

using PersonStoredEdit = DialogTest;

// Two persons written on the earlier platform: CR LF line ends and an end-of-file
// marker, which must all stay.
const std::string annaLine = "Anna*5,3,1950*870*Utrecht*3125,-307*-60*V";
const std::string bertLine = "Bert*1,2,1960*600*Rotterdam*3115,-269*-60*M";
const std::string twoPersons = annaLine + "\r\n" + bertLine + "\r\n\x1a";

long enabled(int id) { return controlProperty(personDialog(), id, property::enabled); }
long placeEnabled(int id) { return controlProperty(placeDialog(), id, property::enabled); }
std::string confirmationText() { return fieldText(confirmationDialog(), confirmation::textField).str(); }
// A label's text with its line breaks as blanks.
std::string oneLine(const String& text) {
    std::string s = text.str();
    for (char& c : s)
        if (c == '\n') c = ' ';
    return s;
}

TEST_F(PersonStoredEdit, WijzigenPutsTheChangedDataOnTheRecalledPersonsFirstLineAfterAskingAndNothingElseChanges) {
    writeFile("velto.bse", twoPersons + "Anna*1,1,1901*0*Elders*0,0*0*\r\n");  // a second Anna is not read
    ScriptedUser user;
    std::string question;
    user.when(personDialogId)
        .run([] {
            // A new person can be saved, not changed.
            EXPECT_EQ(enabled(changeButton), 0);
            EXPECT_EQ(enabled(removeButton), 0);
        })
        .type(nameField, "anna")
        .run([] {
            EXPECT_EQ(enabled(saveButton), 0);
            EXPECT_EQ(enabled(changeButton), 1);
            EXPECT_EQ(enabled(removeButton), 1);
        })
        .clear(timeField)
        .type(timeField, "15:05")
        .click(changeButton);
    user.when(confirmation::templateId)
        .run([&] { question = oneLine(String(confirmationText())); })
        .click(confirmation::confirmButton);
    runPersonDialog(testState());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_TRUE(user.errorBoxes().empty()) << user.errorBoxes().front();
    EXPECT_NE(question.find("Nu: 5 Maart 1950 14:30, Utrecht"), std::string::npos) << question;
    EXPECT_NE(question.find("Wordt: 5 Maart 1950 15:05, Utrecht"), std::string::npos) << question;
    EXPECT_EQ(readFile("velto.bse"), "Anna*5,3,1950*905*Utrecht*3125,-307*-60*V\r\n" + bertLine + "\r\n\x1a" +
                                         "Anna*1,1,1901*0*Elders*0,0*0*\r\n");
    EXPECT_EQ(testState().workChart.localTime, 905);  // the chart is computed with it
}

// Every button of the person dialog, the place dialog and the confirmation shows
// its whole text ("Verwijderen" is the longest of the row).
TEST_F(PersonStoredEdit, EveryButtonOfTheDialogsShowsItsWholeText) {
    writeFile("velto.bse", twoPersons);
    writeFile("velto.loc", "Utrecht*3125,-307*-60\n");
    const auto wellShaped = [](const WindowDescriptor& dialog) {
        const QWidget* widget = QtPlatform::instance()->widget(dialog.window);
        ASSERT_TRUE(widget);
        EXPECT_EQ(misshapenButtons(*widget), std::vector<std::string>{}) << getTextProperty(dialog).str();
        EXPECT_EQ(crowdedButtons(*widget), std::vector<std::string>{}) << getTextProperty(dialog).str();
    };
    ScriptedUser user;
    user.when(personDialogId)
        .run([&] { wellShaped(personDialog()); })
        .type(nameField, "Anna")
        .click(removeButton)
        .click(locationButton)
        .click(okButton);
    user.when(confirmation::templateId)
        .run([&] { wellShaped(confirmationDialog()); })
        .click(confirmation::cancelButton);
    user.when(placeDialogTemplate.id).run([&] { wellShaped(placeDialog()); }).click(okButton);
    runPersonDialog(testState());
    EXPECT_TRUE(user.ok()) << user.report();
}

TEST_F(PersonStoredEdit, AnnulerenOrTheCloseBoxKeepsTheFileAndTheDialogAsTheyWere) {
    writeFile("velto.bse", twoPersons);
    ScriptedUser user;
    user.when(personDialogId)
        .type(nameField, "Anna")
        .clear(timeField)
        .type(timeField, "15:05")
        .click(changeButton)
        .run([] { EXPECT_EQ(fieldText(personDialog(), timeField), String("15:05")); })
        .click(removeButton)
        .run([] { EXPECT_EQ(enabled(changeButton), 1); })
        .click(okButton);
    user.when(confirmation::templateId).click(confirmation::cancelButton);
    user.when(confirmation::templateId).close();
    runPersonDialog(testState());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(readFile("velto.bse"), twoPersons);
}

TEST_F(PersonStoredEdit, VerwijderenRemovesTheFirstLineOfTheNameAndTheNextOneIsFoundThen) {
    writeFile("velto.bse", twoPersons + "BERT*3,3,1933*0*Elders*0,0*0*\r\n");
    ScriptedUser user;
    std::string question;
    user.when(personDialogId)
        .type(nameField, "Bert")
        .click(removeButton)
        .run([] {
            // The second Bert is the one the name finds now.
            EXPECT_EQ(enabled(changeButton), 1);
            EXPECT_EQ(enabled(saveButton), 0);
        })
        .click(removeButton)
        .run([] {
            // Nobody of that name is left: the data shown can be saved again.
            EXPECT_EQ(enabled(changeButton), 0);
            EXPECT_EQ(enabled(removeButton), 0);
            EXPECT_EQ(enabled(saveButton), 1);
            EXPECT_EQ(fieldText(personDialog(), placeField), String("Rotterdam"));
        })
        .close();
    user.when(confirmation::templateId)
        .run([&] { question = oneLine(String(confirmationText())); })
        .click(confirmation::confirmButton);
    user.when(confirmation::templateId).click(confirmation::confirmButton);
    runPersonDialog(testState());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_NE(question.find("Bert (1 Februari 1960 10:00, Rotterdam"), std::string::npos) << question;
    EXPECT_NE(question.find("verwijderd"), std::string::npos) << question;
    EXPECT_EQ(readFile("velto.bse"), annaLine + "\r\n\x1a");
}

TEST_F(PersonStoredEdit, APersonTheDialogOpensWithCanBeChangedAtOnce) {
    writeFile("velto.bse", twoPersons);
    ChartRecord& c = testState().workChart;
    c.name = "Anna";
    ASSERT_TRUE(findBirthEntry(c.name, c));
    ScriptedUser user;
    user.when(personDialogId)
        .run([] {
            EXPECT_EQ(enabled(changeButton), 1);
            EXPECT_EQ(enabled(removeButton), 1);
        })
        .click(manButton)
        .click(changeButton);
    user.when(confirmation::templateId).click(confirmation::confirmButton);
    runPersonDialog(testState());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(readFile("velto.bse"), "Anna*5,3,1950*870*Utrecht*3125,-307*-60*M\r\n" + bertLine + "\r\n\x1a");
}

TEST_F(PersonStoredEdit, AFailedRewriteSaysWhyAndKeepsTheDialogOpenAndTheFileAsItWas) {
    writeFile("velto.bse", twoPersons);
    ScriptedUser user;
    user.when(personDialogId)
        .type(nameField, "Anna")
        .clear(timeField)
        .type(timeField, "15:05")
        .run([] { simulateRewriteError(ENOSPC); })
        .click(changeButton)
        .run([] {
            simulateRewriteError(0);
            EXPECT_EQ(fieldText(personDialog(), timeField), String("15:05"));
        })
        .close();
    user.when(confirmation::templateId).click(confirmation::confirmButton);
    runPersonDialog(testState());
    simulateRewriteError(0);
    EXPECT_TRUE(user.ok()) << user.report();
    ASSERT_EQ(user.errorBoxes().size(), 1u);
    EXPECT_NE(user.errorBoxes()[0].find("velto.bse kon niet worden gewijzigd: de schijf is vol"), std::string::npos)
        << user.errorBoxes()[0];
    EXPECT_NE(user.errorBoxes()[0].find("kies opnieuw \"Wijzigen\""), std::string::npos) << user.errorBoxes()[0];
}

TEST_F(PersonStoredEdit, APersonRemovedByAnotherProgramIsNotChangedAndTheUserIsTold) {
    writeFile("velto.bse", twoPersons);
    ScriptedUser user;
    user.when(personDialogId)
        .type(nameField, "Bert")
        .run([&] { writeFile("velto.bse", annaLine + "\r\n"); })
        .click(removeButton)
        .close();
    user.when(confirmation::templateId).click(confirmation::confirmButton);
    runPersonDialog(testState());
    EXPECT_TRUE(user.ok()) << user.report();
    ASSERT_EQ(user.errorBoxes().size(), 1u);
    EXPECT_NE(user.errorBoxes()[0].find("\"Bert\" staat niet meer in velto.bse"), std::string::npos)
        << user.errorBoxes()[0];
    EXPECT_EQ(readFile("velto.bse"), annaLine + "\r\n");
}

TEST_F(PersonStoredEdit, ThePlaceDialogChangesAndRemovesAStoredPlace) {
    const std::string places = "Utrecht*3125,-307*-60\r\nRotterdam*3115,-269*-60\r\n";
    writeFile("velto.loc", places);
    ScriptedUser user;
    user.when(personDialogId)
        .type(nameField, "Nieuw")
        .type(placeField, "Rotterdam")
        .click(locationButton)
        .clear(placeField)
        .type(placeField, "Utrecht")
        .click(locationButton)
        .clear(placeField)
        .type(placeField, "Amersfoort")
        .click(locationButton)
        .close();
    user.when(placeDialogId)
        .run([] {
            EXPECT_EQ(placeEnabled(placeControl::changeButton), 1);
            EXPECT_EQ(placeEnabled(placeControl::removeButton), 1);
        })
        .clear(longitudeField)
        .type(longitudeField, "4 30")
        .click(placeControl::changeButton);
    user.when(placeDialogId)
        .click(placeControl::removeButton)
        .run([] {
            EXPECT_EQ(placeEnabled(placeControl::changeButton), 0);
            EXPECT_EQ(placeEnabled(placeControl::removeButton), 0);
        })
        .click(okButton);
    // A place the file does not hold can only be saved.
    user.when(placeDialogId)
        .run([] {
            EXPECT_EQ(placeEnabled(placeControl::changeButton), 0);
            EXPECT_EQ(placeEnabled(placeControl::removeButton), 0);
        })
        .click(okButton);
    user.when(confirmation::templateId).click(confirmation::confirmButton);
    user.when(confirmation::templateId).click(confirmation::confirmButton);
    runPersonDialog(testState());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_TRUE(user.errorBoxes().empty()) << user.errorBoxes().front();
    EXPECT_EQ(readFile("velto.loc"), "Rotterdam*3115,-270*-60\r\n");
}

TEST_F(PersonStoredEdit, ABirthTimeTheZoneRulesGiveTwiceOrNotAtAllIsFlaggedAboveTheName) {
    writeFile("velto.loc", "Utrecht*3125,-307*-60\r\nRotterdam*3115,-269*-60\r\n");
    struct Case {
        const char* place;
        const char* date;
        const char* time;
        bool located;         // the place dialog (and the atlas) gave the coordinates
        const char* warning;  // the start of the warning, "" for none
    };
    const Case cases[] = {
        // Summer time ended at 03:00: 02:30 came twice.
        {"Utrecht", "27-10-1996", "02:30", false, "Deze kloktijd kwam die dag twee keer voor"},
        {"Utrecht", "27-10-1996", "03:30", false, ""},
        // At midnight the clocks jumped to 01:40 (Amsterdam time to German summer time).
        {"Rotterdam", "16-5-1940", "00:30", false, "Deze kloktijd bestond die dag niet"},
        {"Rotterdam", "16-5-1940", "01:45", false, ""},
        // A place of the atlas, not stored.
        {"Amersfoort", "27-10-1996", "02:30", true, "Deze kloktijd kwam die dag twee keer voor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.place) + " " + c.date + " " + c.time);
        testState().workChart = ChartRecord{};
        testState().placeMemory.lastAskedPlace = String("*");
        std::string warning = "(not read)";
        ScriptedUser user;
        auto& script =
            user.when(personDialogId).type(nameField, "Nieuw").type(placeField, c.place).type(dateField, c.date);
        script.type(timeField, c.time);
        if (c.located) {
            script.click(locationButton);
            user.when(placeDialogId).click(okButton);
        }
        script.run([&] { warning = oneLine(fieldText(personDialog(), zoneWarning)); }).close();
        runPersonDialog(testState());
        EXPECT_TRUE(user.ok()) << user.report();
        if (*c.warning == 0) EXPECT_EQ(warning, "");
        else EXPECT_EQ(warning.rfind(c.warning, 0), 0u) << warning;
    }
}

}  // namespace
}  // namespace velmaroon::testing
