// The person dialog driven by the scripted user: the name lookup while typing, the
// refresh that keeps the user's edits, the place state, the sub-dialogs, "OK" and
// "Save" with their checks, and the birth-data file afterwards.
#include <cerrno>

#include "app/date_time_dialogs.h"
#include "app/pick_list.h"
#include "app/name_list.h"
#include "app/person_dialog.h"
#include "app/place_dialog.h"
#include "data/birth_file.h"
#include "app/dialog_cancel.h"
#include "data/data_lines.h"
#include "person_dialog_fixture.h"
#include "base/strings.h"
#include "engine/chart_record.h"
#include "platform/qt_platform_internal.h"
#include "runtime/window.h"
#include "support/test_state.h"

namespace velmaroon::testing {
namespace {

using person::nameButton, person::nameField, person::placeButton, person::placeField, person::locationButton,
    person::dateButton, person::dateField, person::timeButton, person::timeField, person::womanButton,
    person::manButton, person::okButton, person::saveButton;
// The place dialog's controls.
using placeControl::westButton, placeControl::southButton;
constexpr int longitudeField = placeControl::longitude, latitudeField = placeControl::latitude,
              zoneField = placeControl::zone;

const std::string storedPersons =
    "Voorbeeld*5,3,1950*870*Utrecht*3125,-307*-60*V\r\n"
    "Jansen*12,1,1961*600*Goes*3090,-233*-60*M\r\n"
    "Voorbeeld*1,1,1901*0*Elders*0,0*0*M\r\n";
const std::string storedPlaces = "Utrecht*3125,-307*-60\nGoes*3090,-233*-60\n";

class PersonDialog : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        writeFile("velto.bse", storedPersons);
        writeFile("velto.loc", storedPlaces);
    }
};

ChartRecord& chart() { return editedChart(); }
WindowDescriptor dialog() { return personDialog(); }
bool saveEnabled() { return controlProperty(dialog(), saveButton, property::enabled) == 1; }

TEST_F(PersonDialog, TypingAStoredNameLetterByLetterLoadsItOnceItMatchesAndOneMoreLetterStartsANewPerson) {
    ScriptedUser user;
    user.when(personDialogId)
        .run([] { saveScreenshot(dialog(), "person_dialog_empty"); })
        .type(nameField, "  voorbeel")
        .run([] {
            EXPECT_TRUE(saveEnabled());
            EXPECT_EQ(fieldText(dialog(), placeField), String(""));
        })
        .type(nameField, "d")
        .run([] {
            EXPECT_FALSE(saveEnabled());
            EXPECT_EQ(chart().name, String("Voorbeeld"));  // the first of the two
            EXPECT_EQ(chart().day, 5);
            EXPECT_EQ(chart().localTime, 870);
            EXPECT_EQ(chart().longitude, -307);
            EXPECT_EQ(fieldText(dialog(), placeField), String("Utrecht"));
            EXPECT_EQ(fieldText(dialog(), dateField), String("5 Maart 1950"));
            EXPECT_EQ(fieldText(dialog(), timeField), String("14:30"));
            EXPECT_EQ(controlProperty(dialog(), womanButton, property::checkState), 1);
            EXPECT_EQ(controlProperty(dialog(), manButton, property::checkState), 0);
            saveScreenshot(dialog(), "person_dialog_found");
        })
        .type(nameField, "x")
        .run([] {
            // Another person: the stored person's date, time and sex are not taken
            // over; the place stays in its field.
            EXPECT_TRUE(saveEnabled());
            EXPECT_EQ(chart().name, String("voorbeeldx"));
            EXPECT_EQ(chart().day, -1);
            EXPECT_EQ(chart().localTime, notSet);
            EXPECT_EQ(chart().sex, 0);
            EXPECT_EQ(fieldText(dialog(), dateField), String(""));
            EXPECT_EQ(fieldText(dialog(), timeField), String(""));
            EXPECT_EQ(controlProperty(dialog(), womanButton, property::checkState), 0);
            EXPECT_EQ(controlProperty(dialog(), manButton, property::checkState), 0);
            EXPECT_EQ(chart().place, String("Utrecht"));
        })
        .clear(nameField)
        .type(nameField, "Voorbeeld")
        .run([] { EXPECT_EQ(chart().day, 5); })
        .click(okButton);
    runPersonDialog(testState());
    EXPECT_TRUE(user.ok()) << user.report();
}

