#include "app/timing_dialog.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <ctime>

#include "app/atlas_places.h"
#include "app/commands.h"
#include "app/date_time_dialogs.h"
#include "app/dialog_centring.h"
#include "view_inputs/view_inputs.h"
#include "app/main_window.h"
#include "app/place_dialog.h"
#include "app/stored_entries.h"
#include "state/app_state.h"
#include "text/text_forms.h"
#include "engine/calendar.h"
#include "runtime/windows.h"
#include "runtime/controls.h"
#include "base/decimal.h"
#include "base/numbers.h"
#include "runtime/window.h"
#include "timing/progressions.h"
#include "timing/returns.h"
#include "timing/timing_list.h"
#include "engine/chart_record.h"
#include "runtime/messages.h"
#include "runtime/platform_interface.h"
#include "timing/timing_start.h"

namespace velmaroon {

namespace {

// The timing dialog over the state it is given: it edits the date and place of
// its workChart (which askTimingStart keeps and puts back).
struct TimingDialog {
    explicit TimingDialog(AppState& s) : state(s) {}
    AppState& state;

    WindowDescriptor timingDialog;

    WindowDescriptor control(int id);
    ChartRecord& chart();
    static void today(std::int16_t& day, std::int16_t& month, std::int16_t& year);
    void showDay();
    void showYear();
    void showZoneNote();
    void showPlace();
    void stepDay(int delta);
    void stepYear(int delta);
    void onControl(int id, int code);
    void onScroll(int id, int command);
    bool refuseStartBeforeBirth();
    void onCommand(int id);
    void onLoaded();
    void refreshTimingFields();

