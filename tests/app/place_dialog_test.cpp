// The place dialog: what it shows, how typing and the signs store coordinates,
// "GMT", "OK" and "Save"; and the place lookup through the real dialog.
#include <algorithm>
#include <cerrno>

#include "app/map_window.h"
#include "app/pick_list.h"
#include "app/place_dialog.h"
#include "data/data_lines.h"
#include "data/place_file.h"
#include "person_dialog_fixture.h"
#include "base/strings.h"
#include "engine/chart_record.h"
#include "platform/qt_platform_internal.h"
#include "runtime/messages.h"
#include "runtime/window.h"
#include "state/app_state.h"
#include "support/test_state.h"

namespace velmaroon::testing {
namespace {

using namespace placeControl;
constexpr int nameField = name, longitudeField = longitude, latitudeField = latitude, zoneField = zone;

using PlaceDialog = DialogTest;

ChartRecord& chart() { return editedChart(); }

void newPlace(const char* name) {
    chart().place = name;
    chart().latitude = defaultLatitude;
    chart().longitude = defaultLongitude;
    chart().zoneOffset = defaultZoneOffset;
}

// A place found nowhere opens with the default coordinates, and the line above
// the name says they are a guess until the user gives others; a stored place at
// those coordinates says nothing.
TEST_F(PlaceDialog, DefaultCoordinatesOfAPlaceFoundNowhereAreCalledAGuess) {
    writeFile("velto.loc", "Middelpunt*3120,-300*-60\n");
    for (const std::int16_t zoneRules : {std::int16_t(1), std::int16_t(0)}) {
        SCOPED_TRACE(zoneRules);
        testState().settings.zoneRules = zoneRules;
        newPlace("Xyzzy");
        const std::string expected =
            std::string(zoneRules == 1 ? "Niet in velto.loc of de atlas: " : "Niet in velto.loc: ") +
            "lengte en breedte zijn voorlopig (midden van Nederland). Verbeter de naam en druk op Enter, of typ de "
            "co\x94rdinaten in of kies Lokatie.";
        ScriptedUser user;
        user.when(placeDialogId)
            .run([&] {
                std::string shown = fieldText(placeDialog(), zoneWarning).str();
                std::replace(shown.begin(), shown.end(), '\n', ' ');  // in lines, broken at blanks
                EXPECT_EQ(shown, expected);
            })
            .clear(longitudeField)
            .type(longitudeField, "6 30")
            .run([] { EXPECT_EQ(fieldText(placeDialog(), zoneWarning), String("")); })
            .click(okButton);
        showPlaceDialog(testState(), chart().place, desktopDescriptor());
        EXPECT_TRUE(user.ok()) << user.report();
    }
    newPlace("Middelpunt");
    ScriptedUser stored;
    stored.when(placeDialogId)
        .run([] { EXPECT_EQ(fieldText(placeDialog(), zoneWarning), String("")); })
        .click(okButton);
    showPlaceDialog(testState(), chart().place, desktopDescriptor());
    EXPECT_TRUE(stored.ok()) << stored.report();
}

TEST_F(PlaceDialog, ANewPlaceShowsTheDefaultsAndTypingAndTheSignsStoreTheCoordinates) {
    newPlace("Zierikzee");
    ScriptedUser user;
    user.when(placeDialogId)
        .run([] {
            const WindowDescriptor d = placeDialog();
            EXPECT_EQ(fieldText(d, nameField), String("Zierikzee"));
            EXPECT_EQ(fieldText(d, longitudeField), String("05'00"));
            EXPECT_EQ(fieldText(d, latitudeField), String("52'00"));
            EXPECT_EQ(fieldText(d, zoneField), String("-01:00"));
            EXPECT_EQ(controlProperty(d, eastButton, property::checkState), 1);
            EXPECT_EQ(controlProperty(d, westButton, property::checkState), 0);
            EXPECT_EQ(controlProperty(d, northButton, property::checkState), 1);
            saveScreenshot(d, "place_dialog");
        })
        .clear(longitudeField)
        .type(longitudeField, "4 30")
        .run([] { EXPECT_EQ(chart().longitude, -270); })
        .click(westButton)
        .run([] {
            EXPECT_EQ(chart().longitude, 270);
            EXPECT_EQ(fieldText(placeDialog(), longitudeField), String("4 30"));  // the text stays
            EXPECT_EQ(controlProperty(placeDialog(), westButton, property::checkState), 1);
            EXPECT_EQ(controlProperty(placeDialog(), eastButton, property::checkState), 0);
        })
        .click(eastButton)
        .clear(latitudeField)
        .type(latitudeField, "51 39")
        .click(southButton)
        .run([] { EXPECT_EQ(chart().latitude, -3099); })
        .click(northButton)
        .clear(zoneField)
        .type(zoneField, "0")
        .leave()
        .run([] { EXPECT_EQ(fieldText(placeDialog(), zoneField), String("00:00")); })
        .click(okButton);
    showPlaceDialog(testState(), chart().place, desktopDescriptor());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(testState().placeMemory.placeConfirmed, 1);
    EXPECT_EQ(chart().longitude, -270);
    EXPECT_EQ(chart().latitude, 3099);
    EXPECT_EQ(chart().zoneOffset, 0);  // Greenwich is accepted
    EXPECT_FALSE(exists("velto.loc"));
}

TEST_F(PlaceDialog, GmtTakesOneHourPerFifteenWholeDegreesAndCentralEuropeanTimeNearby) {
    const int cases[][2] = {{300, 0},      {1200, 60}, {-300, -60}, {-1200, -60},
                            {-2100, -120}, {-30, 0},   {-900, -60}, {-960, -60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        newPlace("Ergens");
        chart().longitude = static_cast<std::int16_t>(c[0]);
        ScriptedUser user;
        user.when(placeDialogId).click(gmtButton).click(okButton);
        showPlaceDialog(testState(), chart().place, desktopDescriptor());
        EXPECT_TRUE(user.ok()) << user.report();
        EXPECT_EQ(chart().zoneOffset, c[1]);
    }
}

TEST_F(PlaceDialog, OutOfRangeCoordinatesKeepOkAndSaveWithoutEffectAndSaveAppendsAnAccentedPlace) {
    newPlace("Curaçao");
    chart().place = String(
        "Cura\x87"
        "ao");  // code page 437
    chart().longitude = notSet;
    writeFile("velto.loc", "Utrecht*3125,-307*-60");  // no line break after the last line
    ScriptedUser user;
    user.when(placeDialogId)
        .run([] { EXPECT_EQ(fieldText(placeDialog(), longitudeField), String("")); })
        .click(okButton)
        .click(saveButton)
        .run([] { EXPECT_NE(placeDialog().window, 0u); })  // still open
        .clear(zoneField)
        .type(zoneField, "4")
        .clear(latitudeField)
        .type(latitudeField, "12 07")
        .clear(longitudeField)
        .type(longitudeField, "68 56")
        .click(westButton)
        .click(saveButton);
    showPlaceDialog(testState(), chart().place, desktopDescriptor());
    EXPECT_TRUE(user.ok()) << user.report();
    ASSERT_EQ(user.errorBoxes().size(), 2u);  // "OK" and "Save" say what is missing
    for (const std::string& text : user.errorBoxes()) EXPECT_EQ(text.rfind("De lengte ontbreekt.", 0), 0u) << text;
    EXPECT_EQ(testState().placeMemory.placeConfirmed, 0);
    EXPECT_EQ(readFile("velto.loc"),
              "Utrecht*3125,-307*-60\nCura\x87"
              "ao*727,4136*240\n");
}

TEST_F(PlaceDialog, AFailedSaveKeepsTheDialogOpen) {
    std::filesystem::create_directory(path("velto.loc"));  // cannot be written
    newPlace("Goes");
    ScriptedUser user;
    user.when(placeDialogId).click(saveButton).run([] { EXPECT_NE(placeDialog().window, 0u); }).click(okButton);
    showPlaceDialog(testState(), chart().place, desktopDescriptor());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(testState().placeMemory.placeConfirmed, 1);
}

TEST_F(PlaceDialog, EachFailedSaveSaysWhyAndLeavesTheFileAsItWas) {
    const std::string places = "Utrecht*3125,-307*-60\r\n\x1a";
    writeFile("velto.loc", places);
    struct Case {
        const char* label;
        int diskError;
        const char* place;
        const char* message;
    };
    const Case cases[] = {
        {"read-only folder", EROFS, "Goes", "is niet beschrijfbaar"},
        {"full disk", ENOSPC, "Goes", "de schijf is vol"},
        {"star in the place", 0, "Go*es", "De plaatsnaam bevat een \"*\""},
        {"too long", 0, "Capelle aan den IJssel in de provincie Zuid-Holland, Nederland, Europa",
         "te lang voor velto.loc"},
    };
    for (const Case& c : cases) {
        newPlace(c.place);
        ScriptedUser user;
        user.when(placeDialogId)
            .run([&] { simulateAppendError(c.diskError); })
            .click(saveButton)
            .run([&] {
                simulateAppendError(0);
                EXPECT_NE(placeDialog().window, 0u) << c.label;
                ASSERT_EQ(user.errorBoxes().size(), 1u) << c.label;
                EXPECT_NE(user.errorBoxes()[0].find(c.message), std::string::npos)
                    << c.label << ": " << user.errorBoxes()[0];
                EXPECT_EQ(readFile("velto.loc"), places) << c.label;
            })
            .click(okButton);
        showPlaceDialog(testState(), chart().place, desktopDescriptor());
        EXPECT_TRUE(user.ok()) << c.label << ": " << user.report();
    }
    EXPECT_FALSE(exists("velto.bse"));
}

TEST_F(PlaceDialog, APlaceNotInTheFileIsAskedWithOkOnceAndWithSaveStoredAndFoundAgain) {
    testState().settings.zoneRules = 0;  // without the atlas: a new place gets the default coordinates
    const std::string stored = "Utrecht*3125,-307*-60\r\n";
    writeFile("velto.loc", stored);
    AppState& s = testState();
    DialogPlacePrompt prompt(testState(), desktopDescriptor());

    // "OK": the typed coordinates count for this chart; the file is unchanged.
    chart().place = "goes ";
    ScriptedUser first;
    first.when(placeDialogId)
        .run([] { EXPECT_EQ(fieldText(placeDialog(), nameField), String("Goes")); })
        .clear(latitudeField)
        .type(latitudeField, "51 30")
        .click(okButton);
    completePlace(placeQuestion(s), prompt);
    EXPECT_TRUE(first.ok()) << first.report();
    EXPECT_EQ(chart().latitude, 3090);
    EXPECT_EQ(chart().longitude, defaultLongitude);
    EXPECT_EQ(readFile("velto.loc"), stored);

    // Asked again for the same place: no dialog.
    chart().longitude = notSet;
    ScriptedUser second;  // any window would be a problem
    completePlace(placeQuestion(s), prompt);
    EXPECT_TRUE(second.ok()) << second.report();
    EXPECT_EQ(chart().latitude, 3090);

    // Another new place, stored with "Save": the next lookup finds it in the file.
    chart().place = "Tholen";
    chart().longitude = notSet;
    ScriptedUser third;
    third.when(placeDialogId).click(saveButton);
    completePlace(placeQuestion(s), prompt);
    EXPECT_TRUE(third.ok()) << third.report();
    EXPECT_EQ(readFile("velto.loc"), stored + "Tholen*3120,-300*-60\n");
    chart().place = "THOLEN";
    chart().latitude = notSet;
    ScriptedUser fourth;
    completePlace(placeQuestion(s), prompt);
    EXPECT_TRUE(fourth.ok()) << fourth.report();
    EXPECT_EQ(chart().place, String("Tholen"));
    EXPECT_EQ(chart().latitude, 3120);
}

TEST_F(PlaceDialog, LokatieTakesTheCoordinatesOfAClickOnTheMap) {
    registerMapWindowClass();
    testState().mapImage = builtInMapImage();
    newPlace("Brugge");
    ScriptedUser user;
    user.when(placeDialogId)
        .click(placeControl::mapButton)
        .run([] {
            EXPECT_EQ(fieldText(placeDialog(), longitudeField), String("03'12"));
            EXPECT_EQ(fieldText(placeDialog(), latitudeField), String("50'35"));
            EXPECT_EQ(controlProperty(placeDialog(), eastButton, property::checkState), 1);
        })
        .click(okButton);
    user.when(mapWindowId).run([] {
        sendMessage(mapWindow().client, WM_BUTTON1DOWN, packParam(0, 0));
        sendMessage(mapWindow().client, WM_BUTTON1UP, packParam(0, 0));
    });
    showPlaceDialog(testState(), chart().place, desktopDescriptor());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(chart().longitude, -192);
    EXPECT_EQ(chart().latitude, 3035);
}

TEST_F(PlaceDialog, TypedLongitudesAndZonesAreStoredAsMeantAndTheZoneLabelSaysWhatTheValueIs) {
    struct Case {
        int field;
        const char* text;
        int longitude, zone;  // stored once the dialog has closed ("Oost" selected)
        const char* label;    // beside the zone field while the text is there
        const char* shownAfterwards;
    };
    const Case cases[] = {
        {longitudeField, "123 45", -7425, -60, "-01:00 = UTC+1", "123'45"},
        {longitudeField, "174'00", -10440, -60, "-01:00 = UTC+1", "174'00"},
        {longitudeField, "7 30", -450, -60, "-01:00 = UTC+1", "07'30"},
        {zoneField, "+01:00", -300, 60, "01:00 = UTC-1\n(UTC+1 bedoeld? typ UTC+1)", "01:00"},
        {zoneField, "-5.5", -300, -330, "-05:30 = UTC+5:30", "-05:30"},
        {zoneField, "UTC+1", -300, -60, "-01:00 = UTC+1", "-01:00"},
        {zoneField, "UTC-03:30", -300, 210, "03:30 = UTC-3:30", "03:30"},
        {zoneField, "GMT+2", -300, -120, "-02:00 = UTC+2", "-02:00"},
        {zoneField, "+14:00", -300, 840, "14:00 = UTC-14\n(UTC+14 bedoeld? typ UTC+14)", "14:00"},
        // Not a zone: the zone before stays, and the field shows it again.
        {zoneField, "CET", -300, -60, "Geen tijdzone; blijft\n-01:00 = UTC+1", "-01:00"},
        {zoneField, "nonsense", -300, -60, "Geen tijdzone; blijft\n-01:00 = UTC+1", "-01:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        newPlace("Ergens");
        ScriptedUser user;
        user.when(placeDialogId)
            .run([] { EXPECT_EQ(fieldText(placeDialog(), zoneMeaning), String("-01:00 = UTC+1")); })
            .clear(c.field)
            .type(c.field, c.text)
            .run([c] { EXPECT_EQ(fieldText(placeDialog(), zoneMeaning), String(c.label)); })
            .leave()
            .run([c] { EXPECT_EQ(fieldText(placeDialog(), c.field), String(c.shownAfterwards)); })
            .click(okButton);
        showPlaceDialog(testState(), chart().place, desktopDescriptor());
        EXPECT_TRUE(user.ok()) << user.report();
        EXPECT_TRUE(user.errorBoxes().empty());
        EXPECT_EQ(chart().longitude, c.longitude);
        EXPECT_EQ(chart().zoneOffset, c.zone);
    }
}

TEST_F(PlaceDialog, AClickOnTheMapAt174DegreesEastIsSavedAsItWasClicked) {
    registerMapWindowClass();
    testState().mapImage = builtInMapImage();
    const std::int16_t extent[4] = {-10440, -10800, -2000, -2220};  // a click at the lower left: 174 00 O, 37 00 Z
    std::copy(std::begin(extent), std::end(extent), testState().settings.mapExtent);
    newPlace("Auckland");
    ScriptedUser user;
    user.when(placeDialogId)
        .click(placeControl::mapButton)
        .run([] {
            EXPECT_EQ(fieldText(placeDialog(), longitudeField), String("174'00"));
            EXPECT_EQ(chart().longitude, -10440);  // the field's own text read back
        })
        .clear(zoneField)
        .type(zoneField, "UTC+12")
        .click(saveButton);
    user.when(mapWindowId).run([] {
        sendMessage(mapWindow().client, WM_BUTTON1DOWN, packParam(0, 0));
        sendMessage(mapWindow().client, WM_BUTTON1UP, packParam(0, 0));
    });
    showPlaceDialog(testState(), chart().place, desktopDescriptor());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(readFile("velto.loc"), "Auckland*-2220,-10440*-720\n");
}

TEST_F(PlaceDialog, CoordinatesBeyondTheEarthAreRefusedWithAMessageNamingTheFieldAndTheDialogStaysOpen) {
    struct Case {
        int field;
        const char* text;
        const char* message;  // how the message begins
    };
    const Case cases[] = {
        // clang-format off
        {latitudeField, "95", "Breedte 95\xF8" "00' is onmogelijk"},
        {latitudeField, "90 01", "Breedte 90\xF8" "01' is onmogelijk"},
        {longitudeField, "180 30", "Lengte 180\xF8" "30' is onmogelijk"},
        {longitudeField, "999", "Lengte 999\xF8" "00' is onmogelijk"},   // more than the chart could hold
        // clang-format on
        {zoneField, "25", "De tijdzone ontbreekt of is te groot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        newPlace("Nergens");
        ScriptedUser user;
        user.when(placeDialogId)
            .clear(c.field)
            .type(c.field, c.text)
            .click(okButton)
            .click(saveButton)
            .run([] { EXPECT_NE(placeDialog().window, 0u); })  // still open
            .clear(c.field)
            .type(c.field, "5")
            .click(okButton);
        showPlaceDialog(testState(), chart().place, desktopDescriptor());
        EXPECT_TRUE(user.ok()) << user.report();
        ASSERT_EQ(user.errorBoxes().size(), 2u);
        EXPECT_EQ(user.errorBoxes()[0].rfind(c.message, 0), 0u) << user.errorBoxes()[0];
        EXPECT_EQ(user.errorBoxes()[1], user.errorBoxes()[0]);
        EXPECT_FALSE(exists("velto.loc"));
        EXPECT_EQ(testState().placeMemory.placeConfirmed, 1);
    }
    // The limits themselves are places on the earth.
    newPlace("Pool");
    ScriptedUser user;
    user.when(placeDialogId)
        .clear(latitudeField)
        .type(latitudeField, "90")
        .clear(longitudeField)
        .type(longitudeField, "180")
        .click(okButton);
    showPlaceDialog(testState(), chart().place, desktopDescriptor());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_TRUE(user.errorBoxes().empty());
    EXPECT_EQ(chart().latitude, 5400);
    EXPECT_EQ(chart().longitude, -10800);
}

TEST_F(PlaceDialog, ATextThatIsNoCoordinateIsNamedAtTheFieldAndDecimalDegreesAreShownInMinutes) {
    struct Case {
        int field;
        const char* text;
        int longitude, latitude;  // in the chart while the text is there ("Oost", "Noord")
        const char* note;         // under the field
        const char* shownAfterwards;
        const char* refusal;  // how OK's message begins, "" when OK closes
    };
    const Case cases[] = {
        {longitudeField, "abc", notSet, 3120, "Geen lengte: \"abc\" is geen getal", "abc",
         "Lengte \"abc\" is geen getal; typ graden en minuten (4 54) of decimale graden (4,9). Verbeter de lengte."},
        {longitudeField, "Amsterdam", notSet, 3120, "Geen lengte: \"Amsterdam\" is geen\ngetal", "Amsterdam",
         "Lengte \"Amsterdam\""},
        {latitudeField, "52 75", -300, notSet, "Geen breedte: de minuten gaan\nvan 0 tot en met 59", "52 75",
         "Breedte \"52 75\": de minuten gaan van 0 tot en met 59. Verbeter de breedte."},
        {latitudeField, "52.5556", -300, 3153,
         "= 52\xF8"
         "33'",
         "52'33", ""},
        {longitudeField, "5,9", -354, 3120,
         "= 5\xF8"
         "54'",
         "05'54", ""},
        {latitudeField, "52,5", -300, 3150,
         "= 52\xF8"
         "30'",
         "52'30", ""},
        {longitudeField, "4 54", -294, 3120, "", "04'54", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        newPlace("Ergens");
        const int note = c.field == longitudeField ? longitudeNote : latitudeNote;
        ScriptedUser user;
        auto& script = user.when(placeDialogId)
                           .clear(c.field)
                           .type(c.field, c.text)
                           .run([&] {
                               EXPECT_EQ(chart().longitude, c.longitude);
                               EXPECT_EQ(chart().latitude, c.latitude);
                               EXPECT_EQ(fieldText(placeDialog(), note), String(c.note));
                           })
                           .leave()
                           .run([&] {
                               EXPECT_EQ(fieldText(placeDialog(), c.field), String(c.shownAfterwards));
                               EXPECT_EQ(fieldText(placeDialog(), note), String(c.note));  // what it came to
                               // The hemisphere stays as chosen.
                               EXPECT_EQ(controlProperty(placeDialog(), eastButton, property::checkState), 1);
                               EXPECT_EQ(controlProperty(placeDialog(), northButton, property::checkState), 1);
                           })
                           .click(okButton);
        if (*c.refusal) script.clear(c.field).type(c.field, "5").click(okButton);
        showPlaceDialog(testState(), chart().place, desktopDescriptor());
        EXPECT_TRUE(user.ok()) << user.report();
        if (*c.refusal) {
            ASSERT_EQ(user.errorBoxes().size(), 1u);
            EXPECT_EQ(user.errorBoxes()[0].rfind(c.refusal, 0), 0u) << user.errorBoxes()[0];
        } else {
            EXPECT_TRUE(user.errorBoxes().empty());
        }
    }
}

TEST_F(PlaceDialog, TheNoteUnderACoordinateKeepsToItsTwoLines) {
    newPlace("Ergens");
    ScriptedUser user;
    auto& script = user.when(placeDialogId);
    for (const char* text : {"abc", "-4", "52;05", "52 75", "52 05 75", "52,5 30", "52 05.5 30", "1 2 3 4", "123456",
                             "4 54 O", "999", "Sint-Michielsgestel", "52 05 NB"}) {
        script.clear(latitudeField).type(latitudeField, text).run([text] {
            const std::string note = fieldText(placeDialog(), latitudeNote).str();
            EXPECT_LE(std::count(note.begin(), note.end(), '\n'), 1) << text << ": " << note;
            std::size_t start = 0;
            for (std::size_t end = note.find('\n');; end = note.find('\n', start)) {
                EXPECT_LE((end == std::string::npos ? note.size() : end) - start, 32u) << text << ": " << note;
                if (end == std::string::npos) break;
                start = end + 1;
            }
            EXPECT_NE(note, "") << text;
        });
    }
    script.clear(latitudeField).type(latitudeField, "52").click(okButton);
    showPlaceDialog(testState(), chart().place, desktopDescriptor());
    EXPECT_TRUE(user.ok()) << user.report();
}

TEST_F(PlaceDialog, AMisspeltNameIsMendedInTheDialogAndEnterLooksItUpBeforeOkTakesIt) {
    writeFile("velto.loc", "Middelpunt*3120,-300*-60\n");
    newPlace("Antwerpn");
    ScriptedUser user;
    user.when(placeDialogId)
        .run([] { EXPECT_EQ(QtPlatform::instance()->focus(), findChild(placeDialog(), nameField, "").window); })
        .clear(nameField)
        .type(nameField, "Antwerpen")
        .key(VK_NEWLINE)
        .run([] {
            EXPECT_NE(placeDialog().window, 0u);  // still open: the user sees what was found
            EXPECT_EQ(chart().latitude, 3073);
            EXPECT_EQ(chart().longitude, -264);
            EXPECT_EQ(fieldText(placeDialog(), longitudeField), String("04'24"));
            EXPECT_EQ(fieldText(placeDialog(), zoneWarning), String(""));
        })
        .click(okButton);
    EXPECT_TRUE(showPlaceDialog(testState(), chart().place, desktopDescriptor()));
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(chart().place, String("Antwerpen"));
    EXPECT_EQ(testState().placeMemory.placeConfirmed, 1);

    // A stored place typed there takes its line of velto.loc.
    newPlace("Midelpunt");
    chart().longitude = -500;
    ScriptedUser stored;
    stored.when(placeDialogId)
        .clear(nameField)
        .type(nameField, "middelpunt")
        .click(okButton)
        .run([] { EXPECT_EQ(chart().longitude, -300); })
        .click(okButton);
    showPlaceDialog(testState(), chart().place, desktopDescriptor());
    EXPECT_TRUE(stored.ok()) << stored.report();
    EXPECT_EQ(chart().place, String("Middelpunt"));
}

TEST_F(PlaceDialog, TabGoesThroughTheDialogInTheOrderItIsRead) {
    newPlace("Ergens");
    std::vector<int> order;
    ScriptedUser user;
    auto& script = user.when(placeDialogId);
    const auto recordFocus = [&] {
        const WindowHandle focused = QtPlatform::instance()->focus();
        for (int id : {nameField, longitudeField, westButton, eastButton, latitudeField, northButton, southButton,
                       zoneField, gmtButton, int(mapButton), okButton, saveButton})
            if (findChild(placeDialog(), id, "").window == focused) order.push_back(id);
    };
    script.run(recordFocus);
    for (int i = 0; i < 10; ++i) script.key(VK_TAB).run(recordFocus);
    script.click(okButton);
    showPlaceDialog(testState(), chart().place, desktopDescriptor());
    EXPECT_TRUE(user.ok()) << user.report();
    // Tab stops at the first button of each hemisphere pair.
    EXPECT_EQ(order, (std::vector<int>{nameField, longitudeField, westButton, latitudeField, northButton, zoneField,
                                       gmtButton, int(mapButton), okButton, saveButton, nameField}));
    EXPECT_EQ(chart().longitude, -300);  // passing over the hemisphere changes nothing
}

TEST_F(PlaceDialog, ThePickListShowsTheNamesSortedAndAnswersTheChosenOne) {
    ScriptedUser user;
    user.when(pickListTemplate)
        .run([] {
            QtPlatform* p = QtPlatform::instance();
            ASSERT_TRUE(p);
        })
        .choose(pickListControl, 2);
    const String chosen = pickFromNames({"Zwolle", "Arnhem", "Utrecht", "Breda"}, desktopDescriptor());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(chosen, String("Utrecht"));  // Arnhem, Breda, Utrecht, Zwolle
}

}  // namespace
}  // namespace velmaroon::testing