TEST_F(PersonDialog, ARefreshNeverThrowsAwayWhatTheUserTypedAfterAStoredPersonWasLoaded) {
    ScriptedUser user;
    user.when(personDialogId)
        .type(nameField, "Jansen")
        .leave()
        .clear(timeField)
        .type(timeField, "7:15")
        .leave()  // the time field is normalised, the name is not looked up again
        .click(manButton)
        .click(womanButton)
        .run([] {
            EXPECT_EQ(chart().localTime, 435);
            EXPECT_EQ(fieldText(dialog(), timeField), String("07:15"));
            EXPECT_EQ(chart().sex, 'V');
        })
        .focus(nameField)
        .leave()
        .clear(dateField)
        .type(dateField, "5-5-50")
        .leave()
        .run([] {
            EXPECT_EQ(fieldText(dialog(), dateField), String("5 Mei 1950"));
            EXPECT_EQ(chart().localTime, 435);  // still the edited time
            EXPECT_EQ(chart().sex, 'V');
        })
        .click(okButton);
    runPersonDialog(testState());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(chart().day, 5);
    EXPECT_EQ(chart().month, 5);
    EXPECT_EQ(chart().year, 1950);
    EXPECT_EQ(chart().place, String("Goes"));
}

TEST_F(PersonDialog, OpeningItForAStoredPersonReloadsTheStoredData) {
    chart().name = "JANSEN";
    chart().day = 2;
    chart().localTime = 100;
    ScriptedUser user;
    user.when(personDialogId)
        .run([] {
            EXPECT_EQ(chart().name, String("Jansen"));
            EXPECT_EQ(chart().day, 12);
            EXPECT_EQ(chart().localTime, 600);
            EXPECT_FALSE(saveEnabled());
            EXPECT_EQ(controlProperty(dialog(), manButton, property::checkState), 1);
        })
        .click(okButton);
    runPersonDialog(testState());
    EXPECT_TRUE(user.ok()) << user.report();
}

TEST_F(PersonDialog, ItOpensWithTheFocusInTheNameFieldAndTabGoesFromFieldToField) {
    std::vector<std::uint32_t> focused;
    const auto note = [&] { focused.push_back(describeWindow(currentPlatform()->focus()).id); };
    ScriptedUser user;
    user.when(personDialogId)
        .settle()
        .run(note)
        .type(nameField, "Jansen")
        .leave()
        .run(note)
        .leave()
        .run(note)
        .leave()
        .run(note)
        .click(okButton);
    runPersonDialog(testState());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(focused, (std::vector<std::uint32_t>{nameField, placeField, dateField, timeField}));
}

TEST_F(PersonDialog, IncompleteDataKeepOkAndSaveWithoutEffect) {
    ScriptedUser user;
    user.when(personDialogId)
        .type(nameField, "Nieuw")
        .type(placeField, "G")  // a one-letter place
        .type(dateField, "1-2-1970")
        .type(timeField, "10:00")
        .click(okButton)
        .click(saveButton)
        .run([] { EXPECT_NE(dialog().window, 0u); })
        .type(placeField, "oes")
        .click(okButton);
    runPersonDialog(testState());
    EXPECT_TRUE(user.ok()) << user.report();
    // Each press said what is missing.
    ASSERT_EQ(user.errorBoxes().size(), 2u);
    for (const std::string& text : user.errorBoxes())
        EXPECT_NE(text.find("geen geboorteplaats"), std::string::npos) << text;
    EXPECT_EQ(chart().latitude, 3090);  // completed from the place file
    EXPECT_EQ(readFile("velto.bse"), storedPersons);
}