    const WindowHandlers timingHandlers = WindowHandlers(&timingDialog)
                                              .onLoaded([this] { onLoaded(); })
                                              .onControl([this](int id, int code) { onControl(id, code); })
                                              .onScroll([this](int id, int command) { onScroll(id, command); })
                                              .onCommand([this](int id) { onCommand(id); })
                                              .ofObject(this);
};

WindowDescriptor TimingDialog::control(int id) { return findChild(timingDialog, id, ""); }

ChartRecord& TimingDialog::chart() { return state.workChart; }

// Today's date on the system clock, local time.
void TimingDialog::today(std::int16_t& day, std::int16_t& month, std::int16_t& year) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    day = static_cast<std::int16_t>(local.tm_mday);
    month = static_cast<std::int16_t>(local.tm_mon + 1);
    year = static_cast<std::int16_t>(local.tm_year + 1900);
}

void TimingDialog::showDay() {
    setTextProperty(control(timing::dayField), wholeNumberText(chart().day));
    setProperty(control(timing::daySpinner), property::position, chart().day);
}

void TimingDialog::showYear() {
    setTextProperty(control(timing::yearField), wholeNumberText(chart().year));
    setProperty(control(timing::yearSpinner), property::position, chart().year);
}

// The zone offset "OK" takes: from the zone rules for the place as it stands (the
// atlas at its coordinates, or at those of velto.loc for a typed place), or the
// place dialog's answer; with the rules' warning for the chart's clock time.
void TimingDialog::showZoneNote() {
    const AppState& s = state;
    const ChartRecord& c = chart();
    std::optional<AtlasZone> preview;
    const AtlasZone* legal = nullptr;
    const bool located = isCoordinateSet(c.latitude) && isCoordinateSet(c.longitude);
    if (s.placeMemory.placeConfirmed == 1) legal = atlasZoneOf(s);
    else preview = located ? previewTakenLegalZone(s) : previewLegalZone(s);
    if (preview) legal = &*preview;
    String note(""), warning("");
    if (legal != nullptr) {
        const String text = String("Tijdzone ") + formatZone(legal->zoneOffset) + String(" ") + legal->meaning;
        const int name = text.find(String(" ("));
        note = name > 0 ? text.left(name) : text;
        // The dialog shows no clock time: the warning says which one it means.
        if (legal->warning.length() > 0)
            warning = wrappedText((formatClockTime(c.localTime) + String(" op ") +
                                   formatDate(c.day, c.month, c.year, s.monthNames) + String(": ") + legal->warning)
                                      .view(),
                                  54);
    } else if (located && isZoneSet(c.zoneOffset)) {
        note = String("Tijdzone ") + formatZone(c.zoneOffset) + String(" = ") + internationalZone(c.zoneOffset);
    }
    setTextProperty(control(timing::zoneNote), note);
    setTextProperty(control(timing::zoneWarning), warning);
}

void TimingDialog::showPlace() {
    setTextProperty(control(timing::placeField), chart().place);
    showZoneNote();
}

// The spinners step the day around within its month.
void TimingDialog::stepDay(int delta) {
    ChartRecord& c = chart();
    c.day = steppedDay(c.day, delta, c.month, c.year);
    showDay();
    showZoneNote();
}

void TimingDialog::stepYear(int delta) {
    ChartRecord& c = chart();
    c.year = static_cast<std::int16_t>(c.year + delta);
    showYear();
    showZoneNote();
}

void TimingDialog::onControl(int id, int code) {
    ChartRecord& c = chart();
    switch (id) {
    case timing::dayField:
        if (code == EN_CHANGE) {
            c.day = typedDay(readWholeNumber(getTextProperty(control(timing::dayField))), c.month, c.year);
            setProperty(control(timing::daySpinner), property::position, c.day);
            showZoneNote();
        } else if (code == EN_KILLFOCUS) {
            centreOverMainWindow(timingDialog);
            refreshTimingFields();
        }
        break;
    case timing::yearField:
        if (code == EN_CHANGE) {
            // The whole number typed, held within what the year can store: 99999 must
            // not wrap round to -31073. "OK" refuses what is no chart year.
            const int typed = decimalIntegerPart(readDecimal(getTextProperty(control(timing::yearField)).view()));
            c.year = static_cast<std::int16_t>(std::clamp<int>(typed, INT16_MIN, INT16_MAX));
            setProperty(control(timing::yearSpinner), property::position, c.year);
            showZoneNote();
        } else if (code == EN_KILLFOCUS) {
            centreOverMainWindow(timingDialog);
            refreshTimingFields();
        }
        break;
    case timing::monthList:
        if (code == CBN_ENTER) {
            const int chosen = selectedItem(control(timing::monthList));
            if (chosen >= 0) c.month = static_cast<std::int16_t>(chosen + 1);
            showZoneNote();
        }
        break;
    case timing::placeField:
        if (code == EN_CHANGE) {
            takeTypedPlace(state, getTextProperty(control(timing::placeField)).trimmed());
            showZoneNote();
        }
        break;
    default: break;
    }
}

void TimingDialog::onScroll(int id, int command) {
    // The upper arrow raises the value, the lower one lowers it.
    const int delta = command == SB_LINEUP ? +1 : command == SB_LINEDOWN ? -1 : 0;
    if (delta == 0) return;
    if (id == timing::daySpinner) stepDay(delta);
    if (id == timing::yearSpinner) stepYear(delta);
}

// Progressions, returns and the timing list start on or after the birth date: a
// list started before it would show every point in aspect with itself. Says so
// in the error box and gives the focus to the year; true when the date is refused.
bool TimingDialog::refuseStartBeforeBirth() {
    const ChartRecord& start = state.workChart;
    const ChartRecord& natal = state.natalChart;
    if (natal.status != validStatus ||
        dayNumber(start.day, start.month, start.year) >= dayNumber(natal.day, natal.month, natal.year))
        return false;
    const String text = "De begindatum " + formatDate(start.day, start.month, start.year, state.monthNames) +
                        " ligt eerder dan de geboortedatum " +
                        formatDate(natal.day, natal.month, natal.year, state.monthNames) + " van " + natal.name +
                        ". Kies een begindatum op of na de geboortedatum.";
    if (Platform* platform = currentPlatform()) platform->errorBox("Begindatum te vroeg", text.view());
    focusWindow(control(timing::yearField));
    return true;
}

void TimingDialog::onCommand(int id) {
    // The pick list and the place dialog of "Plaats" and "Lokatie" belong to this
    // dialog; the place dialog of "OK" to the main window.
    DialogPlacePrompt prompt(state, timingDialog);
    switch (id) {
    case timing::pickButton:
        pickPlace(placeQuestion(state), prompt);
        showPlace();
        break;
    case timing::askButton:
        askPlace(placeQuestion(state), getTextProperty(control(timing::placeField)), prompt);
        showPlace();
        break;
    case timing::okButton: {
        const WindowDescriptor yearField = control(timing::yearField);
        if (!acceptChartYear(state.workChart.year, getTextProperty(yearField).trimmed(), yearField,
                             String("Begindatum")))
            break;
        if (refuseStartBeforeBirth()) break;
        if (state.placeMemory.placeConfirmed == 0) {
            // A place dialog the user cancels leaves this dialog open.
            if (!completePlace(placeQuestion(state), prompt)) {
                showPlace();
                break;
            }
            // The place of the returns keeps the legal time of the start date, not
            // the zone offset of the birth (unless the user confirmed one).
            if (state.placeMemory.placeConfirmed == 0) takeLegalZone(state);
        }
        closeWindow(timingDialog, 0);
        break;
    }
    default: break;  // the cancel command of Escape and of the close box among them
    }
}

void TimingDialog::onLoaded() {
    centreOverMainWindow(timingDialog);
    setProperty(control(timing::placeField), property::textLimit, timing::placeTextLimit);
    const WindowDescriptor months = control(timing::monthList);
    for (const String& name : state.monthNames) insertItem(months, name, listEnd);
    refreshTimingFields();
}

void TimingDialog::refreshTimingFields() {
    ChartRecord& c = chart();
    showPlace();
    setTextProperty(control(timing::dayField), wholeNumberText(c.day));
    // A year that is no chart year stays in its field as typed, so that the text
    // "OK" refuses is the user's own and not the number the year could hold.
    if (isChartYear(c.year)) setTextProperty(control(timing::yearField), wholeNumberText(c.year));
    const WindowDescriptor daySpinner = control(timing::daySpinner);
    setProperty(daySpinner, property::rangeMinimum, 0);
    setProperty(daySpinner, property::rangeMaximum, 32);
    setProperty(daySpinner, property::position, c.day);
    const WindowDescriptor yearSpinner = control(timing::yearSpinner);
    setProperty(yearSpinner, property::rangeMaximum, 5000);
    setProperty(yearSpinner, property::position, c.year);
    selectItem(control(timing::monthList), c.month - 1);
    state.placeMemory.placeConfirmed = 0;
    showZoneNote();
}

}  // namespace

