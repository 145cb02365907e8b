// The date-and-place dialog and the timing commands, driven by the scripted user.
#include "options_dialogs_fixture.h"

#include <ctime>

#include "app/commands.h"
#include "app/pick_list.h"
#include "app/place_dialog.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "engine/chart_record.h"
#include "runtime/messages.h"
#include "runtime/window.h"
#include "state/app_state.h"
#include "support/test_state.h"

namespace velmaroon::testing {
namespace {

using TimingDialog = OptionsDialogTest;

struct Today {
    int day, month, year;
};
Today today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_mday, local.tm_mon + 1, local.tm_year + 1900};
}

// Sets the dialog's date as a user would: the day typed, the month chosen, the year typed.
ScriptedUser::Script& setDate(ScriptedUser::Script& script, const char* day, int month, const char* year) {
    return script.clear(timing::yearField)
        .type(timing::yearField, year)
        .choose(timing::monthList, month - 1)
        .clear(timing::dayField)
        .type(timing::dayField, day);
}

TEST_F(TimingDialog, OpensWithTodayAndTheChartsPlaceAndOkAtOnceKeepsTheChartsCoordinates) {
    AppState& state = testState();
    enterPerson();
    writePlaceFile("Utrecht*3000,-300*-60\r\n");  // would give other coordinates if it were asked
    const Today now = today();
    ScriptedUser user;
    user.when(timing::templateId)
        .run([&] {
            EXPECT_EQ(titleOfFrontDialog(), String("Zon return vanaf"));
            EXPECT_EQ(textOf(timing::dayField), wholeNumberText(now.day));
            EXPECT_EQ(propertyOf(timing::monthList, property::firstSelected), now.month - 1);
            EXPECT_EQ(textOf(timing::yearField), wholeNumberText(now.year));
            EXPECT_EQ(propertyOf(timing::daySpinner, property::position), now.day);
            EXPECT_EQ(propertyOf(timing::daySpinner, property::rangeMaximum), 32);
            EXPECT_EQ(propertyOf(timing::yearSpinner, property::rangeMaximum), 5000);
            EXPECT_EQ(textOf(timing::placeField), String("Utrecht"));
        })
        .click(timing::okButton);
    askTimingStart(testState(), "Zon return vanaf");
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_TRUE(user.errorBoxes().empty()) << user.errorBoxes().front();
    EXPECT_EQ(state.timing.from.day, now.day);
    EXPECT_EQ(state.timing.from.month, now.month);
    EXPECT_EQ(state.timing.from.year, now.year);
    EXPECT_EQ(state.timing.place.place, String("Utrecht"));
    EXPECT_EQ(state.timing.place.latitude, 3125);
    EXPECT_EQ(state.timing.place.longitude, -307);
    EXPECT_EQ(state.timing.place.zoneOffset, -60);
    // The chart itself is as it was.
    EXPECT_EQ(state.workChart.day, 12);
    EXPECT_EQ(state.workChart.month, 5);
    EXPECT_EQ(state.workChart.year, 1950);
}

TEST_F(TimingDialog, APlaceLongerThanTheToolkitsDefaultFieldLengthKeepsItsCoordinates) {
    AppState& state = testState();
    ChartRecord chart = utrechtChart();
    chart.place = "Sint-Michielsgestel bij 's-Hertogenbosch";  // 41 characters
    enterPerson(chart);
    ScriptedUser user;
    user.when(timing::templateId)
        .run([&] { EXPECT_EQ(textOf(timing::placeField), chart.place); })
        .click(timing::okButton);
    askTimingStart(testState(), "Zon return vanaf");
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_TRUE(user.errorBoxes().empty()) << user.errorBoxes().front();
    EXPECT_EQ(state.timing.place.place, chart.place);
    EXPECT_EQ(state.timing.place.longitude, -307);
    EXPECT_EQ(state.timing.place.zoneOffset, -60);
}