TEST_F(PersonDialog, ChangingOnlyTheLetterCaseOfThePlaceLooksItUpAgainOnOk) {
    ScriptedUser user;
    user.when(personDialogId)
        .type(nameField, "Jansen")
        .clear(placeField)
        .type(placeField, "GOES")
        .run([] {
            EXPECT_EQ(chart().longitude, notSet);
            EXPECT_EQ(chart().zoneOffset, 0);
        })
        .click(okButton);
    runPersonDialog(testState());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(chart().place, String("Goes"));
    EXPECT_EQ(chart().longitude, -233);
    EXPECT_EQ(chart().zoneOffset, -60);
}

TEST_F(PersonDialog, APlaceConfirmedByHandIsNotLookedUpAndANewPlaceIsAskedForOnOk) {
    testState().settings.zoneRules = 0;  // without the atlas: a new place gets the default coordinates
    ScriptedUser user;
    user.when(personDialogId)
        .type(nameField, "Jansen")
        .clear(placeField)
        .type(placeField, "utrecht")
        .click(locationButton)
        .run([] { EXPECT_EQ(fieldText(dialog(), placeField), String("Utrecht")); })
        .click(okButton);
    user.when(placeDialogId)
        .run([] { EXPECT_EQ(fieldText(placeDialog(), placeControl::name), String("Utrecht")); })
        .clear(placeControl::latitude)
        .type(placeControl::latitude, "52 06")
        .click(placeControl::okButton);
    runPersonDialog(testState());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(chart().latitude, 3126);  // the typed one, not the file's 3125
    EXPECT_EQ(readFile("velto.loc"), storedPlaces);

    // A place that is in neither file: the place dialog opens during "OK".
    ScriptedUser again;
    again.when(personDialogId).clear(placeField).type(placeField, "Zierikzee").click(okButton);
    again.when(placeDialogId).click(placeControl::okButton);
    runPersonDialog(testState());
    EXPECT_TRUE(again.ok()) << again.report();
    EXPECT_EQ(chart().place, String("Zierikzee"));
    EXPECT_EQ(chart().longitude, -300);
}

// Escape in the place dialog that "OK" opened for a new place: back in the person
// dialog, no chart computed for coordinates nobody confirmed, nothing stored; the
// next "OK" asks again.
TEST_F(PersonDialog, ACancelledPlaceDialogOnOkComputesNothing) {
    testState().settings.zoneRules = 0;
    ScriptedUser user;
    user.when(personDialogId)
        .type(nameField, "Nieuw")
        .clear(placeField)
        .type(placeField, "Zierikzee")
        .type(dateField, "1-2-1970")
        .type(timeField, "10:00")
        .click(womanButton)
        .click(okButton)
        .run([] {
            EXPECT_TRUE(windowExists(dialog().window)) << "the person dialog stays open";
            EXPECT_FALSE(isCoordinateSet(chart().longitude));
        })
        .click(saveButton)
        .run([] { EXPECT_TRUE(windowExists(dialog().window)); })
        .click(okButton);
    user.when(placeDialogId).key(VK_ESC);
    user.when(placeDialogId).key(VK_ESC);
    user.when(placeDialogId).click(placeControl::okButton);
    runPersonDialog(testState());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_TRUE(user.errorBoxes().empty()) << user.errorBoxes().front();
    EXPECT_EQ(chart().place, String("Zierikzee"));
    EXPECT_EQ(chart().longitude, -300);  // confirmed the third time
    EXPECT_EQ(readFile("velto.bse"), storedPersons);
    EXPECT_EQ(readFile("velto.loc"), storedPlaces);
}

TEST_F(PersonDialog, APlaceTypedAfterAnotherWasConfirmedIsLookedUpOnOk) {
    ScriptedUser user;
    user.when(personDialogId)
        .type(nameField, "Jansen")
        .clear(placeField)
        .type(placeField, "Utrecht")
        .click(locationButton)
        .clear(placeField)
        .type(placeField, "Goes")
        .click(okButton);
    user.when(placeDialogId).click(placeControl::okButton);  // Utrecht's coordinates confirmed
    runPersonDialog(testState());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(chart().place, String("Goes"));
    EXPECT_EQ(chart().longitude, -233);  // from the place file, not left unset
    EXPECT_EQ(chart().zoneOffset, -60);
}

