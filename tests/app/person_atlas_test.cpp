// The atlas in the person dialog: a new person in a town that velto.loc does not
// know gets its coordinates and the zone offset in force on the birth date without
// typing them; a place of velto.loc that the atlas knows gets the legal offset of
// the birth date; a stored person keeps the offset stored on its line. The
// expected offsets come from the system's zone data as zdump shows it.
#include <algorithm>
#include <cstring>
#include <string>

#include <QListWidget>

#include "app/person_dialog.h"
#include "app/pick_list.h"
#include "app/place_dialog.h"
#include "person_dialog_fixture.h"
#include "base/strings.h"
#include "engine/chart_record.h"
#include "platform/qt_platform_internal.h"
#include "runtime/window.h"
#include "support/test_state.h"

namespace velmaroon::testing {
namespace {

using person::nameField, person::placeField, person::dateField, person::timeField, person::okButton, person::saveButton,
    person::zoneNote, person::locationButton;
using placeControl::zoneMeaning, placeControl::zoneWarning;
constexpr int placeZoneField = placeControl::zone;

using PersonAtlas = DialogTest;

ChartRecord& chart() { return editedChart(); }

ScriptedUser::Script& typeBirth(ScriptedUser& user, const char* name, const char* place, const char* date,
                                const char* time) {
    return user.when(personDialogId)
        .type(nameField, name)
        .type(placeField, place)
        .type(dateField, date)
        .type(timeField, time)
        .leave();
}

TEST_F(PersonAtlas, ANewTownGetsItsCoordinatesAndTheLegalOffsetOfTheBirthDateWithoutTyping) {
    struct Case {
        const char* place;
        const char* date;
        const char* time;
        int latitude, longitude, zone;
        const char* meaning;  // the place dialog's label
    };
    const Case cases[] = {
        // 's-Hertogenbosch by its Dutch name, in summer time (CEST in July 1980)
        {"Den Bosch", "12-7-1980", "14:00", 3102, -318, -120, "-02:00 = UTC+2, zomertijd\n(Europe/Amsterdam)"},
        // Liège by its Dutch name, winter
        {"Luik", "1-2-1990", "9:00", 3038, -334, -60, "-01:00 = UTC+1, standaardtijd\n(Europe/Brussels)"},
        // Jakarta was eight hours ahead until 1 May 1950, then seven and a half
        {"Jakarta", "12-3-1950", "10:00", -373, -6411, -480, "-08:00 = UTC+8\n(Asia/Jakarta)"},
        {"Jakarta", "12-6-1950", "10:00", -373, -6411, -450, "-07:30 = UTC+7:30\n(Asia/Jakarta)"},
    };
    writeFile("velto.loc", "Utrecht*3125,-307*-60\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place + std::string(" ") + c.date);
        chart() = ChartRecord{};
        testState().placeMemory.lastAskedPlace = String("*");  // a place asked before is not asked again
        ScriptedUser user;
        typeBirth(user, "Nieuw", c.place, c.date, c.time).click(okButton);
        user.when(placeDialogId)
            .run([&] {
                EXPECT_EQ(chart().latitude, c.latitude);
                EXPECT_EQ(chart().longitude, c.longitude);
                EXPECT_EQ(fieldText(placeDialog(), zoneMeaning), String(c.meaning));
                EXPECT_EQ(fieldText(placeDialog(), zoneWarning), String(""));
            })
            .click(okButton);
        runPersonDialog(testState());
        EXPECT_TRUE(user.ok()) << user.report();
        EXPECT_TRUE(user.errorBoxes().empty());
        EXPECT_EQ(chart().latitude, c.latitude);
        EXPECT_EQ(chart().longitude, c.longitude);
        EXPECT_EQ(chart().zoneOffset, c.zone);
    }
}

TEST_F(PersonAtlas, ATownConfirmedOnceComesBackWithTheOffsetOfTheNextBirthDate) {
    ScriptedUser user;
    typeBirth(user, "Eerste", "Jakarta", "12-3-1950", "10:00").click(okButton);
    user.when(placeDialogId).click(okButton);
    runPersonDialog(testState());
    EXPECT_EQ(chart().zoneOffset, -480);
    // The same town again, later that year: not asked again, and not the offset of March.
    chart() = ChartRecord{};
    typeBirth(user, "Tweede", "Jakarta", "12-6-1950", "10:00").click(okButton);
    runPersonDialog(testState());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(chart().latitude, -373);
    EXPECT_EQ(chart().zoneOffset, -450);
}

TEST_F(PersonAtlas, ATownTheAtlasDoesNotKnowByItsWholeNameIsAskedWithTheDefaults) {
    // "Amstel" only begins the names of Amstelveen and others: none of them is meant.
    // The names spelt nearest are offered; the user takes none of them.
    for (const char* place : {"Nergensdorp", "Amstel"}) {
        SCOPED_TRACE(place);
        chart() = ChartRecord{};
        ScriptedUser user;
        typeBirth(user, "Nieuw", place, "12-7-1980", "14:00").click(okButton);
        user.when(pickListQuestionTemplate).key(VK_ESC);
        user.when(placeDialogId)
            .run([] {
                EXPECT_EQ(chart().latitude, defaultLatitude);
                EXPECT_EQ(chart().longitude, defaultLongitude);
                EXPECT_EQ(chart().zoneOffset, defaultZoneOffset);
            })
            .click(okButton);
        runPersonDialog(testState());
        EXPECT_TRUE(user.ok()) << user.report();
    }
}

TEST_F(PersonAtlas, SaveStoresTheStandardOffsetOfTheZoneAndTheChartKeepsItsSummerTime) {
    ScriptedUser user;
    typeBirth(user, "Nieuw", "Den Bosch", "12-7-1980", "14:00").click(saveButton);
    user.when(placeDialogId).click(saveButton);
    runPersonDialog(testState());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(readFile("velto.loc"), "Den Bosch*3102,-318*-60\n");
    EXPECT_EQ(readFile("velto.bse"), "Nieuw*12,7,1980*840*Den Bosch*3102,-318*-120*\n");
}

TEST_F(PersonAtlas, SeveralPlacesOfOneNameAreOfferedLargestFirstAndTheChosenOneIsTaken) {
    ScriptedUser user;
    typeBirth(user, "Nieuw", "Aalst", "1-2-1990", "9:00").click(okButton);
    user.when(pickListTemplate)
        .run([] {
            const WindowDescriptor list = findChild(pickListWindow(), pickListControl, "");
            ASSERT_EQ(getProperty(list, property::itemCount), 3);
            EXPECT_EQ(itemText(list, 0), String("Aalst, Oost-Vlaanderen, Belgi\x89"));
            EXPECT_EQ(itemText(list, 1), String("Aalst, Noord-Brabant, Nederland"));
            EXPECT_EQ(itemText(list, 2), String("Aalst, Gelderland, Nederland"));
        })
        .choose(pickListControl, 1);
    user.when(placeDialogId).click(okButton);
    runPersonDialog(testState());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(chart().place, String("Aalst"));
    EXPECT_EQ(chart().latitude, 3084);
    EXPECT_EQ(chart().longitude, -329);
    EXPECT_EQ(chart().zoneOffset, -60);
}

TEST_F(PersonAtlas, AStoredPlaceTheAtlasKnowsGetsTheLegalOffsetOfTheBirthDateAndTheDialogShowsIt) {
    // Utrecht stored once with Central European time; a birth in summer 1980 was
    // in summer time. A place the atlas does not know there keeps its offset.
    writeFile("velto.loc", "Utrecht*3125,-307*-60\nUtrecht Oost*3125,-308*-60\n");
    struct Case {
        const char* place;
        const char* date;
        int zone;
        const char* note;
    };
    const Case cases[] = {
        {"Utrecht", "12-7-1980", -120, "Tijdzone -02:00 = UTC+2, zomertijd"},
        {"utrecht", "12-1-1980", -60, "Tijdzone -01:00 = UTC+1, standaardtijd"},
        {"Utrecht", "12-7-1960", -60, "Tijdzone -01:00 = UTC+1"},
        {"Utrecht Oost", "12-7-1980", -60, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place + std::string(" ") + c.date);
        chart() = ChartRecord{};
        testState().placeMemory.lastAskedPlace = String("*");  // a place asked before is not asked again
        ScriptedUser user;
        typeBirth(user, "Nieuw", c.place, c.date, "14:00")
            .run([&] { EXPECT_EQ(fieldText(personDialog(), zoneNote), String(c.note)); })
            .click(okButton);
        runPersonDialog(testState());
        EXPECT_TRUE(user.ok()) << user.report();
        EXPECT_EQ(chart().latitude, 3125);
        EXPECT_EQ(chart().zoneOffset, c.zone);
    }
    EXPECT_EQ(readFile("velto.loc"), "Utrecht*3125,-307*-60\nUtrecht Oost*3125,-308*-60\n");
}

// The place first: "Lokatie" takes it before there is a date, with the offset of
// today; the date and the time typed afterwards give the offset of the birth. A
// winter and a summer birth, so that one of them differs from today whatever the
// season of the run.
TEST_F(PersonAtlas, APlaceChosenBeforeTheDateGetsTheOffsetOfTheBirthDate) {
    writeFile("velto.loc", "Utrecht*3125,-307*-60\n");
    struct Case {
        const char* place;  // Den Bosch from the atlas, Utrecht from velto.loc
        const char* date;
        int zone;
        const char* note;
    };
    const Case cases[] = {
        {"Den Bosch", "12-7-1980", -120, "Tijdzone -02:00 = UTC+2, zomertijd"},
        {"Den Bosch", "12-1-1981", -60, "Tijdzone -01:00 = UTC+1, standaardtijd"},
        {"Utrecht", "12-7-1980", -120, "Tijdzone -02:00 = UTC+2, zomertijd"},
        {"Utrecht", "12-1-1981", -60, "Tijdzone -01:00 = UTC+1, standaardtijd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place + std::string(" ") + c.date);
        chart() = ChartRecord{};
        testState().placeMemory.lastAskedPlace = String("*");
        ScriptedUser user;
        user.when(placeDialogId).click(okButton);
        user.when(personDialogId)
            .type(nameField, "Nieuw")
            .type(placeField, c.place)
            .click(locationButton)
            .type(dateField, c.date)
            .type(timeField, "14:00")
            .leave()
            .run([&] { EXPECT_EQ(fieldText(personDialog(), zoneNote), String(c.note)); })
            .click(okButton);
        runPersonDialog(testState());
        EXPECT_TRUE(user.ok()) << user.report();
        EXPECT_TRUE(user.errorBoxes().empty());
        EXPECT_EQ(chart().zoneOffset, c.zone);
    }
    EXPECT_EQ(readFile("velto.loc"), "Utrecht*3125,-307*-60\n");
}

// A zone the user typed in the place dialog, or took with "GMT", is the chart's
// whatever the date typed afterwards: even when it is the offset the atlas gave.
TEST_F(PersonAtlas, AZoneTypedBeforeTheDateStaysAsTyped) {
    struct Case {
        const char* typed;  // "GMT": the button
        const char* date;
        int zone;
    };
    const Case cases[] = {
        {"-01:00", "12-7-1980", -60},
        {"-02:00", "12-1-1981", -120},
        {"GMT", "12-7-1980", -60},  // 5 degrees east: Central European time
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        chart() = ChartRecord{};
        testState().placeMemory.lastAskedPlace = String("*");
        ScriptedUser user;
        if (std::string(c.typed) == "GMT") user.when(placeDialogId).click(placeControl::gmtButton).click(okButton);
        else user.when(placeDialogId).clear(placeZoneField).type(placeZoneField, c.typed).leave().click(okButton);
        user.when(personDialogId)
            .type(nameField, "Nieuw")
            .type(placeField, "Den Bosch")
            .click(locationButton)
            .type(dateField, c.date)
            .type(timeField, "14:00")
            .leave()
            .click(okButton);
        runPersonDialog(testState());
        EXPECT_TRUE(user.ok()) << user.report();
        EXPECT_EQ(chart().zoneOffset, c.zone);
    }
}

// The note under a place of velto.loc: the place is looked up in the index and the
// atlas when its name changes, its zone's offset when the date or the time
// changes; neither for the keys of another field, nor when leaving the date field,
// which writes back the date the chart has without reading it again.
TEST_F(PersonAtlas, TheZoneOfAStoredPlaceIsLookedUpWhenThePlaceDateOrTimeChangesNotForOtherKeys) {
    writeFile("velto.loc", "Utrecht*3125,-307*-60\n");
    const String summer("Tijdzone -02:00 = UTC+2, zomertijd");
    PersonDialogWork before;
    const auto since = [&] {
        const PersonDialogWork now = personDialogWork();
        const PersonDialogWork delta{now.placeLookups - before.placeLookups, now.zonePreviews - before.zonePreviews,
                                     now.dateReads - before.dateReads};
        before = now;
        return delta;
    };
    ScriptedUser user;
    user.when(personDialogId)
        .type(placeField, "Utrecht")
        .run([&] { since(); })
        .type(dateField, "12-7-1980")
        .run([&] {
            const PersonDialogWork typed = since();
            EXPECT_EQ(typed.placeLookups, 0) << "keys in the date field";
            EXPECT_GE(typed.zonePreviews, 1);
        })
        .leave()
        .run([&] {
            EXPECT_EQ(fieldText(personDialog(), dateField), String("12 Juli 1980"));
            EXPECT_EQ(since().dateReads, 0) << "the date written back on leaving the field";
        })
        .type(timeField, "14:00")
        .run([&] {
            EXPECT_EQ(fieldText(personDialog(), zoneNote), summer);
            since();
        })
        .type(nameField, "Nieuw Jansen")
        .run([&] {
            const PersonDialogWork typed = since();
            EXPECT_EQ(typed.placeLookups, 0) << "keys in the name field";
            EXPECT_EQ(typed.zonePreviews, 0) << "keys in the name field";
            EXPECT_EQ(fieldText(personDialog(), zoneNote), summer);
        })
        .focus(dateField)
        .leave()
        .run([&] {
            EXPECT_EQ(since().zonePreviews, 0) << "the date field entered and left";
            EXPECT_EQ(fieldText(personDialog(), zoneNote), summer);
        })
        .clear(timeField)
        .type(timeField, "3:00")
        .run([&] {
            const PersonDialogWork typed = since();
            EXPECT_EQ(typed.placeLookups, 0) << "keys in the time field";
            EXPECT_GE(typed.zonePreviews, 1) << "a new time is looked up";
        })
        .clear(dateField)
        .type(dateField, "12-1-1981")
        .run([&] {
            EXPECT_GE(since().zonePreviews, 1) << "a new date is looked up";
            EXPECT_EQ(fieldText(personDialog(), zoneNote), String("Tijdzone -01:00 = UTC+1, standaardtijd"));
        })
        .type(placeField, " Oost")
        .run([&] {
            EXPECT_GE(since().placeLookups, 1) << "a new place is looked up";
            EXPECT_EQ(fieldText(personDialog(), zoneNote), String(""));
        })
        .clear(placeField)
        .type(placeField, "Utrecht")
        .click(okButton);
    runPersonDialog(testState());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(chart().zoneOffset, -60);
}

// What the atlas gave the chart before belongs to that chart: a stored person of
// the same place with the same offset keeps the one on its line when its date is
// changed.
TEST_F(PersonAtlas, AStoredPersonAfterANewOneOfTheSamePlaceKeepsItsOffsetWhenTheDateChanges) {
    writeFile("velto.loc", "Utrecht*3125,-307*-60\n");
    writeFile("velto.bse", "Piet*12,1,1981*600*Utrecht*3125,-307*-60*M\n");
    ScriptedUser first;
    typeBirth(first, "Nieuw", "Utrecht", "12-1-1981", "14:00").click(okButton);
    runPersonDialog(testState());
    ASSERT_TRUE(first.ok()) << first.report();
    ASSERT_EQ(chart().zoneOffset, -60);
    ScriptedUser user;
    user.when(personDialogId)
        .clear(nameField)
        .type(nameField, "Piet")
        .clear(dateField)
        .type(dateField, "12-7-1980")
        .leave()
        .run([] { EXPECT_EQ(fieldText(personDialog(), zoneNote), String("Tijdzone -01:00 = UTC+1")); })
        .click(okButton);
    runPersonDialog(testState());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(chart().zoneOffset, -60);
}

TEST_F(PersonAtlas, AStoredPersonKeepsTheOffsetOnItsLine) {
    const std::string persons = "Piet*12,7,1980*600*Utrecht*3125,-307*-60*M\n";
    writeFile("velto.loc", "Utrecht*3125,-307*-60\n");
    writeFile("velto.bse", persons);
    ScriptedUser user;
    user.when(personDialogId)
        .type(nameField, "Piet")
        .leave()
        .run([] { EXPECT_EQ(fieldText(personDialog(), zoneNote), String("Tijdzone -01:00 = UTC+1")); })
        .click(okButton);
    runPersonDialog(testState());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(chart().zoneOffset, -60);
    EXPECT_EQ(readFile("velto.bse"), persons);
}

TEST_F(PersonAtlas, WithTheOptionOffPlacesAreAsStoredAndANewTownIsAskedWithTheDefaults) {
    testState().settings.zoneRules = 0;
    writeFile("velto.loc", "Utrecht*3125,-307*-60\n");
    ScriptedUser user;
    typeBirth(user, "Nieuw", "Utrecht", "12-7-1980", "14:00")
        .run([] { EXPECT_EQ(fieldText(personDialog(), zoneNote), String("")); })
        .click(okButton);
    runPersonDialog(testState());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(chart().zoneOffset, -60);

    chart() = ChartRecord{};
    ScriptedUser again;
    typeBirth(again, "Nieuw", "Den Bosch", "12-7-1980", "14:00").click(okButton);
    again.when(placeDialogId)
        .run([] {
            EXPECT_EQ(chart().latitude, defaultLatitude);
            EXPECT_EQ(chart().longitude, defaultLongitude);
            EXPECT_EQ(fieldText(placeDialog(), zoneMeaning), String("-01:00 = UTC+1"));
        })
        .click(okButton);
    runPersonDialog(testState());
    EXPECT_TRUE(again.ok()) << again.report();
    EXPECT_EQ(chart().zoneOffset, defaultZoneOffset);
}

TEST_F(PersonAtlas, TheDoubledAndTheSkippedHourAreWarnedForInThePlaceDialog) {
    struct Case {
        const char* date;
        const char* time;
        int zone;
        const char* warningStart;
    };
    const Case cases[] = {
        {"26-10-2025", "2:30", -120, "Deze kloktijd kwam die dag twee keer voor"},
        {"30-3-2025", "2:30", -60, "Deze kloktijd bestond die dag niet"},
        {"30-3-2025", "3:30", -120, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.date) + " " + c.time);
        chart() = ChartRecord{};
        testState().placeMemory.lastAskedPlace = String("*");  // a place asked before is not asked again
        ScriptedUser user;
        typeBirth(user, "Nieuw", "Den Bosch", c.date, c.time).click(okButton);
        user.when(placeDialogId)
            .run([&] {
                const String warning = fieldText(placeDialog(), zoneWarning);
                EXPECT_EQ(warning.left(static_cast<int>(std::strlen(c.warningStart))), String(c.warningStart));
                if (*c.warningStart == 0) {
                    EXPECT_EQ(warning, String(""));
                }
            })
            // A zone the user types over it is the user's: no atlas label, no warning.
            .clear(placeZoneField)
            .type(placeZoneField, "-3")
            .run([] { EXPECT_EQ(fieldText(placeDialog(), zoneWarning), String("")); })
            .clear(placeZoneField)
            .type(placeZoneField, c.zone == -120 ? "-2" : "-1")
            .click(okButton);
        runPersonDialog(testState());
        EXPECT_TRUE(user.ok()) << user.report();
        EXPECT_EQ(chart().zoneOffset, c.zone);
    }
}

TEST_F(PersonAtlas, AMisspeltTownIsOfferedTheNearestNamesAndTheChosenOneIsTaken) {
    ScriptedUser user;
    typeBirth(user, "Nieuw", "Antwerpn", "1-2-1990", "9:00").click(okButton);
    user.when(pickListQuestionTemplate)
        .run([] {
            const WindowDescriptor list = findChild(pickListWindow(), pickListControl, "");
            ASSERT_GE(getProperty(list, property::itemCount), 1);
            EXPECT_EQ(itemText(list, 0), String("Antwerpen, Belgi\x89"));
            EXPECT_EQ(fieldText(pickListWindow(), pick_list::questionText),
                      String("\"Antwerpn\" staat niet in velto.loc of de atlas.\nBedoelde u:"));
        })
        .choose(pickListControl, 0);
    user.when(placeDialogId)
        .run([] {
            EXPECT_EQ(fieldText(placeDialog(), placeControl::name), String("Antwerpen"));
            EXPECT_EQ(fieldText(placeDialog(), zoneWarning), String(""));
        })
        .click(okButton);
    runPersonDialog(testState());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(chart().place, String("Antwerpen"));
    EXPECT_EQ(chart().latitude, 3073);
    EXPECT_EQ(chart().longitude, -264);
    EXPECT_EQ(chart().zoneOffset, -60);
}

TEST_F(PersonAtlas, TwoPlacesOfOneNameAndOneCountryAreToldApartByTheirCoordinates) {
    ScriptedUser user;
    typeBirth(user, "Nieuw", "Bandung", "1-2-1990", "9:00").click(okButton);
    user.when(pickListTemplate)
        .run([] {
            const WindowDescriptor list = findChild(pickListWindow(), pickListControl, "");
            ASSERT_GE(getProperty(list, property::itemCount), 2);
            EXPECT_EQ(itemText(list, 0), String("Bandung, Indonesi\x89 (6\xF8"
                                                "55' ZB, 107\xF8"
                                                "36' OL)"));
            bool other = false;  // the second of Indonesia, after places elsewhere of that name
            for (int i = 1; i < getProperty(list, property::itemCount); ++i)
                other = other || itemText(list, i) == String(
                                                          "Bandung, Indonesi\x89 (8\xF8"
                                                          "10' ZB, 111\xF8"
                                                          "47' OL)");
            EXPECT_TRUE(other);
            // Each line is seen whole: the coordinates that tell the two apart are
            // not cut off at the list's right edge.
            const auto* view = qobject_cast<const QListWidget*>(QtPlatform::instance()->widget(list.window));
            ASSERT_TRUE(view);
            for (int i = 0; i < view->count(); ++i)
                EXPECT_LE(view->fontMetrics().horizontalAdvance(view->item(i)->text()) + 4, view->viewport()->width())
                    << view->item(i)->text().toStdString();
        })
        .choose(pickListControl, 0);
    user.when(placeDialogId).click(okButton);
    runPersonDialog(testState());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(chart().latitude, -415);
}

TEST_F(PersonAtlas, TheWarningForASkippedTimeSaysHowFarTheClockSprang) {
    struct Case {
        const char* date;
        const char* time;
        const char* warning;
    };
    const Case cases[] = {
        {"16-5-1940", "0:30",
         "Deze kloktijd bestond die dag niet: de klok sprong 1 uur en 40 minuten vooruit. De tijd van voor de "
         "sprong is genomen; controleer de geboortetijd."},
        {"30-3-2025", "2:30",
         "Deze kloktijd bestond die dag niet: de klok sprong een uur vooruit. De tijd van voor de sprong is "
         "genomen; controleer de geboortetijd."},
        {"26-10-2025", "2:30",
         "Deze kloktijd kwam die dag twee keer voor: de klok ging een uur terug. De eerste keer is genomen; pas "
         "de zone aan als de geboorte de tweede keer viel."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        chart() = ChartRecord{};
        testState().placeMemory.lastAskedPlace = String("*");
        ScriptedUser user;
        typeBirth(user, "Nieuw", "Den Bosch", c.date, c.time).click(okButton);
        user.when(placeDialogId)
            .run([&] {
                std::string shown = fieldText(placeDialog(), zoneWarning).str();
                std::size_t longest = 0, start = 0;
                for (std::size_t end = shown.find('\n');; end = shown.find('\n', start)) {
                    longest = std::max(longest, (end == std::string::npos ? shown.size() : end) - start);
                    if (end == std::string::npos) break;
                    start = end + 1;
                }
                EXPECT_LE(longest, 58u);  // lines that fit the dialog's width
                std::replace(shown.begin(), shown.end(), '\n', ' ');
                EXPECT_EQ(shown, c.warning);
            })
            .click(okButton);
        runPersonDialog(testState());
        EXPECT_TRUE(user.ok()) << user.report();
    }
}

}  // namespace
}  // namespace velmaroon::testing