TEST_F(TimingDialog, TheSpinnersStepTheDayAroundWithinItsMonthAndTheYearWithoutBounds) {
    AppState& state = testState();
    enterPerson();
    ScriptedUser user;
    // The upper arrow raises the value, the lower one lowers it.
    setDate(user.when(timing::templateId), "1", 3, "2001")
        .spinDown(timing::daySpinner)
        .run([&] {
            EXPECT_EQ(textOf(timing::dayField), String("31"));  // 31 March, not February
            EXPECT_EQ(propertyOf(timing::daySpinner, property::position), 31);
        })
        .spinUp(timing::daySpinner)
        .run([&] { EXPECT_EQ(state.workChart.day, 1); })
        .spinUp(timing::daySpinner, 2)
        .spinDown(timing::yearSpinner, 2)
        .spinUp(timing::yearSpinner)
        .run([&] {
            EXPECT_EQ(textOf(timing::dayField), String("3"));
            EXPECT_EQ(textOf(timing::yearField), String("2000"));
        })
        .click(timing::okButton);
    askTimingStart(testState(), "Progressed vanaf");
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_TRUE(user.errorBoxes().empty()) << user.errorBoxes().front();
    EXPECT_EQ(state.timing.from.day, 3);
    EXPECT_EQ(state.timing.from.month, 3);
    EXPECT_EQ(state.timing.from.year, 2000);
}

TEST_F(TimingDialog, ADayTypedBeyondTheMonthIsItsLastDayAndAMonthChosenLaterLeavesIt) {
    AppState& state = testState();
    enterPerson();
    ScriptedUser user;
    setDate(user.when(timing::templateId), "31", 4, "2021")
        .run([&] {
            EXPECT_EQ(state.workChart.day, 30);
            EXPECT_EQ(textOf(timing::dayField), String("31"));  // as typed until the field is left
        })
        .leave()
        .run([] { EXPECT_EQ(textOf(timing::dayField), String("30")); })
        .choose(timing::monthList, 1)  // February
        .run([&] { EXPECT_EQ(state.workChart.day, 30); })
        .clear(timing::dayField)
        .type(timing::dayField, "0")
        .run([&] { EXPECT_EQ(state.workChart.day, 1); })
        .type(timing::dayField, "9")
        .click(timing::okButton);
    askTimingStart(testState(), "Maan return vanaf");
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_TRUE(user.errorBoxes().empty()) << user.errorBoxes().front();
    EXPECT_EQ(state.timing.from.day, 9);
    EXPECT_EQ(state.timing.from.month, 2);
}

TEST_F(TimingDialog, TheMonthListHoldsTwelveNamesHoweverOftenTheFocusMoves) {
    enterPerson();
    ScriptedUser user;
    auto& script = user.when(timing::templateId);
    for (int i = 0; i < 3; ++i) script.focus(timing::dayField).leave().focus(timing::yearField).leave();
    script
        .run([] {
            const WindowDescriptor months = controlOf(timing::monthList);
            EXPECT_EQ(getProperty(months, property::itemCount), 12);
            EXPECT_EQ(itemText(months, 0), String("Januari"));
            EXPECT_EQ(itemText(months, 11), String("December"));
        })
        .click(timing::okButton);
    askTimingStart(testState(), "Solar routines vanaf");
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_TRUE(user.errorBoxes().empty()) << user.errorBoxes().front();
}

