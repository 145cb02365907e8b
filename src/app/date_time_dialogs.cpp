#include "app/date_time_dialogs.h"

#include <algorithm>
#include <cstdint>

#include "app/dialog_centring.h"
#include "app/field_text.h"
#include "app/program_resources.h"
#include "state/app_state.h"
#include "engine/calendar.h"
#include "text/text_forms.h"
#include "runtime/controls.h"
#include "base/decimal.h"
#include "base/numbers.h"
#include "engine/chart_record.h"
#include "runtime/messages.h"

namespace velmaroon {
namespace {

using date_dialog::dayField, date_dialog::daySpinner, date_dialog::monthList, date_dialog::yearField,
    date_dialog::yearSpinner;
using date_dialog::okButton;  // the same id in both dialogs
using time_dialog::hourField, time_dialog::hourSpinner, time_dialog::minuteField, time_dialog::minuteSpinner,
    time_dialog::amButton, time_dialog::pmButton;
static_assert(date_dialog::okButton == time_dialog::okButton);

constexpr ControlTemplate dateControls[] = {
    {dayField, ControlKind::EntryField, "", 15, 51, 25, 8, style::tabStop | style::group},
    {daySpinner, ControlKind::VertScrollBar, "", 42, 48, 8, 14},
    {monthList, ControlKind::DropDownList, "", 55, 9, 85, 51, style::tabStop | style::group},
    {yearField, ControlKind::EntryField, "", 151, 51, 44, 8, style::tabStop | style::group},
    {yearSpinner, ControlKind::VertScrollBar, "", 197, 48, 8, 13},
    {okButton, ControlKind::PushButton, "OK", 163, 15, 40, 14, style::tabStop | style::group | style::defaultButton},
};
constexpr ControlTemplate timeControls[] = {
    {hourField, ControlKind::EntryField, "", 22, 42, 26, 8, style::tabStop | style::group},
    {hourSpinner, ControlKind::VertScrollBar, "", 51, 40, 8, 12},
    {minuteField, ControlKind::EntryField, "", 65, 42, 26, 8, style::tabStop | style::group},
    {minuteSpinner, ControlKind::VertScrollBar, "", 91, 40, 8, 12},
    {amButton, ControlKind::RadioButton, "Am", 20, 30, 40, 10, style::tabStop | style::group},
    {pmButton, ControlKind::RadioButton, "Pm", 20, 20, 40, 10},
    {okButton, ControlKind::PushButton, "OK", 70, 20, 40, 14, style::tabStop | style::group | style::defaultButton},
};

void setSpinner(const WindowDescriptor& bar, int minimum, int maximum, int position) {
    if (minimum >= 0) setProperty(bar, property::rangeMinimum, minimum);
    setProperty(bar, property::rangeMaximum, maximum);
    setProperty(bar, property::position, position);
}

// ---- Date dialog -------------------------------------------------------------

// The date of the chart of the state it is given.
class DateDialog {
public:
    explicit DateDialog(AppState& state) : given(state), s(state), c_(state.workChart) {}
    void run() {
        prepareWindow(dateDescriptor, dateDialogId, "Dialog", dateHandlers);
        if (!loadWindow(dateDescriptor, mainWindowDescriptor())) return;
        const int result = runModal(dateDescriptor);
        destroyWindow(dateDescriptor);
        if (result != cancelledResult) given.workChart = c_;  // Escape drops the copy
    }
    ChartRecord& edited() { return c_; }

private:
    AppState& given;
    const AppState& s;
    ChartRecord c_;  // the dialog's own copy of the chart
    WindowDescriptor dateDescriptor;
    bool monthsFilled = false;  // the month list is filled once per opening

    ChartRecord& chart() { return c_; }
    WindowDescriptor dateControl(int id) { return findChild(dateDescriptor, id, ""); }

