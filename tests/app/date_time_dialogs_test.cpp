// The date and time dialogs driven by the scripted user: what they show, what they
// store, the spinner wraps and the Am/Pm rules.
#include "app/date_time_dialogs.h"
#include "app/dialog_cancel.h"
#include "person_dialog_fixture.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "engine/chart_record.h"
#include "runtime/window.h"
#include "support/test_state.h"

namespace velmaroon::testing {
namespace {

using date_dialog::dayField, date_dialog::daySpinner, date_dialog::monthList, date_dialog::yearField,
    date_dialog::yearSpinner, date_dialog::okButton;
using time_dialog::hourField, time_dialog::hourSpinner, time_dialog::minuteField, time_dialog::minuteSpinner,
    time_dialog::amButton, time_dialog::pmButton;

using DateDialog = DialogTest;
using TimeDialog = DialogTest;

ChartRecord& chart() { return editedChart(); }

TEST_F(DateDialog, ANewPersonStartsAtTheFifteenthOfJanuary1960AndADayIsClampedWhenTheFieldIsLeft) {
    ScriptedUser user;
    user.when(dateDialogId)
        .run([] {
            const WindowDescriptor d = dateDialog();
            EXPECT_EQ(fieldText(d, dayField), String("15"));
            EXPECT_EQ(fieldText(d, yearField), String("1960"));
            EXPECT_EQ(controlProperty(d, monthList, property::firstSelected), 0);
            EXPECT_EQ(controlProperty(d, monthList, property::itemCount), 12);
            EXPECT_EQ(itemText(findChild(d, monthList, ""), 3), String("April"));
            EXPECT_EQ(controlProperty(d, daySpinner, property::rangeMaximum), 32);
            EXPECT_EQ(controlProperty(d, yearSpinner, property::rangeMaximum), 5000);
            EXPECT_EQ(chart().day, 15);
            EXPECT_EQ(chart().month, 1);
            EXPECT_EQ(chart().year, 1960);
            saveScreenshot(d, "date_dialog");
        })
        .choose(monthList, 3)
        .clear(dayField)
        .type(dayField, "31")
        .run([] {
            EXPECT_EQ(chart().month, 4);
            EXPECT_EQ(chart().day, 30);                                  // stored at once
            EXPECT_EQ(fieldText(dateDialog(), dayField), String("31"));  // shown as typed
        })
        .leave()
        .run([] { EXPECT_EQ(fieldText(dateDialog(), dayField), String("30")); })
        .clear(yearField)
        .type(yearField, "2001")
        .spinUp(yearSpinner)
        .run([] {
            EXPECT_EQ(chart().year, 2002);
            EXPECT_EQ(fieldText(dateDialog(), yearField), String("2002"));
            EXPECT_EQ(controlProperty(dateDialog(), yearSpinner, property::position), 2002);
        })
        .click(okButton);
    editDate(testState());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(chart().day, 30);
    EXPECT_EQ(chart().month, 4);
}

TEST_F(DateDialog, TheDaySpinnerWrapsWithinTheMonthAndAShorterMonthLeavesTheDayUntilItIsNextChanged) {
    chart().day = 1;
    chart().month = 2;
    chart().year = 2000;
    ScriptedUser user;
    user.when(dateDialogId)
        .spinDown(daySpinner)
        .run([] {
            EXPECT_EQ(chart().day, 29);
            EXPECT_EQ(fieldText(dateDialog(), dayField), String("29"));
            EXPECT_EQ(controlProperty(dateDialog(), daySpinner, property::position), 29);
        })
        .spinUp(daySpinner)
        .run([] { EXPECT_EQ(chart().day, 1); })
        .choose(monthList, 0)  // Januari
        .clear(dayField)
        .type(dayField, "31")
        .choose(monthList, 1)  // Februari: the day stays 31
        .run([] {
            EXPECT_EQ(chart().month, 2);
            EXPECT_EQ(chart().day, 31);
        })
        .spinUp(daySpinner)  // 32 exceeds 29: wraps to 3
        .run([] { EXPECT_EQ(chart().day, 3); })
        .click(okButton);
    editDate(testState());
    EXPECT_TRUE(user.ok()) << user.report();
}

TEST_F(DateDialog, AYearTheChartCannotBeComputedForIsRefusedWithAMessageAndKeptAsTyped) {
    struct Case {
        const char* text;
        int stored;  // while it is typed: never wrapped round
    };
    const Case refused[] = {{"99999", 32767}, {"5001", 5001}, {"-4713", -4713}, {"-99999", -32768}};
    for (const Case& c : refused) {
        SCOPED_TRACE(c.text);
        chart().day = 2;
        chart().month = 1;
        chart().year = 1950;
        ScriptedUser user;
        user.when(dateDialogId)
            .clear(yearField)
            .type(yearField, c.text)
            .leave()
            .run([c] {
                EXPECT_EQ(chart().year, c.stored);
                EXPECT_EQ(fieldText(dateDialog(), yearField), String(c.text));  // not replaced
            })
            .click(okButton)
            .run([] { EXPECT_NE(dateDialog().window, 0u); })  // still open
            .clear(yearField)
            .type(yearField, "1950")
            .click(okButton);
        editDate(testState());
        EXPECT_TRUE(user.ok()) << user.report();
        ASSERT_EQ(user.errorBoxes().size(), 1u);
        EXPECT_EQ(user.errorBoxes()[0], std::string("Het jaar ") + c.text +
                                            " valt buiten de jaren waarvoor een horoscoop berekend kan worden (-4712 "
                                            "tot en met 5000). Verbeter het jaar.");
        EXPECT_EQ(chart().year, 1950);
    }
    for (const char* text : {"-4712", "5000"}) {  // the first and the last year are taken
        SCOPED_TRACE(text);
        ScriptedUser user;
        user.when(dateDialogId).clear(yearField).type(yearField, text).click(okButton);
        editDate(testState());
        EXPECT_TRUE(user.ok()) << user.report();
        EXPECT_TRUE(user.errorBoxes().empty());
        EXPECT_EQ(chart().year, readWholeNumber(text));
    }
}

TEST_F(DateDialog, EscapeAndTheCloseBoxCancelItAndPutTheDateBack) {
    keepStateAcrossDialogs(testState());
    chart().day = 12;
    chart().month = 5;
    chart().year = 1950;
    ScriptedUser user;
    user.when(dateDialogId).clear(dayField).type(dayField, "20").choose(monthList, 2).key(VK_ESC);
    user.when(dateDialogId).clear(yearField).type(yearField, "1990").close();
    for (int way = 0; way < 2; ++way) {
        editDate(testState());
        EXPECT_FALSE(windowExists(dateDialog().window));
        EXPECT_EQ(chart().day, 12) << way;
        EXPECT_EQ(chart().month, 5) << way;
        EXPECT_EQ(chart().year, 1950) << way;
    }
    EXPECT_TRUE(user.ok()) << user.report();
}

struct Shown {
    int localTime;
    const char* hour;
    const char* minutes;
    bool pm;
};

TEST_F(TimeDialog, ShowsTheTwentyFourHourClockWithAmOrPm) {
    for (const Shown& c : {Shown{30, "00", "30", false}, Shown{725, "12", "05", true}, Shown{785, "13", "05", true},
                           Shown{1439, "23", "59", true}, Shown{30000, "12", "00", true}}) {
        SCOPED_TRACE(c.localTime);
        chart().localTime = static_cast<std::int16_t>(c.localTime);
        ScriptedUser user;
        user.when(timeDialogId)
            .run([&c] {
                const WindowDescriptor d = timeDialog();
                EXPECT_EQ(fieldText(d, hourField), String(c.hour));
                EXPECT_EQ(fieldText(d, minuteField), String(c.minutes));
                EXPECT_EQ(controlProperty(d, amButton, property::checkState), c.pm ? 0 : 1);
                EXPECT_EQ(controlProperty(d, pmButton, property::checkState), c.pm ? 1 : 0);
                EXPECT_EQ(controlProperty(d, hourSpinner, property::rangeMaximum), 25);
                EXPECT_EQ(controlProperty(d, minuteSpinner, property::rangeMaximum), 60);
                if (c.localTime == 785) saveScreenshot(d, "time_dialog");
            })
            .click(okButton);
        editTime(testState());
        EXPECT_TRUE(user.ok()) << user.report();
        if (c.localTime == 30000) {
            EXPECT_EQ(chart().localTime, 720);  // stored at once
        }
    }
}

TEST_F(TimeDialog, TypingTheHourFollowsPmAndTheMinutesKeepTheHour) {
    chart().localTime = 13 * 60 + 20;
    ScriptedUser user;
    user.when(timeDialogId)
        .clear(hourField)
        .type(hourField, "7")
        .run([] { EXPECT_EQ(chart().localTime, 19 * 60 + 20); })
        .clear(hourField)
        .type(hourField, "12")
        .run([] { EXPECT_EQ(chart().localTime, 12 * 60 + 20); })
        .clear(minuteField)
        .type(minuteField, "45")
        .run([] { EXPECT_EQ(chart().localTime, 12 * 60 + 45); })
        .leave()
        .run([] {
            EXPECT_EQ(fieldText(timeDialog(), hourField), String("12"));
            EXPECT_EQ(fieldText(timeDialog(), minuteField), String("45"));
        })
        .click(okButton);
    editTime(testState());
    EXPECT_TRUE(user.ok()) << user.report();
}

TEST_F(TimeDialog, AnHourOrMinutesBeyondTheClockAreRefusedAtTheirField) {
    const struct {
        int field;
        const char* text;
        const char* message;
    } cases[] = {
        {hourField, "25", "Het uur 25 bestaat niet: een uur gaat van 0 tot en met 23. Verbeter het uur."},
        {hourField, "24", "Het uur 24 bestaat niet: een uur gaat van 0 tot en met 23. Verbeter het uur."},
        {minuteField, "75", "Minuut 75 bestaat niet: de minuten gaan van 0 tot en met 59. Verbeter de minuten."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        chart().localTime = 13 * 60 + 20;
        ScriptedUser user;
        user.when(timeDialogId)
            .clear(c.field)
            .type(c.field, c.text)
            .click(okButton)
            .run([] { EXPECT_NE(timeDialog().window, 0u); })  // still open
            .clear(c.field)
            .type(c.field, "10")
            .click(okButton);
        editTime(testState());
        EXPECT_TRUE(user.ok()) << user.report();
        ASSERT_EQ(user.errorBoxes().size(), 1u);
        EXPECT_EQ(user.errorBoxes()[0], c.message);
    }
}

TEST_F(DateDialog, ADayTheMonthChosenAfterItDoesNotHaveIsRefusedAtTheDay) {
    chart().day = 1;
    chart().month = 1;
    chart().year = 2000;
    ScriptedUser user;
    user.when(dateDialogId)
        .clear(dayField)
        .type(dayField, "31")
        .choose(monthList, 1)  // Februari
        .click(okButton)
        .run([] { EXPECT_NE(dateDialog().window, 0u); })
        .clear(dayField)
        .type(dayField, "29")
        .click(okButton);
    editDate(testState());
    EXPECT_TRUE(user.ok()) << user.report();
    ASSERT_EQ(user.errorBoxes().size(), 1u);
    EXPECT_EQ(user.errorBoxes()[0], "Februari 2000 heeft 29 dagen, geen 31. Verbeter de dag.");
    EXPECT_EQ(chart().day, 29);
}

struct Step {
    int before;
    int control;
    int action;  // 0 click, 1 upper arrow, 2 lower arrow
    int after;
};

TEST_F(TimeDialog, SpinnersWrapOrStopAndAmPmMoveByTwelveHours) {
    const Step steps[] = {
        {15, hourSpinner, 2, 23 * 60 + 15},        // 00:15 down gives 23:15
        {23 * 60 + 15, hourSpinner, 1, 15},        // and back up to 00:15
        {1439, minuteSpinner, 1, 1439},            // 23:59 stays
        {0, minuteSpinner, 2, 0},                  // 00:00 stays
        {10 * 60, minuteSpinner, 1, 10 * 60 + 1},  // the upper arrow raises
        {14 * 60, amButton, 0, 2 * 60},
        {12 * 60 + 30, amButton, 0, 30},  // 12:30 becomes 00:30
        {12 * 60, amButton, 0, 12 * 60},  // 12:00 cannot become midnight
        {3 * 60, pmButton, 0, 15 * 60},
        {12 * 60, pmButton, 0, 12 * 60},  // 1440, reset to 12:00
        {20 * 60, pmButton, 0, 20 * 60},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.before) + " control " + std::to_string(s.control));
        chart().localTime = static_cast<std::int16_t>(s.before);
        ScriptedUser user;
        ScriptedUser::Script& script = user.when(timeDialogId);
        if (s.action == 0) script.click(s.control);
        if (s.action == 1) script.spinUp(s.control);
        if (s.action == 2) script.spinDown(s.control);
        script.click(okButton);
        editTime(testState());
        EXPECT_TRUE(user.ok()) << user.report();
        EXPECT_EQ(chart().localTime, s.after);
    }
}

}  // namespace
}  // namespace velmaroon::testing