TEST_F(TimingDialog, ANewPlaceIsLookedUpOnOkAndPlaatsAndLokatieAskThroughThisDialog) {
    AppState& state = testState();
    state.settings.zoneRules = 0;  // without the atlas: a new place gets the default coordinates
    enterPerson();
    writePlaceFile("Utrecht*3125,-307*-60\r\nAmersfoort*3129,-323*-60\r\n");
    ScriptedUser user;
    user.when(timing::templateId)
        .clear(timing::placeField)
        .type(timing::placeField, "  amersfoort ")
        .run([&] {
            EXPECT_EQ(state.workChart.place, String("amersfoort"));
            EXPECT_EQ(state.workChart.longitude, notSet);  // to be looked up again
            EXPECT_EQ(state.workChart.zoneOffset, 0);
        })
        .click(timing::okButton);
    askTimingStart(testState(), "Zon return vanaf");
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_TRUE(user.errorBoxes().empty()) << user.errorBoxes().front();
    EXPECT_EQ(state.timing.place.place, String("Amersfoort"));  // the spelling of the file
    EXPECT_EQ(state.timing.place.latitude, 3129);
    EXPECT_EQ(state.timing.place.longitude, -323);
    EXPECT_EQ(state.workChart.place, String("Utrecht"));

    WindowHandle timingWindow = 0;
    user.when(timing::templateId)
        .run([&] { timingWindow = topLevelOf(controlOf(timing::okButton).window); })
        .click(timing::pickButton)
        .run([] { EXPECT_EQ(textOf(timing::placeField), String("Amersfoort")); })
        .clear(timing::placeField)
        .type(timing::placeField, "zeist")
        .click(timing::askButton)
        .run([] { EXPECT_EQ(textOf(timing::placeField), String("Zeist")); })
        .click(timing::okButton);
    user.when(pickListTemplate)
        .run([&] {  // owned by the date-and-place dialog, the stored places in order
            EXPECT_EQ(windowOwner(topLevelOf(controlOf(pickListControl).window)), timingWindow);
            EXPECT_EQ(itemText(controlOf(pickListControl), 0), String("Amersfoort"));
        })
        .choose(pickListControl, 0);
    user.when(placeDialogId)
        .run([&] { EXPECT_EQ(windowOwner(topLevelOf(controlOf(placeControl::okButton).window)), timingWindow); })
        .click(placeControl::okButton);  // "OK": the proposed coordinates for this chart
    askTimingStart(testState(), "Zon return vanaf");
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_TRUE(user.errorBoxes().empty()) << user.errorBoxes().front();
    EXPECT_EQ(state.timing.place.place, String("Zeist"));
    // As confirmed in the place dialog, not asked again on "OK".
    EXPECT_EQ(state.timing.place.latitude, 3120);
    EXPECT_EQ(state.timing.place.longitude, -300);
    EXPECT_EQ(state.timing.place.zoneOffset, -60);
}

// Escape in the place dialog that "OK" opened for a new place: the date-and-place
// dialog stays open, and its next "OK" asks again.
TEST_F(TimingDialog, ACancelledPlaceDialogOnOkKeepsTheDialogOpen) {
    AppState& state = testState();
    state.settings.zoneRules = 0;
    enterPerson();
    writePlaceFile("Utrecht*3125,-307*-60\r\n");
    ScriptedUser user;
    int placeDialogs = 0;
    user.when(timing::templateId)
        .clear(timing::placeField)
        .type(timing::placeField, "Zierikzee")
        .click(timing::okButton)
        .run([&] {
            EXPECT_EQ(placeDialogs, 1);
            EXPECT_EQ(textOf(timing::placeField), String("Zierikzee")) << "still open";
            EXPECT_EQ(state.workChart.longitude, notSet);
        })
        .click(timing::okButton);
    user.when(placeDialogId).run([&] { ++placeDialogs; }).key(VK_ESC);
    user.when(placeDialogId).run([&] { ++placeDialogs; }).click(placeControl::okButton);
    askTimingStart(testState(), "Zon return vanaf");
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(placeDialogs, 2);
    EXPECT_EQ(state.timing.place.place, String("Zierikzee"));
    EXPECT_EQ(state.timing.place.longitude, -300);
}

