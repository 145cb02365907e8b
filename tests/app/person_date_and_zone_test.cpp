// A new person typed the way people write dates and zones: the person dialog reads
// Dutch month abbreviations and year-first dates, the place dialog it opens for a
// new place shows what its zone text means before the chart is computed, and a
// year the chart cannot be computed for keeps the dialog open with a message.
#include "app/person_dialog.h"
#include "app/place_dialog.h"
#include "person_dialog_fixture.h"
#include "base/strings.h"
#include "engine/chart_record.h"
#include "support/test_state.h"

namespace velmaroon::testing {
namespace {

using person::nameField, person::placeField, person::dateField, person::timeField, person::okButton;
// The place dialog's controls.
using placeControl::eastButton, placeControl::southButton, placeControl::zoneMeaning, placeControl::gmtButton;
constexpr int longitudeField = placeControl::longitude, latitudeField = placeControl::latitude,
              zoneField = placeControl::zone, placeOkButton = placeControl::okButton;

using PersonDateAndZone = DialogTest;

ChartRecord& chart() { return editedChart(); }

TEST_F(PersonDateAndZone, AnnaInJakartaSeesWhatHerZoneMeansBeforeTheChartIsComputed) {
    ScriptedUser user;
    user.when(personDialogId)
        .type(nameField, "Anna")
        .type(placeField, "Jakarta")
        .type(dateField, "12 mrt 1950")
        .type(timeField, "10:00")
        .leave()
        .run([] { EXPECT_EQ(fieldText(personDialog(), dateField), String("12 Maart 1950")); })
        .click(okButton);
    user.when(placeDialogId)
        .clear(longitudeField)
        .type(longitudeField, "106 49")
        .click(eastButton)
        .clear(latitudeField)
        .type(latitudeField, "6 10")
        .click(southButton)
        .clear(zoneField)
        .type(zoneField, "+07:00")
        .run([] {
            // A plus sign is the program's: seven hours behind Greenwich, and the
            // label says so and how to type seven hours ahead.
            EXPECT_EQ(chart().zoneOffset, 420);
            EXPECT_EQ(fieldText(placeDialog(), zoneMeaning), String("07:00 = UTC-7\n(UTC+7 bedoeld? typ UTC+7)"));
            saveScreenshot(placeDialog(), "place_dialog_zone");
        })
        .leave()
        .run([] {
            // The field now shows the value without its "+"; the question stays.
            EXPECT_EQ(fieldText(placeDialog(), zoneField), String("07:00"));
            EXPECT_EQ(fieldText(placeDialog(), zoneMeaning), String("07:00 = UTC-7\n(UTC+7 bedoeld? typ UTC+7)"));
        })
        .click(gmtButton)  // the zone the program works out asks nothing
        .run([] { EXPECT_EQ(fieldText(placeDialog(), zoneMeaning), String("-07:00 = UTC+7")); })
        .clear(zoneField)
        .type(zoneField, "+07:00")
        .leave()
        .clear(zoneField)
        .type(zoneField, "UTC+7")
        .run([] { EXPECT_EQ(fieldText(placeDialog(), zoneMeaning), String("-07:00 = UTC+7")); })
        .leave()
        .run([] { EXPECT_EQ(fieldText(placeDialog(), zoneMeaning), String("-07:00 = UTC+7")); })
        .click(placeOkButton);
    runPersonDialog(testState());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_TRUE(user.errorBoxes().empty());
    EXPECT_EQ(chart().day, 12);
    EXPECT_EQ(chart().month, 3);
    EXPECT_EQ(chart().year, 1950);
    EXPECT_EQ(chart().longitude, -6409);
    EXPECT_EQ(chart().latitude, -370);
    EXPECT_EQ(chart().zoneOffset, -420);
}

TEST_F(PersonDateAndZone, DatesAsPeopleWriteThemAreReadAndShownInFull) {
    struct Case {
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {{"1950-05-12", "12 Mei 1950"},
                          {"15 okt 1582", "15 Oktober 1582"},
                          {"3 sept 1999", "3 September 1999"},
                          {"1 maart 2000", "1 Maart 2000"}};
    writeFile("velto.loc", "Goes*3090,-233*-60\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        chart() = ChartRecord{};
        chart().month = 6;  // a month from before must not stay
        ScriptedUser user;
        user.when(personDialogId)
            .type(nameField, "Nieuw")
            .type(placeField, "Goes")
            .type(timeField, "10:00")
            .type(dateField, c.typed)
            .leave()
            .run([c] { EXPECT_EQ(fieldText(personDialog(), dateField), String(c.shown)); })
            .click(okButton);
        runPersonDialog(testState());
        EXPECT_TRUE(user.ok()) << user.report();
    }
}

TEST_F(PersonDateAndZone, AYearTheChartCannotBeComputedForKeepsTheDialogOpenWithAMessage) {
    writeFile("velto.loc", "Goes*3090,-233*-60\n");
    ScriptedUser user;
    user.when(personDialogId)
        .type(nameField, "Nieuw")
        .type(placeField, "Goes")
        .type(dateField, "1-2-9999")
        .type(timeField, "10:00")
        .click(okButton)
        .run([] { EXPECT_NE(personDialog().window, 0u); })  // still open
        .clear(dateField)
        .type(dateField, "1-2-1999")
        .click(okButton);
    runPersonDialog(testState());
    EXPECT_TRUE(user.ok()) << user.report();
    ASSERT_EQ(user.errorBoxes().size(), 1u);
    EXPECT_EQ(user.errorBoxes()[0].rfind("Het jaar 9999 valt buiten", 0), 0u) << user.errorBoxes()[0];
    EXPECT_EQ(chart().year, 1999);
    EXPECT_EQ(chart().latitude, 3090);  // then completed from the place file
}

}  // namespace
}  // namespace velmaroon::testing