void refreshTimingFields() {
    const WindowDescriptor running = runningWindow(timing::templateId);
    if (auto* dialog = static_cast<TimingDialog*>(windowObject(running.window))) dialog->refreshTimingFields();
}

void askTimingStart(AppState& state, const String& title) {
    TimingDialog::today(state.timing.from.day, state.timing.from.month, state.timing.from.year);

    ChartRecord kept = state.workChart;
    state.workChart.day = state.timing.from.day;
    state.workChart.month = state.timing.from.month;
    state.workChart.year = state.timing.from.year;

    TimingDialog dialog(state);
    WindowDescriptor& d = dialog.timingDialog;
    prepareWindow(d, timing::templateId, "Dialog", dialog.timingHandlers);
    if (loadWindow(d, mainWindowDescriptor())) {
        setTextProperty(d, title);
        dialog.showPlace();
        runModal(d);
        destroyWindow(d);
    }

    const ChartRecord& answer = state.workChart;
    const AtlasZone* zone = atlasZoneOf(state);
    state.timing = TimingChoices{TimingStart{answer.day, answer.month, answer.year},
                                 TimingPlace{answer.place, answer.latitude, answer.longitude, answer.zoneOffset,
                                             zone ? zone->zone : std::string()}};
    state.workChart = kept;
}

void runTimingCommand(AppState& state, int commandId) {
    if (state.workChart.status != validStatus) return;
    switch (commandId) {
    case timing::timingListCommand:
        // The dispatcher draws the list from natalChart on every repaint; the other
        // views show the list's solar return until another command replaces it.
        state.surfaceStale = true;
        state.currentView = Timing;
        askTimingStart(state, "Solar routines vanaf");
        state.workChart = timingListChart(state.natalChart, timingListOptionsOf(state));
        state.windowTitle = state.workChart.name;
        setMainWindowTitle(state, state.windowTitle);
        break;
    case timing::progressedCommand:
    case timing::solarReturnCommand:
    case timing::lunarReturnCommand: {
        state.surfaceStale = true;
        // The timing list would draw natalChart over the new chart: the report shows
        // it instead. Every other view stays and shows the new chart.
        if (state.currentView == Timing) state.currentView = Report;
        const char* title = commandId == timing::progressedCommand    ? "Progressed vanaf"
                            : commandId == timing::solarReturnCommand ? "Zon return vanaf"
                                                                      : "Maan return vanaf";
        askTimingStart(state, title);
        const TimingStart start = state.timing.from;
        if (commandId == timing::progressedCommand) {
            const ProgressionOptions options{state.settings.solarArcMethod, state.settings.progressedHouses};
            storeTimingChart(state, progressedChart(state.natalChart, start, options, state.monthNames).chart);
        } else {
            storeTimingChart(state, returnChartForPlace(state.natalChart, start, timingPlaceOf(state),
                                                        state.settings.precessedReturns == 1,
                                                        commandId == timing::solarReturnCommand)
                                        .chart);
        }
        setMainWindowTitle(state, state.windowTitle);
        break;
    }
    default: return;
    }
    redrawCurrentView(state);
}

}  // namespace velmaroon