// The place of the returns keeps the legal time of the start date: the person's
// own place (Utrecht, born in winter) in summer 2030, and a new town from the atlas.
TEST_F(TimingDialog, ThePlaceGetsTheLegalOffsetOfTheStartDateAndANewTownComesFromTheAtlas) {
    AppState& state = testState();
    writePlaceFile("Utrecht*3125,-307*-60\r\n");
    struct Case {
        const char* place;  // typed into the place field; nullptr: the person's own
        const char* day;
        int month;
        std::int16_t zoneRules;
        int latitude, longitude, zone;
        const char* zoneName;  // whose legal time the returns are told in
    };
    const Case cases[] = {
        {nullptr, "1", 7, 1, 3125, -307, -120, "Europe/Amsterdam"},
        {nullptr, "1", 1, 1, 3125, -307, -60, "Europe/Amsterdam"},
        {nullptr, "1", 7, 0, 3125, -307, -60, ""},  // the option off: the offset of the birth
        {"Luik", "1", 7, 1, 3038, -334, -120, "Europe/Brussels"},
        {"Luik", "15", 1, 1, 3038, -334, -60, "Europe/Brussels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.place ? c.place : "eigen plaats") + " " + c.day + "-" + std::to_string(c.month));
        state.settings.zoneRules = c.zoneRules;
        state.placeMemory.lastAskedPlace = String("*");
        enterPerson();
        ASSERT_EQ(state.workChart.zoneOffset, -60);
        ScriptedUser user;
        ScriptedUser::Script& dialog = user.when(timing::templateId);
        setDate(dialog, c.day, c.month, "2030");
        if (c.place) dialog.clear(timing::placeField).type(timing::placeField, c.place);
        dialog.click(timing::okButton);
        if (c.place)
            user.when(placeDialogId)
                .run([&] {
                    EXPECT_EQ(state.workChart.latitude, c.latitude);
                    EXPECT_EQ(state.workChart.zoneOffset, c.zone);
                })
                .click(placeControl::okButton);
        askTimingStart(testState(), "Zon return vanaf");
        EXPECT_TRUE(user.ok()) << user.report();
        EXPECT_EQ(state.timing.place.latitude, c.latitude);
        EXPECT_EQ(state.timing.place.longitude, c.longitude);
        EXPECT_EQ(state.timing.place.zoneOffset, c.zone);
        EXPECT_EQ(state.timing.place.zone, c.zoneName);
        EXPECT_EQ(state.natalChart.zoneOffset, -60);  // the birth keeps its own
    }
}

TEST_F(TimingDialog, AClockTimeTheZoneRulesGiveTwiceOrNotAtAllOnTheStartDateIsFlagged) {
    AppState& state = testState();
    writePlaceFile("Utrecht*3125,-307*-60\r\nRotterdam*3115,-269*-60\r\n");
    struct Case {
        int birthTime;      // minutes: the clock time the returns' place takes its offset for
        const char* place;  // typed into the place field; nullptr: the person's own (Utrecht)
        const char* day;
        int month;
        const char* year;
        const char* note;
        const char* warning;  // "" for none
    };
    const Case cases[] = {
        {150, nullptr, "27", 10, "1996", "Tijdzone -02:00 = UTC+2, zomertijd",
         "02:30 op 27 Oktober 1996: Deze kloktijd kwam die dag twee keer voor"},
        {150, nullptr, "28", 10, "1996", "Tijdzone -01:00 = UTC+1, standaardtijd", ""},
        // Amsterdam time until the clocks jumped at midnight to German summer time.
        {30, "Rotterdam", "16", 5, "1940", "Tijdzone -00:20 = UTC+0:20, standaardtijd",
         "00:30 op 16 Mei 1940: Deze kloktijd bestond die dag niet"},
        {30, "Rotterdam", "17", 5, "1940", "Tijdzone -02:00 = UTC+2, zomertijd", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.place ? c.place : "eigen plaats") + " " + c.day + "-" + c.year);
        ChartRecord birth = utrechtChart();
        birth.localTime = static_cast<std::int16_t>(c.birthTime);
        enterPerson(birth);
        std::string note, warning;
        ScriptedUser user;
        ScriptedUser::Script& dialog = user.when(timing::templateId);
        setDate(dialog, c.day, c.month, c.year);
        if (c.place) dialog.clear(timing::placeField).type(timing::placeField, c.place);
        dialog
            .run([&] {
                note = textOf(timing::zoneNote).str();
                warning = textOf(timing::zoneWarning).str();
                for (char& ch : warning)
                    if (ch == '\n') ch = ' ';
            })
            .close();
        askTimingStart(testState(), "Zon return vanaf");
        EXPECT_TRUE(user.ok()) << user.report();
        EXPECT_EQ(note, c.note);
        if (*c.warning == 0) EXPECT_EQ(warning, "");
        else EXPECT_EQ(warning.rfind(c.warning, 0), 0u) << warning;
    }
    (void)state;
}

// The timing commands: which view each leaves, and the chart it computes.
struct CommandCase {
    const char* label;
    int command;
    std::int16_t viewBefore;
    std::int16_t viewAfter;
    const char* nameBegins;  // of workChart afterwards; nullptr: the natal chart stays
};