    // Fills the controls from workChart. A year that is no chart year is left in its
    // field as typed (after loading), so that the text "OK" then refuses is the
    // user's own and not a number the field could not hold.
    void setUpDate(bool loading) {
        centreOverMainWindow(dateDescriptor);
        ChartRecord& c = chart();
        if (c.day < 0) {
            c.day = 15;
            c.month = 1;
            c.year = 1960;
        }
        // Writing the fields runs their change reactions, which keep the values.
        setTextProperty(dateControl(dayField), wholeNumberText(c.day));
        if (loading || isChartYear(c.year)) setTextProperty(dateControl(yearField), wholeNumberText(c.year));
        setSpinner(dateControl(daySpinner), 0, 32, c.day);
        setSpinner(dateControl(yearSpinner), -1, 5000, c.year);
        const WindowDescriptor months = dateControl(monthList);
        if (!monthsFilled) {
            for (const String& name : s.monthNames) insertItem(months, name, listEnd);
            monthsFilled = true;
        }
        selectItem(months, c.month - 1);
    }

    void showDay() {
        setTextProperty(dateControl(dayField), wholeNumberText(chart().day));
        setProperty(dateControl(daySpinner), property::position, chart().day);
    }

    void showYear() {
        setTextProperty(dateControl(yearField), wholeNumberText(chart().year));
        setProperty(dateControl(yearSpinner), property::position, chart().year);
    }

    void dateControlEvent(int id, int code) {
        ChartRecord& c = chart();
        if ((id == dayField || id == yearField) && code == EN_KILLFOCUS) {
            setUpDate(false);
        } else if (id == dayField && code == EN_CHANGE) {
            c.day = typedDay(readWholeNumber(getTextProperty(dateControl(dayField))), c.month, c.year);
            setProperty(dateControl(daySpinner), property::position, c.day);
        } else if (id == yearField && code == EN_CHANGE) {
            // The whole number typed, held within what the year can store: 99999 must
            // not wrap round to -31073.
            const int typed = decimalIntegerPart(readDecimal(getTextProperty(dateControl(yearField)).view()));
            c.year = static_cast<std::int16_t>(std::clamp<int>(typed, INT16_MIN, INT16_MAX));
            setProperty(dateControl(yearSpinner), property::position, c.year);
        } else if (id == monthList && code == CBN_ENTER) {
            const WindowDescriptor months = dateControl(monthList);
            const int selected = selectedItem(months);
            if (selected < 0) return;
            c.month = static_cast<std::int16_t>(selected + 1);
            selectItem(months, selected);
        }
    }

    void dateScroll(int id, int command) {
        ChartRecord& c = chart();
        if (command != SB_LINEUP && command != SB_LINEDOWN) return;
        if (id == daySpinner) {
            c.day = steppedDay(c.day, command == SB_LINEUP ? 1 : -1, c.month, c.year);  // the upper arrow raises
            showDay();
        } else if (id == yearSpinner) {
            c.year = static_cast<std::int16_t>(c.year + (command == SB_LINEUP ? 1 : -1));
            showYear();
        }
    }

    const WindowHandlers dateHandlers =
        WindowHandlers(&dateDescriptor)
            .onLoaded([this] { setUpDate(true); })
            .onCommand([this](int id) {
                if (id != okButton) return;
                const WindowDescriptor field = dateControl(yearField);
                if (!acceptChartYear(chart().year, getTextProperty(field).trimmed(), field, String("Datum"))) return;
                // A day the month chosen after it does not have.
                const ChartRecord& c = chart();
                if (const int length = daysInMonth(c.month, c.year); c.day > length) {
                    refuseField(dateControl(dayField), String("Datum"),
                                s.monthNames[c.month - 1] + String(" ") + wholeNumberText(c.year) + String(" heeft ") +
                                    wholeNumberText(length) + String(" dagen, geen ") + wholeNumberText(c.day) +
                                    String(". Verbeter de dag."));
                    return;
                }
                closeWindow(dateDescriptor, 0);
            })
            .onControl([this](int id, int code) { dateControlEvent(id, code); })
            .onScroll([this](int id, int command) { dateScroll(id, command); })
            .ofObject(this);
};

// ---- Time dialog -------------------------------------------------------------

// The clock time of the chart of the state it is given.
class TimeDialog {
public:
    explicit TimeDialog(AppState& state) : given(state), s(state), c_(state.workChart) {}
    void run() {
        prepareWindow(timeDescriptor, timeDialogId, "Dialog", timeHandlers);
        if (!loadWindow(timeDescriptor, mainWindowDescriptor())) return;
        const int result = runModal(timeDescriptor);
        destroyWindow(timeDescriptor);
        if (result != cancelledResult) given.workChart = c_;  // Escape drops the copy
    }
    ChartRecord& edited() { return c_; }

private:
    AppState& given;
    const AppState& s;
    ChartRecord c_;  // the dialog's own copy of the chart
    WindowDescriptor timeDescriptor;
    bool settingUp = false;  // the dialog is filling its controls

