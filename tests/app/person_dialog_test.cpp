// The person dialog driven by the scripted user: the name lookup while typing, the
// refresh that keeps the user's edits, the place state, the sub-dialogs, "OK" and
// "Save" with their checks, and the birth-data file afterwards.
#include "app/date_time_dialogs.h"
#include "app/person_dialog.h"
#include "app/place_dialog.h"
#include "data/birth_file.h"
#include "person_dialog_fixture.h"

namespace velmaroon::testing {
namespace {

constexpr int nameButton = 3050, nameField = 3044, placeButton = 3051, placeField = 3045, locationButton = 3054,
              dateButton = 3052, dateField = 3046, timeButton = 3053, timeField = 3047, womanButton = 3048,
              manButton = 3049, okButton = 3023, saveButton = 3024;
// The place dialog's controls.
constexpr int longitudeField = 3016, westButton = 3019, latitudeField = 3017, southButton = 3022, zoneField = 3018;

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

ChartRecord& chart() { return appState().workChart; }
const WindowDescriptor& dialog() { return personDialog(); }
bool saveEnabled() { return controlProperty(dialog(), saveButton, property::enabled) == 1; }

TEST_F(PersonDialog, TypingAStoredNameLetterByLetterLoadsItOnceItMatchesAndOneMoreLetterKeepsTheData) {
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
            EXPECT_EQ(chart().name, String("Voorbeeld"));   // the first of the two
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
            EXPECT_TRUE(saveEnabled());
            EXPECT_EQ(chart().name, String("voorbeeldx"));
            EXPECT_EQ(chart().day, 5);   // the loaded data stay
            EXPECT_EQ(chart().place, String("Utrecht"));
        })
        .click(okButton);
    runPersonDialog();
    EXPECT_TRUE(user.ok()) << user.report();
}

TEST_F(PersonDialog, ARefreshNeverThrowsAwayWhatTheUserTypedAfterAStoredPersonWasLoaded) {
    ScriptedUser user;
    user.when(personDialogId)
        .type(nameField, "Jansen")
        .leave()
        .clear(timeField)
        .type(timeField, "7:15")
        .leave()   // the time field is normalised, the name is not looked up again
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
            EXPECT_EQ(chart().localTime, 435);   // still the edited time
            EXPECT_EQ(chart().sex, 'V');
        })
        .click(okButton);
    runPersonDialog();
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
    runPersonDialog();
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
    runPersonDialog();
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(focused, (std::vector<std::uint32_t>{nameField, placeField, dateField, timeField}));
}

TEST_F(PersonDialog, IncompleteDataKeepOkAndSaveWithoutEffect) {
    ScriptedUser user;
    user.when(personDialogId)
        .type(nameField, "Nieuw")
        .type(placeField, "G")   // a one-letter place
        .type(dateField, "1-2-1970")
        .type(timeField, "10:00")
        .click(okButton)
        .click(saveButton)
        .run([] { EXPECT_NE(dialog().window, 0u); })
        .type(placeField, "oes")
        .click(okButton);
    runPersonDialog();
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(chart().latitude, 3090);   // completed from the place file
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
    runPersonDialog();
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(chart().place, String("Goes"));
    EXPECT_EQ(chart().longitude, -233);
    EXPECT_EQ(chart().zoneOffset, -60);
}

TEST_F(PersonDialog, APlaceConfirmedByHandIsNotLookedUpAndANewPlaceIsAskedForOnOk) {
    ScriptedUser user;
    user.when(personDialogId)
        .type(nameField, "Jansen")
        .clear(placeField)
        .type(placeField, "utrecht")
        .click(locationButton)
        .run([] { EXPECT_EQ(fieldText(dialog(), placeField), String("Utrecht")); })
        .click(okButton);
    user.when(placeDialogId)
        .run([] { EXPECT_EQ(fieldText(placeDialog(), 3015), String("Utrecht")); })
        .clear(3017)
        .type(3017, "52 06")
        .click(3023);
    runPersonDialog();
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(chart().latitude, 3126);   // the typed one, not the file's 3125
    EXPECT_EQ(readFile("velto.loc"), storedPlaces);

    // A place that is in neither file: the place dialog opens during "OK".
    ScriptedUser again;
    again.when(personDialogId).clear(placeField).type(placeField, "Zierikzee").click(okButton);
    again.when(placeDialogId).click(3023);
    runPersonDialog();
    EXPECT_TRUE(again.ok()) << again.report();
    EXPECT_EQ(chart().place, String("Zierikzee"));
    EXPECT_EQ(chart().longitude, -300);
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
    user.when(placeDialogId).click(3023);   // Utrecht's coordinates confirmed
    runPersonDialog();
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(chart().place, String("Goes"));
    EXPECT_EQ(chart().longitude, -233);   // from the place file, not left unset
    EXPECT_EQ(chart().zoneOffset, -60);
}