TEST_F(PersonDialog, WithoutAPlaceFileOkStillAsksForTheCoordinates) {
    testState().settings.zoneRules = 0;  // without the atlas: a new place gets the default coordinates
    std::filesystem::remove(path("velto.loc"));
    ScriptedUser user;
    user.when(personDialogId)
        .type(nameField, "Nieuw")
        .type(placeField, "Goes")
        .type(dateField, "1-2-1970")
        .type(timeField, "10:00")
        .click(okButton);
    user.when(placeDialogId).click(placeControl::okButton);
    runPersonDialog(testState());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(chart().latitude, 3120);
    EXPECT_EQ(chart().longitude, -300);
}

TEST_F(PersonDialog, SaveAppendsAnAccentedPersonWhoIsFoundAgainByName) {
    testState().settings.zoneRules = 0;  // without the atlas: a new place gets the default coordinates
    const String name("Dani\x89lle");    // Daniëlle in code page 437
    const String place("'s-Hertogenbosch");
    ScriptedUser user;
    user.when(personDialogId)
        .type(nameField, name)
        .type(placeField, place)
        .type(dateField, "3 Juni 1975")
        .type(timeField, "23:10")
        .click(womanButton)
        .click(saveButton);
    user.when(placeDialogId).click(placeControl::saveButton);  // stored in the place file as well
    runPersonDialog(testState());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(readFile("velto.bse"), storedPersons + "Dani\x89lle*3,6,1975*1390*'s-Hertogenbosch*3120,-300*-60*V\n");
    EXPECT_EQ(readFile("velto.loc"), storedPlaces + "'s-Hertogenbosch*3120,-300*-60\n");

    testState().workChart = ChartRecord{};
    ScriptedUser recall;
    recall.when(personDialogId)
        .type(nameField, " DANI\x89LLE ")  // letter case and blanks ignored
        .run([&] {
            EXPECT_EQ(chart().name, name);
            EXPECT_EQ(chart().place, place);
            EXPECT_EQ(chart().localTime, 1390);
            EXPECT_FALSE(saveEnabled());
        })
        .click(okButton);
    runPersonDialog(testState());
    EXPECT_TRUE(recall.ok()) << recall.report();
}

TEST_F(PersonDialog, NameAndPlaceShareTheLineAndWhatDoesNotFitIsRefusedWithAMessageNotCut) {
    // With the widest numbers a line leaves 43 characters for name and place: a
    // 40-character place fits with a 3-letter name, not with a 4-letter one.
    const std::string place = "Capelle aan den IJssel, Zuid-Holland, NL";
    ASSERT_EQ(place.size(), 40u);
    ScriptedUser user;
    user.when(personDialogId)
        .type(nameField, "Anna")
        .type(placeField, String(place))
        .type(dateField, "31-12-1999")
        .type(timeField, "23:59")
        .click(manButton)
        .click(saveButton)
        .run([&] {
            EXPECT_NE(dialog().window, 0u);  // still open
            ASSERT_EQ(user.errorBoxes().size(), 1u);
            EXPECT_NE(user.errorBoxes()[0].find("te lang voor velto.bse"), std::string::npos) << user.errorBoxes()[0];
            EXPECT_NE(user.errorBoxes()[0].find("79 tekens"), std::string::npos) << user.errorBoxes()[0];
            EXPECT_EQ(readFile("velto.bse"), storedPersons);
            EXPECT_EQ(chart().place, String(place));  // nothing cut
        })
        .clear(nameField)
        .type(nameField, "Ans")
        .click(saveButton);
    user.when(placeDialogId)
        .clear(latitudeField)
        .type(latitudeField, "89 59")
        .click(southButton)
        .clear(longitudeField)
        .type(longitudeField, "99 59")
        .click(westButton)
        .clear(zoneField)
        .type(zoneField, "-11:59")
        .click(okButton);
    runPersonDialog(testState());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(user.errorBoxes().size(), 1u);
    const std::string line = "Ans*31,12,1999*1439*" + place + "*-5399,5999*-719*M";
    ASSERT_EQ(line.size(), 78u);
    EXPECT_EQ(readFile("velto.bse"), storedPersons + line + "\n");
    ChartRecord found;
    ASSERT_TRUE(findBirthEntry("ans", found));
    EXPECT_EQ(found.place, String(place));
    EXPECT_EQ(found.latitude, -5399);
    EXPECT_EQ(found.longitude, 5999);
    EXPECT_EQ(found.zoneOffset, -719);
    EXPECT_EQ(found.sex, 'M');
    EXPECT_EQ(*listBirthNames(), (std::vector<String>{"Voorbeeld", "Jansen", "Voorbeeld", "Ans"}));
}