    ChartRecord& chart() { return c_; }
    WindowDescriptor timeControl(int id) { return findChild(timeDescriptor, id, ""); }

    void setUpTime() {
        centreOverMainWindow(timeDescriptor);
        settingUp = true;
        ChartRecord& c = chart();
        if (c.localTime > 1439 || c.localTime < 0) c.localTime = 720;
        const int h = c.localTime / 60, m = c.localTime % 60;
        const bool morning = h < 12;
        setProperty(timeControl(amButton), property::checkState, morning ? 1 : 0);
        setProperty(timeControl(pmButton), property::checkState, morning ? 0 : 1);
        // The hour on the 24-hour clock; Am and Pm say which half of the day it is.
        setTextProperty(timeControl(hourField), pad2(h));
        setTextProperty(timeControl(minuteField), pad2(m));
        setSpinner(timeControl(hourSpinner), -1, 25, h);
        setSpinner(timeControl(minuteSpinner), -1, 60, m);
        settingUp = false;
    }

    void timeControlEvent(int id, int code) {
        ChartRecord& c = chart();
        if ((id == hourField || id == minuteField) && code == EN_KILLFOCUS) {
            setUpTime();
        } else if (id == hourField && code == EN_CHANGE) {
            if (settingUp) return;
            int a = readWholeNumber(getTextProperty(timeControl(hourField)));
            if (getProperty(timeControl(pmButton), property::checkState) == 1 && a < 12) a += 12;
            a = std::clamp(a, 0, 24);
            c.localTime = static_cast<std::int16_t>(c.localTime % 60 + 60 * a);
            setProperty(timeControl(hourSpinner), property::position, a);
        } else if (id == minuteField && code == EN_CHANGE) {
            int a = readWholeNumber(getTextProperty(timeControl(minuteField)));
            if (a < 0) a = 0;
            c.localTime = static_cast<std::int16_t>(60 * (c.localTime / 60) + a);
            setProperty(timeControl(minuteSpinner), property::position, a);
        } else if (id == amButton && code == BN_CLICKED) {
            if (c.localTime > 720) c.localTime = static_cast<std::int16_t>(c.localTime - 720);
            setUpTime();
        } else if (id == pmButton && code == BN_CLICKED) {
            if (c.localTime <= 720) c.localTime = static_cast<std::int16_t>(c.localTime + 720);
            setUpTime();
        }
    }

    // The hour and the minutes as typed are a clock time; when not, the user is told
    // at the field (25 is no hour, 75 no minutes: they would run on into the next).
    bool typedTimeAcceptable() {
        const auto check = [this](int field, int largest, const char* what, const char* correct) {
            const String text = getTextProperty(timeControl(field)).trimmed();
            const int value = readWholeNumber(text);
            if (value >= 0 && value <= largest) return true;
            refuseField(timeControl(field), String("Tijd"),
                        String(what) + text + String(" bestaat niet: ") + String(correct) + String("."));
            return false;
        };
        return check(hourField, 23, "Het uur ", "een uur gaat van 0 tot en met 23. Verbeter het uur") &&
               check(minuteField, 59, "Minuut ", "de minuten gaan van 0 tot en met 59. Verbeter de minuten");
    }