class TimingCommand : public OptionsDialogTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(TimingCommand, AsksTheStartDateAndShowsItsChart) {
    const CommandCase c = GetParam();
    AppState& state = testState();
    enterPerson();
    state.currentView = c.viewBefore;
    state.surfaceStale = false;
    ScriptedUser user;
    setDate(user.when(timing::templateId), "1", 1, "2030").click(timing::okButton);
    runTimingCommand(testState(), c.command);
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_TRUE(user.errorBoxes().empty()) << user.errorBoxes().front();
    EXPECT_EQ(state.currentView, c.viewAfter);
    EXPECT_TRUE(state.surfaceStale);
    EXPECT_EQ(state.timing.from.year, 2030);
    if (c.nameBegins) {
        EXPECT_EQ(state.workChart.name.view().substr(0, std::string_view(c.nameBegins).size()), c.nameBegins)
            << state.workChart.name.str();
        EXPECT_EQ(state.windowTitle, state.workChart.name);
        EXPECT_EQ(state.workChart.status, validStatus);
        // Started in winter, the solar return of 12 May is told in summer time.
        if (std::string_view(c.nameBegins).rfind("Zon return", 0) == 0) {
            EXPECT_EQ(state.workChart.zoneOffset, -120);
        }
    } else {
        EXPECT_EQ(state.workChart.name, String("Anna"));
        EXPECT_EQ(state.workChart.day, 12);
    }
    EXPECT_EQ(state.natalChart.year, 1950);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, TimingCommand,
    ::testing::Values(
        // The list's solar return is what the other views show after it.
        CommandCase{"TimingListFromTheReport", timing::timingListCommand, Report, Timing,
                    "Zon return in 2030 voor Anna"},
        CommandCase{"ProgressedFromTheTimingList", timing::progressedCommand, Timing, Report,
                    "Progressed op 1 Januari 2030 voor Anna"},
        CommandCase{"MaanFromTheTimingList", timing::lunarReturnCommand, Timing, Report,
                    "Maan return in 2030 voor Anna"},
        // "Zon" while the timing list is shown goes to the report as the others do.
        CommandCase{"ZonFromTheTimingList", timing::solarReturnCommand, Timing, Report, "Zon return in 2030 voor Anna"},
        CommandCase{"ZonFromTheWheel", timing::solarReturnCommand, Wheel, Wheel, "Zon return in 2030 voor Anna"},
        CommandCase{"ProgressedFromTheAspects", timing::progressedCommand, Aspects, Aspects, "Progressed op"}),
    [](const ::testing::TestParamInfo<CommandCase>& test) { return std::string(test.param.label); });

// "Zon" and "Maan" cast the return for the place entered, and the title says where.
TEST_F(TimingDialog, TheReturnCommandsCastTheReturnForThePlaceEntered) {
    AppState& state = testState();
    enterPerson();
    writePlaceFile("Utrecht*3125,-307*-60\r\nAmsterdam*3142,-294*-60\r\n");
    for (int command : {timing::solarReturnCommand, timing::lunarReturnCommand}) {
        ScriptedUser user;
        setDate(user.when(timing::templateId), "1", 1, "2030")
            .clear(timing::placeField)
            .type(timing::placeField, "Amsterdam")
            .click(timing::okButton);
        runTimingCommand(testState(), command);
        EXPECT_TRUE(user.ok()) << user.report();
        EXPECT_TRUE(user.errorBoxes().empty()) << user.errorBoxes().front();
        EXPECT_EQ(state.workChart.place, String("Amsterdam")) << command;
        EXPECT_EQ(state.workChart.latitude, 3142) << command;
        EXPECT_EQ(state.workChart.longitude, -294) << command;
        const std::string title = state.windowTitle.str();
        EXPECT_EQ(title, std::string(command == timing::solarReturnCommand ? "Zon" : "Maan") +
                             " return in 2030 voor Anna te Amsterdam");
        EXPECT_EQ(state.natalChart.place, String("Utrecht"));
    }
}