TEST_F(PersonDialog, LokatieForAStoredPlaceShowsItsStoredCoordinatesAndZone) {
    writeFile("velto.loc", storedPlaces +
                               "Cura\x87"
                               "ao*732,4134*240\n");
    ScriptedUser user;
    user.when(personDialogId)
        .type(nameField, "Nieuw")
        .type(dateField, "1-2-1970")
        .type(timeField, "10:00")
        .type(placeField,
              "cura\x87"
              "ao ")
        .click(locationButton)
        .run([] {
            EXPECT_EQ(fieldText(dialog(), placeField), String("Cura\x87"
                                                              "ao"));
        })
        .click(okButton);
    user.when(placeDialogId)
        .run([] {
            EXPECT_EQ(chart().latitude, 732);
            EXPECT_EQ(chart().longitude, 4134);
            EXPECT_EQ(chart().zoneOffset, 240);
            EXPECT_EQ(fieldText(placeDialog(), latitudeField), String("12'12"));
            EXPECT_EQ(fieldText(placeDialog(), longitudeField), String("68'54"));
            EXPECT_EQ(controlProperty(placeDialog(), westButton, property::checkState), 1);
        })
        .click(okButton);
    runPersonDialog(testState());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(chart().latitude, 732);
    EXPECT_EQ(chart().zoneOffset, 240);
}

TEST_F(PersonDialog, TheSexShownIsTheSexStoredAndANewNameTakesNothingOverFromThePreviousPerson) {
    // The dialog opens with the previous person, a man born in Goes.
    ASSERT_TRUE(findBirthEntry("Jansen", chart()));
    ScriptedUser user;
    user.when(personDialogId)
        .run([] { EXPECT_EQ(controlProperty(dialog(), manButton, property::checkState), 1); })
        .clear(nameField)
        .type(nameField, "Nieuw")
        .run([] {
            EXPECT_EQ(fieldText(dialog(), dateField), String(""));
            EXPECT_EQ(fieldText(dialog(), timeField), String(""));
            EXPECT_EQ(controlProperty(dialog(), womanButton, property::checkState), 0);
            EXPECT_EQ(controlProperty(dialog(), manButton, property::checkState), 0);
        })
        .type(dateField, "1-2-1970")
        .type(timeField, "10:00")
        .click(saveButton);
    runPersonDialog(testState());
    ScriptedUser woman;
    woman.when(personDialogId)
        .clear(nameField)
        .type(nameField, "Nieuwe")
        .type(dateField, "2-2-1970")
        .type(timeField, "11:00")
        .click(womanButton)
        .click(saveButton);
    runPersonDialog(testState());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_TRUE(woman.ok()) << woman.report();
    EXPECT_EQ(readFile("velto.bse"), storedPersons + "Nieuw*1,2,1970*600*Goes*3090,-233*-60*\n" +
                                         "Nieuwe*2,2,1970*660*Goes*3090,-233*-60*V\n");
}