    void timeScroll(int id, int command) {
        ChartRecord& c = chart();
        if (command != SB_LINEUP && command != SB_LINEDOWN) return;
        if (id == hourSpinner) {
            int t = c.localTime + (command == SB_LINEUP ? 60 : -60);  // the upper arrow raises
            if (t < 0) t += 1440;
            if (t >= 1440) t -= 1440;
            c.localTime = static_cast<std::int16_t>(t);
        } else if (id == minuteSpinner) {
            if (command == SB_LINEDOWN && c.localTime > 0) --c.localTime;
            if (command == SB_LINEUP && c.localTime < 1439) ++c.localTime;
        } else {
            return;
        }
        setUpTime();
    }

    const WindowHandlers timeHandlers = WindowHandlers(&timeDescriptor)
                                            .onLoaded([this] { setUpTime(); })
                                            .onCommand([this](int id) {
                                                if (id == okButton && typedTimeAcceptable())
                                                    closeWindow(timeDescriptor, 0);
                                            })
                                            .onControl([this](int id, int code) { timeControlEvent(id, code); })
                                            .onScroll([this](int id, int command) { timeScroll(id, command); })
                                            .ofObject(this);
};

}  // namespace

const WindowTemplate dateDialogTemplate{dateDialogId, TemplateKind::Dialog,
                                        "Datum",      72,
                                        68,           220,
                                        74,           frame::titleBar | frame::systemMenu | frame::dialogBorder,
                                        nullptr,      dateControls};
const WindowTemplate timeDialogTemplate{timeDialogId, TemplateKind::Dialog,
                                        "Tijd",       131,
                                        65,           131,
                                        70,           frame::titleBar | frame::systemMenu | frame::dialogBorder,
                                        nullptr,      timeControls};

std::int16_t typedDay(int typed, int month, int year) {
    const int last = daysInMonth(month, year);
    int day = typed;
    if (day < 1) day = 1;
    if (day > last) day = last;
    return static_cast<std::int16_t>(day);
}

std::int16_t steppedDay(int day, int delta, int month, int year) {
    const int length = daysInMonth(month, year);
    int stepped = day + delta;
    if (stepped < 1) stepped += length;
    else if (stepped > length) stepped -= length;
    return static_cast<std::int16_t>(stepped);
}

bool acceptChartYear(int year, const String& typed, const WindowDescriptor& field, const String& title) {
    if (isChartYear(year)) return true;
    refuseField(field, title,
                String("Het jaar ") + typed +
                    String(" valt buiten de jaren waarvoor een horoscoop berekend kan worden (") +
                    wholeNumberText(earliestChartYear) + String(" tot en met ") + wholeNumberText(latestChartYear) +
                    String("). Verbeter het jaar."));
    return false;
}

WindowDescriptor dateDialog() { return runningWindow(dateDialogId); }
WindowDescriptor timeDialog() { return runningWindow(timeDialogId); }

ChartRecord* dateDialogChart() {
    auto* dialog = static_cast<DateDialog*>(windowObject(dateDialog().window));
    return dialog ? &dialog->edited() : nullptr;
}
ChartRecord* timeDialogChart() {
    auto* dialog = static_cast<TimeDialog*>(windowObject(timeDialog().window));
    return dialog ? &dialog->edited() : nullptr;
}

namespace {
void useDateTimeTemplates() {
    static const WindowTemplate templates[] = {dateDialogTemplate, timeDialogTemplate};
    useProgramResources(ModuleResources{templates});
}
}  // namespace

void editDate(AppState& state) {
    useDateTimeTemplates();
    DateDialog dialog(state);
    dialog.run();
}

void editTime(AppState& state) {
    useDateTimeTemplates();
    TimeDialog dialog(state);
    dialog.run();
}

}  // namespace velmaroon