// A start before the birth date is refused with a message and the dialog stays
// open for a better date; the birth date itself is taken.
TEST_F(TimingDialog, AStartBeforeTheBirthDateIsRefusedAndSaysWhy) {
    AppState& state = testState();
    enterPerson();  // born 12 May 1950
    for (int command : {timing::timingListCommand, timing::progressedCommand, timing::solarReturnCommand}) {
        ScriptedUser user;
        ScriptedUser::Script& tooEarly =
            setDate(user.when(timing::templateId), "11", 5, "1950").click(timing::okButton).run([&] {
                ASSERT_EQ(user.errorBoxes().size(), 1u);
                EXPECT_EQ(user.errorBoxes()[0],
                          "De begindatum 11 Mei 1950 ligt eerder dan de geboortedatum 12 Mei 1950 "
                          "van Anna. Kies een begindatum op of na de geboortedatum.");
                EXPECT_EQ(titleOfFrontDialog(), String(command == timing::timingListCommand   ? "Solar routines vanaf"
                                                       : command == timing::progressedCommand ? "Progressed vanaf"
                                                                                              : "Zon return vanaf"));
            });
        setDate(tooEarly, "12", 5, "1950").click(timing::okButton);
        runTimingCommand(testState(), command);
        EXPECT_TRUE(user.ok()) << user.report();
        EXPECT_EQ(user.errorBoxes().size(), 1u);
        EXPECT_EQ(state.timing.from.day, 12) << command;
        EXPECT_EQ(state.timing.from.month, 5) << command;
        EXPECT_EQ(state.timing.from.year, 1950) << command;
    }
}

// A year the chart computation cannot take is refused with a message naming the
// year field, the dialog stays open, and the text stays as typed: 99999 is held
// at the largest year the field can store, never wrapped round to -31073.
TEST_F(TimingDialog, AYearTheChartCannotBeComputedForIsRefusedAndKeptAsTyped) {
    AppState& state = testState();
    enterPerson();  // born 12 May 1950
    struct Case {
        const char* text;
        int held;
    };
    const Case refused[] = {{"99999", 32767}, {"5001", 5001}, {"-99999", -32768}};
    for (const Case& c : refused) {
        SCOPED_TRACE(c.text);
        ScriptedUser user;
        setDate(user.when(timing::templateId), "1", 1, c.text)
            .leave()
            .run([&] {
                EXPECT_EQ(state.workChart.year, c.held);
                EXPECT_EQ(textOf(timing::yearField), String(c.text));
            })
            .click(timing::okButton)
            .run([&] {
                ASSERT_EQ(user.errorBoxes().size(), 1u);
                EXPECT_EQ(user.errorBoxes()[0], std::string("Het jaar ") + c.text +
                                                    " valt buiten de jaren waarvoor een horoscoop berekend kan "
                                                    "worden (-4712 tot en met 5000). Verbeter het jaar.");
                EXPECT_EQ(titleOfFrontDialog(), String("Zon return vanaf"));  // still open
            })
            .clear(timing::yearField)
            .type(timing::yearField, "2030")
            .click(timing::okButton);
        runTimingCommand(testState(), timing::solarReturnCommand);
        EXPECT_TRUE(user.ok()) << user.report();
        EXPECT_EQ(user.errorBoxes().size(), 1u);
        EXPECT_EQ(state.timing.from.year, 2030);
        EXPECT_EQ(state.timing.from.month, 1);
    }
    // The last chart year is taken.
    ScriptedUser user;
    setDate(user.when(timing::templateId), "1", 1, "5000").click(timing::okButton);
    askTimingStart(testState(), "Progressed vanaf");
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_TRUE(user.errorBoxes().empty()) << user.errorBoxes().front();
    EXPECT_EQ(state.timing.from.year, 5000);
}

TEST_F(TimingDialog, TimingCommandsNeedAChart) {
    AppState& state = testState();
    ScriptedUser user;  // no dialog may open
    for (int command : {3010, 2022, 2023, 2024}) runTimingCommand(testState(), command);
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_TRUE(user.errorBoxes().empty()) << user.errorBoxes().front();
    EXPECT_EQ(state.currentView, Start);
    EXPECT_FALSE(state.surfaceStale);
}

}  // namespace
}  // namespace velmaroon::testing