// A save that fails, one way after another: the error box names the cause, the
// dialog stays open and both files keep every byte. The faults of the disk are
// simulated, as root may write anywhere.
TEST_F(PersonDialog, EachFailedSaveSaysWhyAndLeavesTheFilesAsTheyWere) {
    const std::string persons = storedPersons + "\x1a";  // an editor's end-of-file marker
    writeFile("velto.bse", persons);
    struct Case {
        const char* label;
        int diskError;
        const char* name;
        const char* place;
        const char* message;
    };
    const Case cases[] = {
        {"read-only folder", EROFS, "Nieuw", "Goes", "is niet beschrijfbaar"},
        {"no access", EACCES, "Nieuw", "Goes", "is niet beschrijfbaar"},
        {"full disk", ENOSPC, "Nieuw", "Goes", "de schijf is vol"},
        {"flush fails", EIO, "Nieuw", "Goes", "schrijffout"},
        {"star in the name", 0, "Nie*uw", "Goes", "De naam bevat een \"*\""},
        {"star in the place", 0, "Nieuw", "Go*es", "De plaatsnaam bevat een \"*\""},
        {"no name", 0, "", "Goes", "geen naam"},
    };
    for (const Case& c : cases) {
        ScriptedUser user;
        user.when(personDialogId)
            .clear(nameField)
            .type(nameField, c.name)
            .clear(placeField)
            .type(placeField, c.place)
            .clear(dateField)
            .type(dateField, "1-2-1970")
            .clear(timeField)
            .type(timeField, "10:00")
            .run([&] { simulateAppendError(c.diskError); })
            .click(saveButton)
            .run([&] {
                simulateAppendError(0);
                EXPECT_NE(dialog().window, 0u) << c.label;
                ASSERT_EQ(user.errorBoxes().size(), 1u) << c.label;
                EXPECT_NE(user.errorBoxes()[0].find(c.message), std::string::npos)
                    << c.label << ": " << user.errorBoxes()[0];
                EXPECT_EQ(readFile("velto.bse"), persons) << c.label;
                EXPECT_EQ(readFile("velto.loc"), storedPlaces) << c.label;
            })
            .clear(nameField)
            .type(nameField, "Nieuw")
            .clear(placeField)
            .type(placeField, "Goes")
            .click(okButton);
        runPersonDialog(testState());
        EXPECT_TRUE(user.ok()) << c.label << user.report();
    }
    EXPECT_EQ(readFile("velto.bse"), persons);
}

