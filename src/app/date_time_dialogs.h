#pragma once
// The date dialog (template 3037, "Datum") and the time dialog (template 3064,
// "Tijd") of the person dialog's "Datum" and "Tijd" buttons. Both edit the
// workChart of the state they are given (the person dialog's own copy) directly:
// the date dialog its day, month and year, the time dialog its localTime. A small vertical scroll bar next to a number field is a
// spinner: its upper arrow decreases the value, its lower arrow increases it.
#include <cstdint>

#include "state/app_state.h"
#include "base/strings.h"
#include "engine/chart_record.h"
#include "runtime/templates.h"
#include "runtime/window.h"

namespace velmaroon {

inline constexpr int dateDialogId = 3037;
inline constexpr int timeDialogId = 3064;

// The controls of the date dialog.
namespace date_dialog {
inline constexpr int dayField = 3039, daySpinner = 3041, monthList = 3038, yearField = 3040, yearSpinner = 3042,
                     okButton = 3023;
}  // namespace date_dialog

// The controls of the time dialog.
namespace time_dialog {
inline constexpr int hourField = 3065, hourSpinner = 3041, minuteField = 3066, minuteSpinner = 3042, amButton = 3067,
                     pmButton = 3068, okButton = 3023;
}  // namespace time_dialog

extern const WindowTemplate dateDialogTemplate;
extern const WindowTemplate timeDialogTemplate;

// Shows the date dialog owned by the main window and waits until "OK" closes it;
// "OK" refuses a year that is no chart year, with a message.
// A person without a date (day -1) starts at 15 Januari 1960, which is stored at once.
void editDate(AppState& state);

// Shows the time dialog owned by the main window and waits until "OK" closes it.
// A person without a time (localTime outside 0..1439) starts at 12:00, stored at once.
void editTime(AppState& state);

// The day a typed day field gives, kept within its month: 0 gives 1, 31 in April
// gives 30. The date dialog and the timing dialog read their day fields with it.
std::int16_t typedDay(int typed, int month, int year);

// One spinner step of a day (delta -1 or +1), going round within its month: down
// from 1 April gives 30, up from 30 April gives 1.
std::int16_t steppedDay(int day, int delta, int month, int year);

// The years a chart can be computed for: the day count of the chart computation
// starts on 1 January -4712 (4713 before Christ), and the date dialog's year
// spinner ends at 5000, beyond which the planetary theory is not meant to hold.
inline constexpr int earliestChartYear = -4712;
inline constexpr int latestChartYear = 5000;
constexpr bool isChartYear(int year) { return year >= earliestChartYear && year <= latestChartYear; }

// When year is no chart year: the error box, titled title, says that the year
// typed (the text as the user sees it) cannot be computed and which years can,
// the focus goes to field, and the answer is false. Otherwise true.
bool acceptChartYear(int year, const String& typed, const WindowDescriptor& field, const String& title);

// The descriptors, for tests that look into the running dialogs.
WindowDescriptor dateDialog();  // window 0 while none runs
WindowDescriptor timeDialog();
// The chart the running dialog edits (its own copy); nullptr while none runs.
ChartRecord* dateDialogChart();
ChartRecord* timeDialogChart();

}  // namespace velmaroon