TEST_F(PersonDialog, WithoutAPlaceFileOkStillAsksForTheCoordinates) {
    std::filesystem::remove(path("velto.loc"));
    ScriptedUser user;
    user.when(personDialogId)
        .type(nameField, "Nieuw")
        .type(placeField, "Goes")
        .type(dateField, "1-2-1970")
        .type(timeField, "10:00")
        .click(okButton);
    user.when(placeDialogId).click(3023);
    runPersonDialog();
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(chart().latitude, 3120);
    EXPECT_EQ(chart().longitude, -300);
}

TEST_F(PersonDialog, SaveAppendsAnAccentedPersonWhoIsFoundAgainByName) {
    const String name("Dani\x89lle");                      // Daniëlle in code page 437
    const String place("'s-Hertogenbosch");
    ScriptedUser user;
    user.when(personDialogId)
        .type(nameField, name)
        .type(placeField, place)
        .type(dateField, "3 Juni 1975")
        .type(timeField, "23:10")
        .click(womanButton)
        .click(saveButton);
    user.when(placeDialogId).click(3024);   // stored in the place file as well
    runPersonDialog();
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(readFile("velto.bse"),
              storedPersons + "Dani\x89lle*3,6,1975*1390*'s-Hertogenbosch*3120,-300*-60*V\n");
    EXPECT_EQ(readFile("velto.loc"), storedPlaces + "'s-Hertogenbosch*3120,-300*-60\n");

    appState().workChart = ChartRecord{};
    ScriptedUser recall;
    recall.when(personDialogId)
        .type(nameField, " DANI\x89LLE ")   // letter case and blanks ignored
        .run([&] {
            EXPECT_EQ(chart().name, name);
            EXPECT_EQ(chart().place, place);
            EXPECT_EQ(chart().localTime, 1390);
            EXPECT_FALSE(saveEnabled());
        })
        .click(okButton);
    runPersonDialog();
    EXPECT_TRUE(recall.ok()) << recall.report();
}

TEST_F(PersonDialog, TheLongestNameAndPlaceStillMakeALineThatReadsBackWhole) {
    ScriptedUser user;
    user.when(personDialogId)
        .type(nameField, "Wilhelmina Johanna Maria Smit")   // 29 characters typed
        .type(placeField, "Alphen aan den Rijn Noord")
        .type(dateField, "31-12-1999")
        .type(timeField, "23:59")
        .click(manButton)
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
    runPersonDialog();
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(chart().name.length(), personNameLimit);
    EXPECT_EQ(chart().place.length(), personPlaceLimit);
    ChartRecord found;
    ASSERT_TRUE(findBirthEntry(chart().name, found));
    EXPECT_EQ(found.place, chart().place);
    EXPECT_EQ(found.latitude, -5399);
    EXPECT_EQ(found.longitude, 5999);
    EXPECT_EQ(found.zoneOffset, -719);
    EXPECT_EQ(found.sex, 'M');
    EXPECT_EQ(*listBirthNames(), (std::vector<String>{"Voorbeeld", "Jansen", "Voorbeeld", chart().name}));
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
    runPersonDialog();
    EXPECT_TRUE(user.ok()) << user.report();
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
    user.when(3012).choose(3013, 2);   // Jansen, Voorbeeld, Voorbeeld: the first Voorbeeld
    user.when(3012).choose(3013, 0);   // Goes, Utrecht
    user.when(dateDialogId).spinUp(3041).click(3023);
    user.when(timeDialogId).spinUp(3041).click(3023);
    runPersonDialog();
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
    user.when(3012).choose(3013, 0);
    runPersonDialog();
    EXPECT_TRUE(user.ok()) << user.report();
}

TEST_F(PersonDialog, EscapeAndTheCloseBoxAreIgnored) {
    ScriptedUser user;
    user.when(personDialogId)
        .type(nameField, "Jansen")
        .key(VK_ESC)
        .close()
        .run([] { EXPECT_NE(dialog().window, 0u); })
        .click(okButton);
    runPersonDialog();
    EXPECT_TRUE(user.ok()) << user.report();
}

}  // namespace
}  // namespace velmaroon::testing