TEST_F(PersonDialog, AFailedSaveKeepsTheDialogOpenAndTheFileAsItWas) {
    std::filesystem::remove(path("velto.bse"));
    std::filesystem::create_directory(path("velto.bse"));
    ScriptedUser user;
    user.when(personDialogId)
        .type(nameField, "Nieuw")
        .type(placeField, "Goes")
        .type(dateField, "1-2-1970")
        .type(timeField, "10:00")
        .click(saveButton)
        .run([] { EXPECT_NE(dialog().window, 0u); })
        .click(okButton);
    runPersonDialog(testState());
    EXPECT_TRUE(user.ok()) << user.report();
    ASSERT_EQ(user.errorBoxes().size(), 1u);
    EXPECT_NE(user.errorBoxes()[0].find("velto.bse kon niet worden opgeslagen"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(path("velto.bse")));
}

TEST_F(PersonDialog, NaamAndPlaatsPickFromTheSortedListsAndDatumAndTijdShowTheirDialogs) {
    ScriptedUser user;
    user.when(personDialogId)
        .click(nameButton)
        .run([] {
            EXPECT_EQ(chart().name, String("Voorbeeld"));
            EXPECT_EQ(chart().year, 1950);
            EXPECT_FALSE(saveEnabled());
        })
        .click(placeButton)
        .run([] {
            EXPECT_EQ(fieldText(dialog(), placeField), String("Goes"));
            EXPECT_EQ(chart().latitude, 3090);
        })
        .click(dateButton)
        .click(timeButton)
        .run([] {
            EXPECT_EQ(fieldText(dialog(), dateField), String("6 Maart 1950"));
            EXPECT_EQ(fieldText(dialog(), timeField), String("15:30"));
        })
        .click(okButton);
    user.when(nameListTemplate).choose(name_list::list, 1);  // Jansen, Voorbeeld: the first Voorbeeld
    user.when(pickListTemplate).choose(pickListControl, 0);  // Goes, Utrecht
    user.when(dateDialogId).spinUp(date_dialog::daySpinner).click(date_dialog::okButton);
    user.when(timeDialogId).spinUp(time_dialog::hourSpinner).click(time_dialog::okButton);
    runPersonDialog(testState());
    EXPECT_TRUE(user.ok()) << user.report();
}

TEST_F(PersonDialog, ChoosingTheNameThatIsShownLoadsThePersonAgain) {
    ScriptedUser user;
    user.when(personDialogId)
        .type(nameField, "Jansen")
        .clear(timeField)
        .type(timeField, "8:00")
        .click(nameButton)
        .run([] {
            EXPECT_EQ(chart().localTime, 600);
            EXPECT_EQ(fieldText(dialog(), timeField), String("10:00"));
        })
        .click(okButton);
    user.when(nameListTemplate).choose(name_list::list, 0);
    runPersonDialog(testState());
    EXPECT_TRUE(user.ok()) << user.report();
}

TEST_F(PersonDialog, EscapeAndTheCloseBoxCancelItAndPutTheNameBack) {
    keepStateAcrossDialogs(testState());
    chart().name = String("Anna");
    ScriptedUser user;
    user.when(personDialogId).clear(nameField).type(nameField, "Jansen").key(VK_ESC);
    user.when(personDialogId).clear(nameField).type(nameField, "Pietersen").close();
    for (int way = 0; way < 2; ++way) {
        runPersonDialog(testState());
        EXPECT_FALSE(windowExists(dialog().window));
        EXPECT_EQ(chart().name, String("Anna")) << way;
    }
    EXPECT_TRUE(user.ok()) << user.report();
}

TEST_F(PersonDialog, ADateOrTimeThatIsNoneIsKeptAsTypedAndOkSaysWhyAtItsField) {
    struct Case {
        int field;
        const char* text;
        const char* message;
        const char* mended;
    };
    const Case cases[] = {
        {dateField, "31 juni 1970", "Datum \"31 juni 1970\": Juni 1970 heeft 30 dagen. Verbeter de datum.",
         "30 juni 1970"},
        {dateField, "30-2-2000", "Datum \"30-2-2000\": Februari 2000 heeft 29 dagen. Verbeter de datum.", "1-3-2000"},
        {timeField, "2:3O", "Tijd \"2:3O\": \"O\" hoort niet in een tijd; typ bijvoorbeeld 14:30. Verbeter de tijd.",
         "2:30"},
        {timeField, "12:75", "Tijd \"12:75\": de minuten gaan van 00 tot en met 59. Verbeter de tijd.", "12:15"},
        {timeField, "12 mei 1950",
         "Tijd \"12 mei 1950\": \"mei\" hoort niet in een tijd; typ bijvoorbeeld 14:30. "
         "Verbeter de tijd.",
         "12:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        chart() = ChartRecord{};
        ScriptedUser user;
        user.when(personDialogId)
            .type(nameField, "Nieuw")
            .type(placeField, "Goes")
            .type(dateField, "1-1-1980")
            .type(timeField, "10:00")
            .clear(c.field)
            .type(c.field, c.text)
            .leave()
            .run([&] { EXPECT_EQ(fieldText(dialog(), c.field), String(c.text)); })  // not replaced
            .click(okButton)
            .run([&] {
                EXPECT_NE(dialog().window, 0u);  // nothing computed
                EXPECT_EQ(QtPlatform::instance()->focus(), findChild(dialog(), c.field, "").window);
            })
            .clear(c.field)
            .type(c.field, c.mended)
            .click(okButton);
        runPersonDialog(testState());
        EXPECT_TRUE(user.ok()) << user.report();
        ASSERT_EQ(user.errorBoxes().size(), 1u);
        EXPECT_EQ(user.errorBoxes()[0], c.message);
    }
}

}  // namespace
}  // namespace velmaroon::testing
